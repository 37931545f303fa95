#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** True when the bytes, up to the first zero byte or the end, are complete UTF-8: every lead
    byte is followed by as many continuation bytes as it announces. JUCE's text classes trust
    this and would read past the end of a string otherwise. */
bool isCompleteUtf8 (const void* data, size_t size) noexcept;

/** Parses XML text from raw bytes that may come from outside (a host, a file, the clipboard);
    returns nullptr for text that is not complete UTF-8 or not XML. */
std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size);

/** Reads JUCE's XML-in-binary form (as written by AudioProcessor::copyXmlToBinary) without
    trusting it: the same header checks as JUCE's reader, then parseXmlBytes. */
std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, size_t size);

} // namespace tarno
