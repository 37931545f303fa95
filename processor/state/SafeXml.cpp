#include "processor/state/SafeXml.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace tarno
{
namespace
{
    /** The replacement character, read for half of a surrogate pair without the other half and
        for a last byte without its pair. */
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    /** Calls use (character) for each character of UTF-16 text in the given byte order, up to
        the first zero unit or the end. A surrogate without its other half reads as U+FFFD, as a
        reference to one does in readXmlTree(), and so does a last byte without its pair. */
    template <typename Use>
    void forEachUtf16Character (const juce::uint8* bytes, size_t size, bool bigEndian, Use&& use)
    {
        const auto unitAt = [bytes, bigEndian] (size_t i) -> juce::uint32
        {
            return bigEndian ? (juce::uint32) bytes[i] << 8 | bytes[i + 1]
                             : (juce::uint32) bytes[i + 1] << 8 | bytes[i];
        };

        const auto isHighSurrogate = [] (juce::uint32 unit) { return unit >= 0xd800 && unit <= 0xdbff; };
        const auto isLowSurrogate  = [] (juce::uint32 unit) { return unit >= 0xdc00 && unit <= 0xdfff; };
        size_t i = 0;

        for (; i + 2 <= size; i += 2)
        {
            const auto unit = unitAt (i);

            if (unit == 0)
                return;

            if (isHighSurrogate (unit) && i + 4 <= size && isLowSurrogate (unitAt (i + 2)))
            {
                use (static_cast<juce::juce_wchar> (0x10000 + ((unit - 0xd800) << 10) + (unitAt (i + 2) - 0xdc00)));
                i += 2;
            }
            else
            {
                use (isHighSurrogate (unit) || isLowSurrogate (unit) ? replacementCharacter : static_cast<juce::juce_wchar> (unit));
            }
        }

        if (i < size)
            use (replacementCharacter);
    }

    /** UTF-16 text (after its byte-order mark) as UTF-8, in two passes over it: the first
        counts the bytes, so that the second writes them into a string of exactly that size.
        That costs time in proportion to the text and at most one and a half times its size in
        memory (three bytes for two), and nothing for a text too long to read. */
    bool utf8FromUtf16 (const juce::uint8* bytes, size_t size, bool bigEndian, std::string& utf8)
    {
        size_t length = 0;
        forEachUtf16Character (bytes, size, bigEndian, [&length] (juce::juce_wchar c)
        {
            length += juce::CharPointer_UTF8::getBytesRequiredFor (c);
        });

        if (length > static_cast<size_t> (std::numeric_limits<int>::max()))
            return false;

        utf8.assign (length, '\0');
        juce::CharPointer_UTF8 writer (utf8.data());
        forEachUtf16Character (bytes, size, bigEndian, [&writer] (juce::juce_wchar c) { writer.write (c); });
        return true;
    }
} // namespace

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
    if (data == nullptr)
        return nullptr;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    // Text in UTF-16, as text editors save "Unicode", starts with a byte-order mark (which can
    // never begin UTF-8) and is read as the same text in UTF-8.
    const auto littleEndian = size >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe;
    const auto bigEndian = size >= 2 && bytes[0] == 0xfe && bytes[1] == 0xff;

    if (littleEndian || bigEndian)
    {
        std::string utf8;

        if (! utf8FromUtf16 (bytes + 2, size - 2, bigEndian, utf8) || utf8.empty())
            return nullptr;

        return readXmlTree (utf8.data(), utf8.size());
    }

    // A UTF-8 byte-order mark, as some text editors write one, is not part of the document.
    if (size >= 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
    {
        data = static_cast<const char*> (data) + 3;
        size -= 3;
    }

    if (size == 0)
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
