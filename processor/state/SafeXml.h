#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** True when the bytes, up to the first zero byte or the end, are well-formed UTF-8. JUCE's
    text classes trust this: a cut-off sequence makes them read past the end of a string, and
    a stray or overlong byte can decode as markup such as '<'. */
bool isValidUtf8 (const void* data, size_t size) noexcept;

/** How deep the elements of XML from outside may nest. Our own documents use two levels (a root
    and its entries); anything near this bound is not ours. */
constexpr int maximumXmlDepth = 64;

/** True when the text has the plain shape that our own documents have and its elements nest
    at most maximumDepth deep (the root counts as 1). Read up to the first zero byte or the end,
    in one pass, with no recursion, so any input costs time linear in its size.

    JUCE's parser recurses once per level and ends the host's process on a stack overflow at a
    few ten thousand levels, and it expands entities of a document type into elements that the
    text does not show. So only this shape passes, which is what JUCE's writer produces:
    - an optional leading processing instruction (the XML declaration), comments and white
      space, then the root element; what follows the root is never read;
    - tags of the form <name attr="value" ...> or <name .../>, names made of ASCII letters,
      digits and "_:.-", values quoted with " or ', and closing tags </...>;
    - text, comments and CDATA sections between tags;
    - the references &amp; &lt; &gt; &quot; &apos; and numeric ones (&#60; &#x3C;) of a
      character that well-formed UTF-8 can hold.
    No document type, no other processing instruction, no other reference: those are refused,
    as is an element left open at the end. */
bool hasSafeXmlStructure (const char* text, size_t size, int maximumDepth = maximumXmlDepth) noexcept;

/** Parses XML text from raw bytes that may come from outside (a host, a file, the clipboard).
    Every XML input of the plug-in comes through here. Returns nullptr for text that is not
    valid UTF-8, fails hasSafeXmlStructure() (too deep, or not of our documents' shape), or is
    not XML. */
std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size);

/** Reads JUCE's XML-in-binary form (as written by AudioProcessor::copyXmlToBinary) without
    trusting it: the same header checks as JUCE's reader, then parseXmlBytes. */
std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, size_t size);

} // namespace tarno
