#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** The file extension of preset files. */
inline const juce::String presetExtension (".qel");

/** Whether a file name ends with the preset extension: exactly ".qel" where file names are
    case-sensitive, in any letter case where they are not. */
bool hasPresetExtension (const juce::String& fileName);

/** Normalises a preset key: trims, turns '\' into '/', drops a trailing ".qel" (any case),
    leading '/' characters and doubled separators. "  //User//A.qel " gives "User/A". */
juce::String normalisePresetName (const juce::String& text);

/** Cleans a name the user typed into a file name that is safe on Windows and macOS.
    Returns the empty string and sets errorText to "Preset name is invalid." when the name
    is refused; errorText is empty otherwise. */
juce::String sanitisePresetName (const juce::String& name, juce::String& errorText);

} // namespace tarno
