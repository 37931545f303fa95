// Fuzz target for the XML reader that every document from outside goes through
// (readXmlTree). Whatever the bytes, it must not crash or run away, and a tree it returns keeps
// to the limits. Where JUCE's own parser can be run safely on the same text (small documents
// the reader accepted), both must read the same tree; and whatever JUCE's writer makes of an
// accepted tree must read back as the same tree.

#include "FuzzSeeds.h"
#include "processor/state/SafeXml.h"
#include "support/SlotBlobs.h"
#include "support/XmlTrees.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace
{
/** JUCE's parser recurses once per level and is only run on texts this small. */
constexpr size_t largestTextForJuce = 4096;

void fail (const char* what, std::string_view text)
{
    std::cerr << what << "\n" << std::string (text.substr (0, 2000)) << "\n";
    std::abort();
}

/** False for texts that JUCE's parser is known to read otherwise than the reader, on purpose:
    JUCE looks for "<?xml" and "<!DOCTYPE" anywhere in the text, even inside a comment or an
    attribute, and the reader turns a reference to a lone surrogate into U+FFFD. */
bool juceReadsAsWeDo (std::string_view text, const juce::XmlElement& tree)
{
    const auto declaration = text.find ("<?xml");
    const auto firstMarkup = text.find_first_not_of (" \t\n\v\f\r");

    if (text.find ("<!DOCTYPE") != std::string_view::npos
        || (declaration != std::string_view::npos && declaration != firstMarkup))
        return false;

    auto replaced = false;
    tarno::test::forEachElement (tree, [&replaced] (const juce::XmlElement& element, int)
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
            replaced = replaced || element.getAttributeValue (i).containsChar (0xfffd);
    });

    return ! replaced;
}

bool hasTextElements (const juce::XmlElement& tree)
{
    auto found = false;
    tarno::test::forEachElement (tree, [&found] (const juce::XmlElement& element, int) { found = found || element.isTextElement(); });
    return found;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto tree = tarno::readXmlTree (bytes, size);

    if (tree == nullptr)
        return 0;

    // Only what is well-formed UTF-8 goes to JUCE; the root ends within it, as the reader checks
    // all up to there.
    const std::string_view text (bytes, tarno::validUtf8Length (bytes, size));

    if (tarno::test::depthOf (*tree) > tarno::maximumXmlDepth)
        fail ("a tree deeper than the limit", text);

    if (text.size() <= largestTextForJuce && juceReadsAsWeDo (text, *tree))
    {
        const auto juces = juce::parseXML (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));

        if (juces == nullptr || ! tree->isEquivalentTo (juces.get(), false))
            fail ("JUCE's parser reads this text otherwise", text);
    }

    // Text nodes change on the way (adjacent ones merge, white space is added around
    // elements), so only trees of elements and attributes are compared after writing.
    if (! hasTextElements (*tree))
    {
        const auto written = tree->toString().toStdString();
        const auto reread = tarno::readXmlTree (written.data(), written.size());

        if (reread == nullptr || ! tree->isEquivalentTo (reread.get(), false))
            fail ("what JUCE's writer makes of this tree does not read back", written);
    }

    return 0;
}

int writeFuzzSeeds (const juce::File& folder)
{
    using tarno::test::writeSeed;
    folder.createDirectory();

    const auto seed = [&folder] (const char* name, const std::string& text) { writeSeed (folder, name, text.data(), text.size()); };

    seed ("preset", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS_V2 scFilterVersion=\"1\">\r\n"
                    "  <PARAM id=\"Attack\" value=\"7.829999923706055\"/>\r\n  <PARAM id=\"Mix\" value=\"1.0\"/>\r\n"
                    "</PARAMETERS_V2>\r\n");
    seed ("state", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<TarnoState scFilterVersion=\"1\" isStateA=\"1\" "
                   "presetKeyA=\"User/&#233;&#55296;&amp;\" presetKeyB=\"\">\n  <STATE_A>12.abcdef</STATE_A>\n"
                   "  <BASELINE_A>0.</BASELINE_A>\n</TarnoState>\n");
    seed ("markup", "<!-- a --><R a='&lt;&#x3C;&#10;' b=\"<>\">one<!-- two -->three\r\n<![CDATA[<x>]]><e/></R>");
    seed ("control-characters", "<R a=\"&#1;&#9;&#13;&#65534;\">&#31;</R>");

    // Nesting in plain sight and behind overlapping marks, at a depth just past the limit.
    const auto forms = tarno::test::deeplyNestedXmlForms ("R", tarno::maximumXmlDepth + 1);

    for (size_t i = 0; i < forms.size(); ++i)
        seed (("nested-" + std::to_string (i)).c_str(), forms[i]);

    return 0;
}
