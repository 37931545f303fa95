#pragma once

#include "processor/state/XmlTreeReader.h"

#include <juce_core/juce_core.h>

namespace tarno
{
/** True when the bytes, up to the first zero byte or the end, are well-formed UTF-8. JUCE's
    text classes trust this: a cut-off sequence makes them read past the end of a string, and
    a stray or overlong byte can decode as markup such as '<'. */
bool isValidUtf8 (const void* data, size_t size) noexcept;

/** How many bytes from the start are well-formed UTF-8, up to the first zero byte, the end or
    the first character that is not: the text isValidUtf8() checks is whole when this is all of
    it. */
size_t validUtf8Length (const void* data, size_t size) noexcept;

/** Reads XML text from raw bytes that may come from outside (a host, a file, the clipboard).
    Every XML input of the plug-in comes through here, and is read by readXmlTree(), once. Text
    in UTF-8 may start with its byte-order mark, which is skipped. Text in UTF-16 must start with
    its byte-order mark (little- or big-endian); it is read up to its first zero unit and turned
    into UTF-8 first (a surrogate without its other half, or a last byte without its pair, reads
    as U+FFFD), which takes time in proportion to it and up to one and a half times its size in
    memory. Any encoding the XML declaration names is ignored. Returns nullptr for text that is
    not of the form readXmlTree() reads, or beyond its limits. */
std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size);

/** Reads JUCE's XML-in-binary form (as written by AudioProcessor::copyXmlToBinary) without
    trusting it: the same header checks as JUCE's reader, then parseXmlBytes. */
std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, size_t size);

} // namespace tarno
