#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** The outcome of a preset save step: a code and the technical message of the failing step.

    The editor shows a failed result with presetSaveErrorTitle() and presetSaveErrorMessage().
*/
struct PresetSaveResult
{
    /** Result codes; the numbers are part of the preset dialogs' contract. */
    enum Code
    {
        saved              = 0,  ///< the preset was written
        invalidName        = 1,  ///< the name or path is not a user preset
        folderNotCreated   = 2,  ///< the preset folder is missing and cannot be created
        noWriteAccess      = 3,  ///< the target or its folder is not writable
        temporaryNotOpened = 4,  ///< the temporary file beside the target does not open
        writeFailed        = 5,  ///< writing the temporary file failed
        notCommitted       = 6,  ///< the target was not replaced, or is missing afterwards
        notSerialised      = 7   ///< the parameter state does not turn into XML
    };

    int code = saved;
    juce::String message;

    static PresetSaveResult success()                                    { return {}; }
    static PresetSaveResult failure (Code failureCode, const char* text) { return { failureCode, text }; }

    bool wasOk() const noexcept { return code == saved; }

    /** The title of the dialog that reports this result: one per failure code, "Save Failed"
        for code 0 and for any code outside 1..7. */
    juce::String presetSaveErrorTitle() const;

    /** The text of the dialog that reports this result; empty for code 0 and for any code
        outside 1..7. */
    juce::String presetSaveErrorMessage() const;
};

} // namespace tarno
