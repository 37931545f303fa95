// Fuzz target for the XML reader that every document from outside goes through
// (readXmlTree, and parseXmlBytes before it). Whatever the bytes, it must not crash or run away,
// and a tree it returns keeps to the limits. Where JUCE's own parser can be run safely on the
// same text (small documents the reader accepted), both must read the same tree; and whatever
// JUCE's writer makes of an accepted tree must read back as the same tree.
//
// An input whose first byte is utf16LittleEndian or utf16BigEndian is read as UTF-16 instead:
// the rest of it, up to its first byte that is not well-formed UTF-8, becomes UTF-16 with a
// byte-order mark, and the bytes from there on are appended as they are (so that lone
// surrogates, zero units and odd last bytes come about too). It must read as the same text does
// in UTF-8.

#include "FuzzSeeds.h"
#include "processor/state/SafeXml.h"
#include "support/SlotBlobs.h"
#include "support/Utf16Text.h"
#include "support/XmlTrees.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace
{
/** JUCE's parser recurses once per level and is only run on texts this small. */
constexpr size_t largestTextForJuce = 4096;

/** The first bytes that make an input UTF-16. */
constexpr char utf16LittleEndian = '\x01', utf16BigEndian = '\x02';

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

void checkLimits (const juce::XmlElement& tree, std::string_view text)
{
    if (tarno::test::depthOf (tree) > tarno::maximumXmlDepth)
        fail ("a tree deeper than the limit", text);
}

void testUtf16 (const char* bytes, size_t size, bool bigEndian)
{
    const std::string_view text (bytes, tarno::validUtf8Length (bytes, size));
    auto utf16 = tarno::test::utf16FileFromUtf8 (text, bigEndian);
    utf16.append (bytes + text.size(), size - text.size());

    const auto tree = tarno::parseXmlBytes (utf16.data(), utf16.size());
    const auto utf8Tree = tarno::readXmlTree (text.data(), text.size());

    if (tree != nullptr)
        checkLimits (*tree, text);

    // Read alike, unless bytes that are not UTF-8 followed the text: appended as they are, they
    // may complete a document that the text alone leaves open, but never spoil one, as they
    // come after its root's end.
    const auto readAlike = tree == nullptr ? utf8Tree == nullptr
                                           : utf8Tree != nullptr && tree->isEquivalentTo (utf8Tree.get(), false);
    const auto completedByTheRest = text.size() < size && utf8Tree == nullptr;

    if (! readAlike && ! completedByTheRest)
        fail ("the text reads otherwise in UTF-16", text);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);

    if (size > 0 && (bytes[0] == utf16LittleEndian || bytes[0] == utf16BigEndian))
    {
        testUtf16 (bytes + 1, size - 1, bytes[0] == utf16BigEndian);
        return 0;
    }

    // Bytes that start as UTF-16 does, as they are.
    if (size >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff)))
    {
        if (const auto tree = tarno::parseXmlBytes (bytes, size))
            checkLimits (*tree, {});

        return 0;
    }

    const auto tree = tarno::readXmlTree (bytes, size);

    if (tree == nullptr)
        return 0;

    // Only what is well-formed UTF-8 goes to JUCE; the root ends within it, as the reader checks
    // all up to there.
    const std::string_view text (bytes, tarno::validUtf8Length (bytes, size));
    checkLimits (*tree, text);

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
    seed ("past-the-last-character", "<R a=\"&#1114111;&#1114112;&#x110000;&#1310720;&#999999999999;\">&#xFFFFFFFF;</R>");
    seed ("after-the-root", "<R a=\"1\"/><S/><!-- \xff\xe2");

    // UTF-16 from UTF-8 (a preset with a character beyond the first 65,536), and as it is: a lone
    // surrogate, then an odd byte after the root.
    seed ("utf16-le-preset", std::string (1, utf16LittleEndian) + "<PARAMETERS_V2 scFilterVersion=\"1\">\r\n"
                             "  <PARAM id=\"Mix\" value=\"1.0\" note=\"\xf0\x9f\x8e\xb5\"/>\r\n</PARAMETERS_V2>\r\n");
    seed ("utf16-be-state", std::string (1, utf16BigEndian) + "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                            "<TarnoState presetKeyA=\"User/&#1310720;\"><STATE_A>12.abcdef</STATE_A></TarnoState>\n");
    seed ("utf16-raw", tarno::test::utf16Bytes (u"<R a=\"\xD800x\"><b/></R>", false) + "<");

    // Nesting in plain sight and behind overlapping marks, at a depth just past the limit.
    const auto forms = tarno::test::deeplyNestedXmlForms ("R", tarno::maximumXmlDepth + 1);

    for (size_t i = 0; i < forms.size(); ++i)
        seed (("nested-" + std::to_string (i)).c_str(), forms[i]);

    return 0;
}
