#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** True for a code point that an XML 1.0 document can carry: tab, line feed, carriage return,
    U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 to U+10FFFF. Everything else (the other
    control characters, surrogates, U+FFFE, U+FFFF, anything past U+10FFFF) has no form in a
    document, not even as a character reference. */
constexpr bool isXmlCharacter (juce::juce_wchar c) noexcept
{
    const auto code = static_cast<juce::uint32> (c);

    return code == 0x09 || code == 0x0a || code == 0x0d
        || (code >= 0x20 && code <= 0xd7ff)
        || (code >= 0xe000 && code <= 0xfffd)
        || (code >= 0x10000 && code <= 0x10ffff);
}

/** True when the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing past
    U+10FFFF, no sequence cut short) and every code point they encode is an XML character
    (isXmlCharacter()). A zero byte counts as U+0000, so it fails. */
bool isXmlText (const char* utf8, size_t numBytes) noexcept;

/** True when every code point of the text is an XML character (isXmlCharacter()) and its bytes
    are well-formed UTF-8. The bytes count too: a juce::String keeps the bytes it was made from
    as they came (a file name that is not UTF-8, for one) and reads a broken sequence as some
    other character, which a document written from it would then hold instead. */
bool containsOnlyXmlCharacters (const juce::String& text) noexcept;

} // namespace tarno
