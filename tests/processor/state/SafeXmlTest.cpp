#include "processor/state/SafeXml.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace tarno;

juce::MemoryBlock binaryWithText (const char* text, size_t length)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) length);
    out.write (text, length);
    return out.getMemoryBlock();
}

TEST (SafeXml, OnlyWellFormedUtf8IsAccepted)
{
    struct Row { const char* bytes; size_t size; bool valid; };
    const Row rows[] = {
        { "plain ascii", 11, true },
        { "caf\xc3\xa9", 5, true },
        { "\xe2\x82\xac euro", 8, true },
        { "\xf0\x9f\x8e\xb5", 4, true },
        { "ends here\0\xff", 11, true },     // only the text before the terminator counts
        { "cut \xe2\x82", 6, false },        // lead byte announces more than the end holds
        { "cut \xe2\x00 more", 11, false },  // the terminator is not a continuation byte
        { "\xff\x80\x80\x80", 4, false },
        { "stray \xbc? byte", 14, false },    // JUCE would read this byte as '<'
        { "\xc0\xbc", 2, false },            // overlong '<'
        { "\xe0\x80\xbc", 3, false },        // overlong '<'
        { "\xed\xa0\x80", 3, false },        // surrogate
        { "\xf4\x90\x80\x80", 4, false },    // above U+10FFFF
    };

    for (const auto& row : rows)
        EXPECT_EQ (isValidUtf8 (row.bytes, row.size), row.valid) << row.bytes;
}

TEST (SafeXml, ProcessingInstructionsOnlyAtTheStart)
{
    struct Row { const char* text; bool parses; };
    const Row rows[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<A b=\"1\"/>", true },
        { "  <?xml version=\"1.0\"?><A><B/>text</A>", true },
        { "<A>text<?pi?>more</A>", false },   // JUCE's parser would never return
        { "<na>whM<?kiHv?> 3<hM", false },
        { "<na>whM\xbc?kiHv?> 3<hM", false },
        { "<?xml version=\"1.0\"?><?second?><A/>", false },
        { "<?xml version=\"1.0\"", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (parseXmlBytes (row.text, std::strlen (row.text)) != nullptr, row.parses) << row.text;
}

TEST (SafeXml, XmlFromBinaryChecksTheHeaderAndText)
{
    const char good[] = "<A x=\"1\"/>";
    const auto block = binaryWithText (good, sizeof (good));
    const auto xml = xmlFromBinary (block.getData(), block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("x"), 1);

    const char cut[] = "<A x=\"\xe0\"/>\xe0";
    const auto bad = binaryWithText (cut, sizeof (cut) - 1);
    EXPECT_EQ (xmlFromBinary (bad.getData(), bad.getSize()), nullptr);
    EXPECT_EQ (xmlFromBinary (block.getData(), 8), nullptr);
    EXPECT_EQ (xmlFromBinary (nullptr, 100), nullptr);
}

TEST (SafeXml, SlotBlobWithBrokenTextIsIgnoredOnRestore)
{
    TarnoAudioProcessor processor;
    const char cut[] = "<PARAMETERS_V2><PARAM id=\"Drive\" value=\"0.5\"/>\xe0";
    const auto slot = binaryWithText (cut, sizeof (cut) - 1);

    EXPECT_FALSE (processor.isCompatibleStateBlob (slot));
    EXPECT_FALSE (processor.setSlotState (1, slot));

    juce::XmlElement root ("TarnoState");
    root.createNewChildElement ("STATE_A")->addTextElement (slot.toBase64Encoding());
    tarno::test::loadState (processor, root);
    EXPECT_FLOAT_EQ (tarno::test::getPlain (processor, ParamIds::drive), 0.0f);
}

} // namespace
