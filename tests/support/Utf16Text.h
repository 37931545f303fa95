#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace tarno::test
{
/** UTF-16 code units as the bytes of a file in the given byte order, after a byte-order mark,
    as text editors save "Unicode" text. The units are taken as they are, so a test can give a
    lone surrogate or a zero unit. */
inline std::string utf16Bytes (std::u16string_view units, bool bigEndian)
{
    std::string bytes;
    bytes.reserve ((units.size() + 1) * 2);

    const auto put = [&bytes, bigEndian] (char16_t unit)
    {
        const auto high = static_cast<char> (unit >> 8), low = static_cast<char> (unit & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };

    put (0xfeff);

    for (const auto unit : units)
        put (unit);

    return bytes;
}

/** Well-formed UTF-8 as the code units of the same text in UTF-16. */
inline std::u16string utf16FromUtf8 (std::string_view utf8)
{
    std::u16string units;
    juce::CharPointer_UTF8 p (utf8.data());
    const juce::CharPointer_UTF8 end (utf8.data() + utf8.size());

    while (p < end)
    {
        auto c = static_cast<juce::uint32> (p.getAndAdvance());

        if (c >= 0x10000)
        {
            c -= 0x10000;
            units += static_cast<char16_t> (0xd800 + (c >> 10));
            units += static_cast<char16_t> (0xdc00 + (c & 0x3ff));
        }
        else
        {
            units += static_cast<char16_t> (c);
        }
    }

    return units;
}

/** Well-formed UTF-8 as the bytes of a UTF-16 file with a byte-order mark. */
inline std::string utf16FileFromUtf8 (std::string_view utf8, bool bigEndian)
{
    return utf16Bytes (utf16FromUtf8 (utf8), bigEndian);
}

} // namespace tarno::test
