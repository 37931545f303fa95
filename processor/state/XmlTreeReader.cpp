#include "processor/state/XmlTreeReader.h"

#include "processor/state/SafeXml.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarno
{
namespace
{
    /** The replacement character, read for a reference to a lone surrogate or to a number past
        the last character. */
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    /** The most digits JUCE's parser reads in a numeric reference, so that both read the
        same references. */
    constexpr int maximumDecimalDigits = 12;
    constexpr int maximumHexDigits = 8;

    void appendUtf8 (std::string& out, juce::juce_wchar c)
    {
        char bytes[4];
        juce::CharPointer_UTF8 (bytes).write (c);
        out.append (bytes, juce::CharPointer_UTF8::getBytesRequiredFor (c));
    }

    juce::String stringFromUtf8 (const std::string& bytes)
    {
        return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
    }

    //==============================================================================
    /** The reading itself: a cursor over the text and, for each element that is open, a frame
        on the heap holding the element and the children read so far. */
    class TreeReader
    {
    public:
        TreeReader (const char* text, size_t size, const XmlReadLimits& limitsToUse)
            : p (text), end (text + size), checkedUpTo (text), limits (limitsToUse)
        {
        }

        std::unique_ptr<juce::XmlElement> read()
        {
            skipWhiteSpace();

            if (startsWith ("<?") && ! skipPastMark (2, "?>"))
                return nullptr;

            for (;;)
            {
                skipWhiteSpace();

                if (! startsWith ("<!--"))
                    break;

                if (! skipPastMark (4, "-->"))
                    return nullptr;
            }

            if (! readStartTag())
                return nullptr;

            while (! open.empty())
                if (! readContent())
                    return nullptr;

            // The reading ends here, after the root's end tag: what follows is neither read nor
            // checked.
            if (! isUtf8UpTo (p))
                return nullptr;

            return std::move (root);
        }

    private:
        struct Frame
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
            std::string_view name;
        };

        const char* p;
        const char* const end;
        const char* checkedUpTo;   // the text before it is known to be well-formed UTF-8
        const XmlReadLimits& limits;

        std::vector<Frame> open;
        std::unique_ptr<juce::XmlElement> root;
        std::unordered_set<std::string_view> names;
        int elementCount = 0, attributeCount = 0;

        // The text read since the last tag, and scratch space for attribute values and for the
        // names of the element being read.
        std::string pendingText, value;
        std::vector<juce::Identifier> attributeNames;

        //==============================================================================
        static bool isWhiteSpace (char c) noexcept   { return c == ' ' || (c >= '\t' && c <= '\r'); }
        static bool isLetter (char c) noexcept        { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
        static bool isNameStart (char c) noexcept     { return isLetter (c) || c == '_' || c == ':'; }
        static bool isNameChar (char c) noexcept
        {
            return isNameStart (c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
        }

        bool startsWith (const char* mark) const noexcept
        {
            const auto length = std::strlen (mark);
            return static_cast<size_t> (end - p) >= length && std::memcmp (p, mark, length) == 0;
        }

        /** Steps over a start mark of the given length and then past the first end mark after
            it; false when there is none. The two never overlap. */
        bool skipPastMark (size_t startMarkLength, const char* endMark) noexcept
        {
            p += startMarkLength;
            const auto length = std::strlen (endMark);
            const auto* found = std::search (p, end, endMark, endMark + length);

            if (found == end)
                return false;

            p = found + length;
            return true;
        }

        /** Whether the text passed over since the last check, up to the position, is well-formed
            UTF-8. Everything read is checked, in order, before any of it becomes a juce::String
            (which trusts its bytes) and before the root is returned. The positions checked
            follow an ASCII character or lie on one, so no check ends inside a character of
            well-formed text. */
        bool isUtf8UpTo (const char* position) noexcept
        {
            if (! isValidUtf8 (checkedUpTo, static_cast<size_t> (position - checkedUpTo)))
                return false;

            checkedUpTo = position;
            return true;
        }

        void skipWhiteSpace() noexcept
        {
            while (p < end && isWhiteSpace (*p))
                ++p;
        }

        /** A name at the cursor, or an empty view when there is none. Each new name counts
            against the document's limit; false when that is exceeded. */
        bool readName (std::string_view& name)
        {
            const auto* start = p;

            if (p == end || ! isNameStart (*p))
                return false;

            while (p < end && isNameChar (*p))
                ++p;

            name = std::string_view (start, static_cast<size_t> (p - start));

            if (names.count (name) == 0)
            {
                if (static_cast<int> (names.size()) >= limits.maximumDistinctNames)
                    return false;

                names.insert (name);
            }

            return true;
        }

        static juce::String toString (std::string_view name)
        {
            return juce::String (name.data(), name.size());   // names are ASCII
        }

        //==============================================================================
        /** <name attr="value" ...> opens a new frame; <name .../> is complete at once. */
        bool readStartTag()
        {
            if (p == end || *p != '<')
                return false;

            ++p;
            std::string_view name;

            if (! readName (name))
                return false;

            if (static_cast<int> (open.size()) >= limits.maximumDepth || ! countElement())
                return false;

            auto element = std::make_unique<juce::XmlElement> (toString (name));
            int attributes = 0;
            attributeNames.clear();

            for (;;)
            {
                skipWhiteSpace();

                if (startsWith ("/>"))
                {
                    p += 2;
                    return finishElement (std::move (element));
                }

                if (startsWith (">"))
                {
                    ++p;
                    open.push_back ({ std::move (element), {}, name });
                    return true;
                }

                std::string_view attributeName;

                if (! readName (attributeName) || ++attributes > limits.maximumAttributesPerElement
                    || ++attributeCount > limits.maximumAttributes)
                    return false;

                skipWhiteSpace();

                if (p == end || *p != '=')
                    return false;

                ++p;
                skipWhiteSpace();

                if (p == end || (*p != '"' && *p != '\''))
                    return false;

                const auto quote = *p++;
                value.clear();

                while (p < end && *p != quote)
                {
                    if (*p == '&')
                    {
                        if (! readReference (value))
                            return false;
                    }
                    else
                    {
                        const auto* stop = std::find_if (p, end, [quote] (char c) { return c == quote || c == '&'; });
                        value.append (p, stop);
                        p = stop;
                    }
                }

                if (p == end)
                    return false;

                ++p;

                if (! isUtf8UpTo (p))
                    return false;

                // Names are pooled, so two identifiers are the same name exactly when they are
                // the same object: comparing them costs nothing however long the names are.
                const juce::Identifier identifier (toString (attributeName));

                if (std::find (attributeNames.begin(), attributeNames.end(), identifier) != attributeNames.end())
                    return false;   // an attribute named twice has no single meaning

                attributeNames.push_back (identifier);
                element->setAttribute (identifier, stringFromUtf8 (value));
            }
        }

        /** Reads what follows in the innermost open element, up to and including the next tag,
            section or the end of a run of text. */
        bool readContent()
        {
            if (p == end)
                return false;   // an element left open

            if (*p == '&')
                return readReference (pendingText);

            if (*p != '<')
            {
                // Line ends in text read as "\n", as JUCE's parser reads them: CR LF and CR
                // alone alike. (In attribute values and CDATA they stay as they are.)
                const auto* stop = std::find_if (p, end, [] (char c) { return c == '<' || c == '&'; });

                for (; p < stop; ++p)
                {
                    if (*p != '\r')
                        pendingText += *p;
                    else if (p + 1 == end || p[1] != '\n')
                        pendingText += '\n';
                }

                return true;
            }

            // A comment does not end the run of text it lies in.
            if (startsWith ("<!--"))
                return skipPastMark (4, "-->");

            if (! finishText())
                return false;

            if (startsWith ("</"))
                return readEndTag();

            if (startsWith ("<![CDATA["))
            {
                constexpr size_t markLength = 9;
                const auto* start = p + markLength;

                if (! skipPastMark (markLength, "]]>") || ! isUtf8UpTo (p))
                    return false;

                const auto* stop = p - 3;

                if (! countElement())
                    return false;

                addChild (juce::XmlElement::createTextElement (juce::String::fromUTF8 (start, static_cast<int> (stop - start))));
                return true;
            }

            return readStartTag();
        }

        bool readEndTag()
        {
            p += 2;
            const auto& name = open.back().name;

            if (static_cast<size_t> (end - p) < name.size() || std::memcmp (p, name.data(), name.size()) != 0)
                return false;

            p += name.size();

            if (p < end && isNameChar (*p))
                return false;   // a longer name than the element's

            skipWhiteSpace();

            if (p == end || *p != '>')
                return false;

            ++p;

            auto frame = std::move (open.back());
            open.pop_back();

            // Prepending is constant time; appending would walk the list for each child.
            for (auto child = frame.children.rbegin(); child != frame.children.rend(); ++child)
                frame.element->prependChildElement (child->release());

            return finishElement (std::move (frame.element));
        }

        bool finishElement (std::unique_ptr<juce::XmlElement> element)
        {
            if (open.empty())
                root = std::move (element);
            else
                addChild (element.release());

            return true;
        }

        void addChild (juce::XmlElement* child)
        {
            open.back().children.emplace_back (child);
        }

        /** The run of text read since the last tag becomes a text element, unless it is only
            white space (as JUCE's parser leaves it out); false when that exceeds the limit. */
        bool finishText()
        {
            if (pendingText.empty())
                return true;

            if (! isUtf8UpTo (p))
                return false;

            const auto content = stringFromUtf8 (pendingText);
            pendingText.clear();

            if (! content.containsNonWhitespaceChars())
                return true;

            if (! countElement())
                return false;

            addChild (juce::XmlElement::createTextElement (content));
            return true;
        }

        bool countElement() noexcept
        {
            return ++elementCount <= limits.maximumElements;
        }

        //==============================================================================
        /** A reference at the cursor ('&'), decoded and appended to out. */
        bool readReference (std::string& out)
        {
            ++p;

            struct Named { const char* name; char character; };
            static constexpr Named namedReferences[] { { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' },
                                                       { "quot;", '"' }, { "apos;", '\'' } };

            for (const auto& named : namedReferences)
            {
                const auto length = std::strlen (named.name);
                const auto matches = static_cast<size_t> (end - p) >= length
                                     && std::equal (named.name, named.name + length, p, [] (char a, char b)
                                                    { return a == (b >= 'A' && b <= 'Z' ? static_cast<char> (b - 'A' + 'a') : b); });

                if (matches)
                {
                    p += length;
                    out += named.character;
                    return true;
                }
            }

            if (p == end || *p != '#')
                return false;

            ++p;
            const auto hex = p < end && (*p == 'x' || *p == 'X');
            p += hex ? 1 : 0;
            const auto maximumDigits = hex ? maximumHexDigits : maximumDecimalDigits;
            juce::uint64 code = 0;
            int digits = 0;

            for (; p < end && *p != ';'; ++p)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (static_cast<juce::uint8> (*p)))
                                       : (*p >= '0' && *p <= '9' ? *p - '0' : -1);

                if (digit < 0 || ++digits > maximumDigits)
                    return false;

                code = code * (hex ? 16u : 10u) + static_cast<juce::uint64> (digit);
            }

            if (p == end || digits == 0 || code == 0)
                return false;

            ++p;   // ';'
            const auto isCharacter = code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
            appendUtf8 (out, isCharacter ? static_cast<juce::juce_wchar> (code) : replacementCharacter);
            return true;
        }
    };
} // namespace

std::unique_ptr<juce::XmlElement> readXmlTree (const char* text, size_t size, const XmlReadLimits& limits)
{
    if (text == nullptr)
        return nullptr;

    const auto length = static_cast<size_t> (std::find (text, text + size, '\0') - text);

    if (length > static_cast<size_t> (std::numeric_limits<int>::max()))
        return nullptr;

    return TreeReader (text, length, limits).read();
}

} // namespace tarno
