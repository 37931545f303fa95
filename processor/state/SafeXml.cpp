#include "processor/state/SafeXml.h"

#include <algorithm>
#include <cstring>

namespace tarno
{
size_t validUtf8Length (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    size_t i = 0;

    while (i < size && bytes[i] != 0)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Allowed second bytes per lead byte (RFC 3629): no overlong forms, no surrogates,
        // nothing above U+10FFFF.
        size_t extra = 0;
        juce::uint8 low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
        else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
        else if (lead == 0xed)                  { extra = 2; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  extra = 2;
        else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  extra = 3;
        else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
        else                                    return i;   // stray continuation or invalid lead

        for (size_t k = 1; k <= extra; ++k)
        {
            if (i + k >= size)
                return i;

            const auto b = bytes[i + k];

            if (k == 1 ? (b < low || b > high) : (b & 0xc0) != 0x80)
                return i;
        }

        i += 1 + extra;
    }

    return i;
}

bool isValidUtf8 (const void* data, size_t size) noexcept
{
    const auto length = validUtf8Length (data, size);
    return length == size || static_cast<const juce::uint8*> (data)[length] == 0;
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size)
{
    // A byte-order mark, as some text editors write one, is not part of the document.
    if (data != nullptr && size >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
    {
        data = static_cast<const char*> (data) + 3;
        size -= 3;
    }

    if (data == nullptr || size == 0)
        return nullptr;

    return readXmlTree (static_cast<const char*> (data), size);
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
