#include "processor/state/XmlTreeReader.h"
#include "support/SlotBlobs.h"
#include "support/XmlTrees.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace tarno;
using tarno::test::depthOf;

std::unique_ptr<juce::XmlElement> read (const std::string& text, const XmlReadLimits& limits = {})
{
    return readXmlTree (text.data(), text.size(), limits);
}

/** Runs the work on a thread whose stack holds 64 KB: a reader that recursed once per level
    would overflow it within a few hundred levels and take the test program down. */
void runWithSmallStack (std::function<void()> work)
{
    struct SmallStackThread : juce::Thread
    {
        explicit SmallStackThread (std::function<void()> w) : juce::Thread ("small stack", 64 * 1024), job (std::move (w)) {}
        void run() override { job(); }
        std::function<void()> job;
    };

    SmallStackThread thread (std::move (work));
    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (thread.waitForThreadToExit (120 * 1000));
}

std::string repeated (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);

    for (int i = 0; i < times; ++i)
        text += piece;

    return text;
}

TEST (XmlTreeReader, AMillionLevelsInAnyDisguiseNeverRecurse)
{
    constexpr int levels = 1000000;
    const auto open = repeated ("<a>", levels);
    const auto close = repeated ("</a>", levels);

    struct Row { std::string name, text; bool read; };
    std::vector<Row> rows {
        { "plain", "<R>" + open + close + "</R>", false },
        { "empty elements, one level each", "<R>" + repeated ("<a/>", levels) + "</R>", false },   // too many elements
        { "end tags only", "<R>" + close + "</R>", false },
        { "in a comment", "<R><!--" + open + close + "--></R>", true },
        { "in the leading instruction", "<?x " + open + "?><R/>", true },
        { "in a CDATA section", "<R><![CDATA[" + open + close + "]]></R>", true },
        { "in an attribute value", "<R a=\"" + open + "\"/>", true },
        { "as references", "<R>" + repeated ("&lt;a&gt;", levels) + "</R>", true },
    };

    for (auto& form : tarno::test::deeplyNestedXmlForms ("R", levels))
        rows.push_back ({ "overlapping marks " + std::to_string (rows.size()), std::move (form), false });

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::unique_ptr<juce::XmlElement> tree;
        runWithSmallStack ([&] { tree = read (row.text); });

        EXPECT_EQ (tree != nullptr, row.read);

        if (tree != nullptr)
        {
            EXPECT_LE (depthOf (*tree), 2);
            runWithSmallStack ([&] { tree.reset(); });
        }
    }
}

TEST (XmlTreeReader, BuildsTheTreeJuceBuildsFromTheSameText)
{
    // Shallow documents, which JUCE's own parser can read safely, read into the same tree:
    // the same elements, attributes in order, and the same text nodes.
    const char* const documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS_V2 scFilterVersion=\"1\">\r\n"
        "  <PARAM id=\"Attack\" value=\"7.829999923706055\"/>\r\n  <PARAM id=\"Bypass\" value=\"0.0\"/>\r\n</PARAMETERS_V2>\r\n",
        "<R/>",
        "  <!-- a > b --> <!----> <R a='1' b = \"x'y\" c=\"<>\"/>",
        "<R>  leading and trailing space kept  </R>",
        "<R>\n  <a/>\n  <b/>\n</R>",
        "<R>cr lf\r\ncr\rlf\n<!-- -->\r&amp;\r\r\n<a b=\"\r\n\"/><![CDATA[\r\n]]></R>",
        "<R>one<!-- comment -->run<a/>second run<![CDATA[ <raw> &amp; ]]><![CDATA[]]>  </R>",
        "<R>&amp;&LT;&Gt;&quot;&apos;&#60;&#x3c;&#x1F3B5;&#233;&#10;&#1;</R>",
        "<R a=\"&#10;&#13;&#9;&lt;x&gt;\" b='&apos;'>t</R>",
        "<R><a><b><c>deep text</c></b></a><a>again</a></R>trailing is never read <",
        "<R>\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5</R>",
        "<R></R >",
        "<ns:R xml:lang=\"en\" _x.y-z=\"1\"><a-b.c/></ns:R>",
    };

    for (const auto* document : documents)
    {
        SCOPED_TRACE (document);
        const auto ours = read (document);
        const auto juces = juce::parseXML (juce::String::fromUTF8 (document));
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (juces, nullptr);
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false))
            << ours->toString (juce::XmlElement::TextFormat().withoutHeader()) << "\nJUCE:\n"
            << juces->toString (juce::XmlElement::TextFormat().withoutHeader());
    }
}

TEST (XmlTreeReader, RefusesWhatHasNoSingleMeaning)
{
    const char* const documents[] = {
        "<R a=\"1\" a=\"2\"/>",          // an attribute named twice
        "<R><a></b></R>",                // an end tag for another element
        "<R><a></ab></a></R>",
        "<R></R",
        "<R><!--></R>",                  // the comment's start is not its end...
        "<R><!---></R>",
        "<?><R/>",                       // ...nor the instruction's
        "<R><![CDATA[]]</R>",
        "<1R/>",                         // names start with a letter, '_' or ':'
        "<R -a=\"1\"/>",
        "<R>&#xD800</R>",
        "<R>&#0;</R>",
        "<R>&#x000000041;</R>",          // more digits than JUCE's parser reads
        "<R>&#0000000000065;</R>",
    };

    for (const auto* document : documents)
        EXPECT_EQ (read (document), nullptr) << document;

    // Long names that differ only at their ends are told apart, and told to be the same.
    const std::string stem (1500, 'n');
    EXPECT_NE (read ("<R " + stem + "1=\"\" " + stem + "2=\"\"/>"), nullptr);
    EXPECT_EQ (read ("<R " + stem + "1=\"\" " + stem + "2=\"\" " + stem + "1=\"\"/>"), nullptr);
}

TEST (XmlTreeReader, AReferenceToNoCharacterReadsAsTheReplacementCharacter)
{
    // JUCE's writer wrote a text holding a lone surrogate, or bytes that are not UTF-8 (a file
    // name on Linux), as a reference to what it decoded: half of a UTF-16 pair, or a number past
    // U+10FFFF. Within the digits JUCE's parser reads, such a reference reads as U+FFFD.
    const auto replacement = juce::String::fromUTF8 ("\xef\xbf\xbd");

    struct Row { const char* reference; juce::String reads; };
    const Row rows[] = {
        { "&#55296;", replacement },
        { "&#xDFFF;", replacement },
        { "&#1114111;", juce::String::fromUTF8 ("\xf4\x8f\xbf\xbf") },   // U+10FFFF, the last character
        { "&#1114112;", replacement },
        { "&#x110000;", replacement },
        { "&#1310720;", replacement },
        { "&#999999999999;", replacement },   // as many digits as are read
        { "&#xFFFFFFFF;", replacement },
        { "&#000000000065;", "A" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.reference);
        const auto tree = read ("<R key=\"User/" + std::string (row.reference) + "x\">" + row.reference + "</R>");
        ASSERT_NE (tree, nullptr);
        EXPECT_EQ (tree->getStringAttribute ("key"), "User/" + row.reads + "x");
        EXPECT_EQ (tree->getAllSubText(), row.reads);
    }
}

TEST (XmlTreeReader, StopsAtTheEndOfTheRootButChecksAllBeforeIt)
{
    // What follows the root's end tag is neither read nor checked.
    const char* const rests[] = {
        "",
        "\r\n",
        "junk << & </R> \"",
        "<S/>",                          // a second root
        "<!-- a comment -->",
        "<!-- a comment left open",
        "<?pi?><!DOCTYPE R>",
        "\xff\xfe",                      // bytes that are not UTF-8
        "\xe2\x82",                      // a character cut short
        "\xc0\xbc/R>",                   // an overlong '<'
    };

    for (const auto* root : { "<R a=\"1\"/>", "<?xml version=\"1.0\"?><!-- c --><R a=\"1\"><c/>\xe2\x82\xac</R >" })
    {
        for (const auto* rest : rests)
        {
            const auto text = std::string (root) + rest;
            SCOPED_TRACE (text);
            const auto tree = read (text);
            ASSERT_NE (tree, nullptr);
            EXPECT_EQ (tree->getTagName(), "R");
            EXPECT_EQ (tree->getIntAttribute ("a"), 1);
        }
    }

    // Up to the root's end, text that is not UTF-8 is refused wherever it lies.
    const char* const broken[] = {
        "\xff<R/>",
        "<?xml version=\"1.0\" \xff?><R/>",
        "<!-- \xe2\x82 --><R/>",
        "<R a=\"\xc0\xbc\"/>",
        "<R>\xff</R>",
        "<R>text\xe2</R>",
        "<R><c/><!-- \xed\xa0\x80 --></R>",
        "<R><![CDATA[\xf4\x90\x80\x80]]></R>",
    };

    for (const auto* text : broken)
        EXPECT_EQ (read (text), nullptr) << text;
}

TEST (XmlTreeReader, LimitsHoldAtTheirEdges)
{
    struct Row
    {
        const char* name;
        std::function<std::string (int)> document;   // of a size n that meets the limit when n is the limit
        int limit;
    };

    const XmlReadLimits limits;
    const Row rows[] = {
        { "attributes on one element", [] (int n)
          {
              std::string text = "<R";
              for (int i = 0; i < n; ++i)
                  text += " a" + std::to_string (i) + "=\"\"";
              return text + "/>";
          }, limits.maximumAttributesPerElement },
        { "different names", [] (int n)
          {
              std::string text = "<R>";   // R is one of them
              for (int i = 1; i < n; ++i)
                  text += "<n" + std::to_string (i) + "/>";
              return text + "</R>";
          }, limits.maximumDistinctNames },
        { "elements", [] (int n) { return "<R>" + repeated ("<a x=\"1\"/>", n - 1) + "</R>"; }, limits.maximumElements },
        { "attributes in all", [] (int n)
          {
              std::string text = "<R>";
              for (int i = 0; i < n; i += 2)
                  text += i + 1 < n ? "<a x=\"1\" y=\"2\"/>" : "<a x=\"1\"/>";
              return text + "</R>";
          }, limits.maximumAttributes },
        { "text nodes", [] (int n) { return "<R>" + repeated ("<![CDATA[]]>t", (n - 1) / 2) + "</R>"; }, limits.maximumElements },
        { "levels", [] (int n) { return tarno::test::deeplyNestedXml ("R", n - 1); }, limits.maximumDepth },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_NE (read (row.document (row.limit)), nullptr);
        EXPECT_EQ (read (row.document (row.limit + 1)), nullptr);
    }

    // Names used again do not count again.
    EXPECT_NE (read ("<R>" + repeated ("<PARAM id=\"x\" value=\"1\"/>", 5000) + "</R>"), nullptr);
}

} // namespace
