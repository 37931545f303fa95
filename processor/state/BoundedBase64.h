#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** Decodes JUCE's base-64 form of a memory block ("<size>.<characters>") without trusting
    the declared size: it must be a plain non-negative decimal number that the characters
    present can actually fill. Returns false, leaving out unchanged, when the text is refused. */
bool decodeBase64Bounded (const juce::String& text, juce::MemoryBlock& out);

} // namespace tarno
