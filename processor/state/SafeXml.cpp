#include "processor/state/SafeXml.h"

#include <algorithm>
#include <cstring>

namespace tarno
{
bool isValidUtf8 (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
            continue;

        // Allowed second bytes per lead byte (RFC 3629): no overlong forms, no surrogates,
        // nothing above U+10FFFF.
        int extra = 0;
        juce::uint8 low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
        else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
        else if (lead == 0xed)                  { extra = 2; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  extra = 2;
        else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  extra = 3;
        else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
        else                                    return false;   // stray continuation or invalid lead

        for (int k = 0; k < extra; ++k)
        {
            if (++i >= size)
                return false;

            const auto b = bytes[i];

            if (k == 0 ? (b < low || b > high) : (b & 0xc0) != 0x80)
                return false;
        }
    }

    return true;
}

bool hasOnlyLeadingDeclaration (const char* text, size_t size) noexcept
{
    const auto* end = text + size;
    const auto* p = text;

    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;

    if (end - p >= 2 && p[0] == '<' && p[1] == '?')
    {
        const auto* close = std::search (p + 2, end, "?>", "?>" + 2);

        if (close == end)
            return false;

        p = close + 2;
    }

    return std::search (p, end, "<?", "<?" + 2) == end;
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size)
{
    // A byte-order mark, as some text editors write one, is not part of the document.
    if (data != nullptr && size >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
    {
        data = static_cast<const char*> (data) + 3;
        size -= 3;
    }

    if (data == nullptr || size == 0 || size > (size_t) std::numeric_limits<int>::max() || ! isValidUtf8 (data, size))
        return nullptr;

    // Only the text up to the first zero byte is the document.
    const auto* text = static_cast<const char*> (data);
    const auto length = static_cast<size_t> (std::find (text, text + size, '\0') - text);

    if (! hasOnlyLeadingDeclaration (text, length))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (data), static_cast<int> (size)));
}

std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, size_t size)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;   // JUCE's XML-in-binary header

    if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);

    if (declaredLength == 0 || declaredLength > (size_t) std::numeric_limits<int>::max())
        return nullptr;

    return parseXmlBytes (static_cast<const char*> (data) + 8, juce::jmin (size - 8, declaredLength));
}

} // namespace tarno
