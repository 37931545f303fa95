#pragma once

#include <juce_core/juce_core.h>

#include <limits>

namespace tarno
{
/** The file extension of preset files. */
inline const juce::String presetExtension (".qel");

/** The longest a file name may be, in UTF-8 bytes: the limit of ext4, APFS and most other
    file systems (NTFS allows 255 UTF-16 units, which such a name never exceeds). */
constexpr int maximumFileNameBytes = 255;

/** Whether a file name ends with the preset extension: exactly ".qel" where file names are
    case-sensitive, in any letter case where they are not. */
bool hasPresetExtension (const juce::String& fileName);

/** The longest start of a text whose UTF-8 form has at most maximumBytes bytes and that has at
    most maximumCodePoints code points, cut between whole characters as the reader sees them
    (graphemes::isBoundary): never inside a letter with its marks, an emoji sequence or a flag.

    Only when not even the first character fits is it cut between code points instead, without
    a joiner (U+200D) left at its end. */
juce::String leadingUtf8Bytes (const juce::String& text, int maximumBytes,
                               int maximumCodePoints = std::numeric_limits<int>::max());

/** Normalises a preset key: trims, turns '\' into '/', drops a trailing ".qel" (any case),
    leading '/' characters and doubled separators. "  //User//A.qel " gives "User/A". */
juce::String normalisePresetName (const juce::String& text);

/** Cleans a name the user typed into a file name that is safe on Windows and macOS and a key
    that a saved session can hold: control characters, the characters Windows refuses and those
    that XML cannot carry (isXmlCharacter()) become spaces.
    Names are cut to 64 code points, and further where needed so that the file name with its
    extension fits in maximumFileNameBytes UTF-8 bytes, always between whole characters
    (see leadingUtf8Bytes()).
    Returns the empty string and sets errorText to "Preset name is invalid." when the name
    is refused; errorText is empty otherwise. */
juce::String sanitisePresetName (const juce::String& name, juce::String& errorText);

} // namespace tarno
