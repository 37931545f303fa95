/*
 * Turns a result's code into the title and the text of the dialog that reports it. The two
 * switches are separate, so a code needs a case in each to get its own wording.
 */
#include "processor/presets/PresetSaveResult.h"

namespace tarno
{
juce::String PresetSaveResult::presetSaveErrorTitle() const
{
    switch (code)
    {
        case invalidName:        return "Invalid Name";
        case folderNotCreated:   return "Preset Folder Error";
        case noWriteAccess:      return "No Write Access";
        case temporaryNotOpened: return "Temporary File Error";
        case writeFailed:        return "Write Error";
        case notCommitted:       return "Commit Error";
        // notSerialised (7) has no case here, so it shares this title with code 0 and unknown
        // codes, though its message below is its own.
        default:                 return "Save Failed";
    }
}

juce::String PresetSaveResult::presetSaveErrorMessage() const
{
    switch (code)
    {
        case invalidName:        return "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces.";
        case folderNotCreated:   return "The preset folder could not be created.";
        case noWriteAccess:      return "This preset location is not writable. Check folder permissions.";
        case temporaryNotOpened: return "A temporary preset file could not be created.";
        case writeFailed:        return "The preset data could not be written to disk.";
        case notCommitted:       return "The preset file could not replace the target file.";
        case notSerialised:      return "The preset could not be saved.";
        // Code 0 gets the empty string, so a successful result has no text.
        default:                 return {};
    }
}

} // namespace tarno
