#include "gui/editor/presets/PresetMenuModel.h"

// Placeholder until the preset browser is built.

namespace tarno::gui
{
// Stand-in until the preset list lands with its own definition.
bool splitPresetKey (const juce::String& key, juce::String& folderOut, juce::String& nameOut)
{
    const auto slash = key.indexOfChar ('/');

    if (slash <= 0 || slash >= key.length() - 1)
        return false;

    folderOut = key.substring (0, slash);
    nameOut = key.fromLastOccurrenceOf ("/", false, false);
    return folderOut.isNotEmpty() && nameOut.isNotEmpty();
}
} // namespace tarno::gui
