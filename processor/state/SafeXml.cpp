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

namespace
{
    /** Reads XML text the way JUCE's parser tokenises it, one byte at a time, and refuses
        everything outside the plain shape (see hasSafeXmlStructure()). Where JUCE would read
        the same bytes differently (a document type, an unknown entity, a tag it gives up on
        half-way), the text is refused, so the depth counted here is the depth JUCE builds. */
    class XmlShapeReader
    {
    public:
        XmlShapeReader (const char* text, size_t size) noexcept : p (text), end (text + size) {}

        bool read (int maximumDepth) noexcept
        {
            skipWhiteSpace();

            if (startsWith ("<?") && ! skipPast ("?>"))
                return false;

            // Comments and white space, then the root; the parser reads nothing after it.
            for (;;)
            {
                skipWhiteSpace();

                if (! startsWith ("<!--"))
                    break;

                if (! skipPast ("-->"))
                    return false;
            }

            int depth = 0;

            if (! readOpeningTag (depth, maximumDepth))
                return false;

            while (depth > 0)
            {
                if (p == end)
                    return false;   // an element left open

                if (*p == '&')
                {
                    if (! readReference())
                        return false;
                }
                else if (*p != '<')
                {
                    ++p;
                }
                else if (startsWith ("</"))
                {
                    // JUCE closes the innermost element at any "</", up to the next '>'.
                    if (! skipPast (">"))
                        return false;

                    --depth;
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipPast ("-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    if (! skipPast ("]]>"))
                        return false;
                }
                else if (! readOpeningTag (depth, maximumDepth))
                {
                    return false;
                }
            }

            return true;
        }

    private:
        const char* p;
        const char* const end;

        static bool isWhiteSpace (char c) noexcept   { return c == ' ' || (c >= '\t' && c <= '\r'); }
        static bool isNameChar (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == ':' || c == '.' || c == '-';
        }

        bool startsWith (const char* token) const noexcept
        {
            const auto length = std::strlen (token);
            return (size_t) (end - p) >= length && std::memcmp (p, token, length) == 0;
        }

        /** Moves past the next occurrence of the token; false when there is none. */
        bool skipPast (const char* token) noexcept
        {
            const auto length = std::strlen (token);
            const auto* found = std::search (p, end, token, token + length);

            if (found == end)
                return false;

            p = found + length;
            return true;
        }

        void skipWhiteSpace() noexcept
        {
            while (p < end && isWhiteSpace (*p))
                ++p;
        }

        bool readName() noexcept
        {
            const auto* start = p;

            while (p < end && isNameChar (*p))
                ++p;

            return p != start;
        }

        /** <name attr="value" ...> or <name .../>; the first adds a level. */
        bool readOpeningTag (int& depth, int maximumDepth) noexcept
        {
            if (p == end || *p != '<')
                return false;

            ++p;

            if (! readName())
                return false;

            for (;;)
            {
                skipWhiteSpace();

                if (startsWith ("/>"))
                {
                    p += 2;
                    return true;
                }

                if (startsWith (">"))
                {
                    ++p;
                    return ++depth <= maximumDepth;
                }

                if (! readName())
                    return false;

                skipWhiteSpace();

                if (p == end || *p != '=')
                    return false;

                ++p;
                skipWhiteSpace();

                if (p == end || (*p != '"' && *p != '\''))
                    return false;

                const auto quote = *p++;

                while (p < end && *p != quote)
                {
                    if (*p != '&')
                        ++p;
                    else if (! readReference())
                        return false;
                }

                if (p == end)
                    return false;

                ++p;
            }
        }

        /** One of the five named references, or a numeric one of a character that well-formed
            UTF-8 can hold (not zero, not a surrogate, at most U+10FFFF), with as many digits as
            JUCE reads. */
        bool readReference() noexcept
        {
            ++p;   // '&'

            // JUCE compares these names ignoring case.
            for (const auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                const auto length = std::strlen (name);
                const auto matches = (size_t) (end - p) >= length
                                     && std::equal (name, name + length, p, [] (char a, char b)
                                                    { return a == (b >= 'A' && b <= 'Z' ? (char) (b - 'A' + 'a') : b); });

                if (matches)
                {
                    p += length;
                    return true;
                }
            }

            if (p == end || *p != '#')
                return false;

            ++p;
            const auto hex = p < end && (*p == 'x' || *p == 'X');
            p += hex ? 1 : 0;
            const auto maximumDigits = hex ? 8 : 12;
            juce::uint64 code = 0;
            int digits = 0;

            for (; p < end && *p != ';'; ++p)
            {
                const auto value = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) *p)
                                       : (*p >= '0' && *p <= '9' ? *p - '0' : -1);

                if (value < 0 || ++digits > maximumDigits)
                    return false;

                code = code * (hex ? 16u : 10u) + (juce::uint64) value;
            }

            if (p == end || digits == 0 || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;

            ++p;   // ';'
            return true;
        }
    };
} // namespace

bool hasSafeXmlStructure (const char* text, size_t size, int maximumDepth) noexcept
{
    if (text == nullptr)
        return false;

    const auto length = static_cast<size_t> (std::find (text, text + size, '\0') - text);
    return XmlShapeReader (text, length).read (maximumDepth);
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

    if (! hasSafeXmlStructure (text, length))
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
