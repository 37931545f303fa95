/*
 * Turns bytes from outside into an XmlElement without letting JUCE's text reader run past them.
 * xmlFromBinary checks the binary header's magic number and declared length, then passes the
 * payload to parseXmlBytes. parseXmlBytes strips a UTF-8 byte-order mark and refuses null, empty,
 * oversized or incomplete UTF-8 input before it parses.
 */
#include "processor/SafeXml.h"

#include <cstring>

namespace tarno
{
bool isCompleteUtf8 (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    // A zero byte ends the scan, so bytes after it are not checked.
    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
    {
        const auto lead = bytes[i];

        if ((lead & 0x80) == 0)
            continue;

        // JUCE's decoder skips one byte for every further leading 1 bit, at most three.
        int extra = 0;
        // Counts the 1 bits after the top one, stopping at bit 0x08. For example, 0xC3 needs one
        // continuation byte, 0xE2 two, 0xF0 three, and 0xF8 or higher still three.
        for (juce::uint8 bit = 0x40; (lead & bit) != 0 && bit > 0x08; bit >>= 1)
            ++extra;

        for (int k = 0; k < extra; ++k)
        {
            // Fails when the text ends inside a sequence or when a byte is not of the form
            // 10xxxxxx.
            if (++i >= size || (bytes[i] & 0xc0) != 0x80)
                return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size)
{
    // A byte-order mark, as some text editors write one, is not part of the document.
    if (data != nullptr && size >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
    {
        data = static_cast<const char*> (data) + 3;
        size -= 3;
    }

    if (data == nullptr || size == 0 || size > (size_t) std::numeric_limits<int>::max() || ! isCompleteUtf8 (data, size))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (data), static_cast<int> (size)));
}

std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, size_t size)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;   // JUCE's XML-in-binary header

    // The 8-byte header is the magic number followed by the length, so at least one text byte must
    // follow it.
    if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);

    if (declaredLength == 0 || declaredLength > (size_t) std::numeric_limits<int>::max())
        return nullptr;

    // Reads the shorter of the bytes present and the declared length, so an overstated length
    // never reads past size.
    return parseXmlBytes (static_cast<const char*> (data) + 8, juce::jmin (size - 8, declaredLength));
}

} // namespace tarno
