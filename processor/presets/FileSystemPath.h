#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

namespace tarno
{
/** The std::filesystem path of a juce::File: from UTF-8 on Linux and macOS, from UTF-16 on
    Windows, so names outside ASCII survive the conversion. */
std::filesystem::path toFileSystemPath (const juce::File& file);

/** A file at a '/'-separated path below a folder. The path is joined by hand because
    juce::File::getChildFile() takes a name starting with '~' for a path in a home folder
    (on Linux and macOS), and a preset may well be called "~". */
juce::File fileBelow (const juce::File& folder, const juce::String& relativePath);

/** The last element of a path (a file or folder name) as a juce::String; the empty string for
    a name that a preset key cannot hold: bytes that are not well-formed UTF-8 (Linux, macOS), a
    lone surrogate (Windows), or a code point that an XML document cannot carry (a control
    character other than tab and line breaks, U+FFFE). A key made from such a name could not be
    saved in a session and read back, nor lead to the same file again, so such an entry counts
    as not there. */
juce::String fileNameOf (const std::filesystem::path& path);

} // namespace tarno
