#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tarno
{
/** How deep the elements of XML from outside may nest; the root counts as 1. */
constexpr int maximumXmlDepth = 64;

/** What XML from outside may cost. Our own documents use two levels, at most a dozen attributes
    on one element, a few dozen elements and about twenty names; these bounds lie far above
    that and far below what would stall or exhaust the host. */
struct XmlReadLimits
{
    /** How deep elements may nest; the root counts as 1. */
    int maximumDepth = maximumXmlDepth;

    /** How many elements one document may hold, counting its text nodes and CDATA sections
        (which juce::XmlElement holds as elements too): this bounds the memory a small
        document can make the reader allocate. */
    int maximumElements = 65536;

    /** How many attributes one element may carry. juce::XmlElement looks for an existing
        attribute of the same name each time one is set, so an element costs time in the square
        of its attributes. */
    int maximumAttributesPerElement = 64;

    /** How many attributes one document may carry in all. Each costs some hundred bytes of
        memory for the few bytes of its text: a 118 MB state of 65,536 elements with 256
        attributes each took 1.5 GB and 15 seconds to read. */
    int maximumAttributes = 65536;

    /** How many different element and attribute names one document may use. JUCE keeps every
        name in one sorted pool for the whole process, and each new name costs time in
        proportion to the names already there: a 6 MB state of 600,000 different names stalled
        the host for 16 seconds, and the cost grows with the square of their number. */
    int maximumDistinctNames = 1024;
};

/** Reads XML text into a juce::XmlElement tree in one pass, with no recursion: nesting costs
    heap memory, never stack, and everything deeper or larger than the limits is refused while
    reading, before any of it is built. Every XML document from outside (a host's saved state,
    a preset file, a pasted A/B state) is read here, once; the tree it returns is the one the
    plug-in works with, so no second reading can see the bytes differently.

    The text is read up to the first zero byte or the end, and up to the root's end tag it must
    be well-formed UTF-8; the reading stops there, so whatever follows the root is neither read
    nor checked. What is read is the form that JUCE's writer produces, with what people do when
    they edit such a file by hand:
    - white space, then optionally one processing instruction (the XML declaration), then
      comments and white space, then the root element;
    - start tags <name attr="value" ...> or <name ... />, with names of ASCII letters, digits
      and "_:.-" that begin with a letter, '_' or ':', values quoted with " or ', and each
      attribute named once; end tags </name> that name the element they close;
    - text, comments and CDATA sections between tags;
    - the references &amp; &lt; &gt; &quot; &apos; (in any letter case) and numeric ones
      (&#60; &#x3C;, with at most 12 decimal or 8 hexadecimal digits) of a character from
      U+0001 to U+10FFFF. JUCE's writer writes every character it does not spell out as such
      a reference, and it wrote what it decoded from a lone surrogate or from bytes that are
      not UTF-8 the same way; a reference to a surrogate or to a number past U+10FFFF reads as
      U+FFFD (the replacement character), so that such a document reads back whole.
    Nothing else: no document type (its entities would let a few bytes expand into any number
    of elements), no other reference, no processing instruction after the start, no element
    left open. Start and end marks of comments, instructions and sections never overlap
    ("<!-->" opens a comment and does not close it).

    The tree is what JUCE's own parser builds from the same text: elements with their
    attributes in document order, and a text element for each run of text that holds more
    than white space (comments inside a run do not split it; its line ends read as "\n") and
    for each CDATA section.

    @returns the root element, or nullptr when the text is not of this form or exceeds a limit.
*/
std::unique_ptr<juce::XmlElement> readXmlTree (const char* text, size_t size, const XmlReadLimits& limits = {});

} // namespace tarno
