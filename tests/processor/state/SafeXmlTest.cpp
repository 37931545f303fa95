#include "processor/state/SafeXml.h"
#include "support/ProcessorFixtures.h"
#include "support/Utf16Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace tarno;

juce::MemoryBlock binaryWithText (const char* text, size_t length)
{
    return tarno::test::xmlTextToBinary (std::string (text, length));
}

bool parses (const std::string& text)
{
    return parseXmlBytes (text.data(), text.size()) != nullptr;
}

TEST (SafeXml, OnlyWellFormedUtf8IsAccepted)
{
    struct Row { const char* bytes; size_t size; bool valid; size_t validLength; };
    const Row rows[] = {
        { "plain ascii", 11, true, 11 },
        { "caf\xc3\xa9", 5, true, 5 },
        { "\xe2\x82\xac euro", 8, true, 8 },
        { "\xf0\x9f\x8e\xb5", 4, true, 4 },
        { "ends here\0\xff", 11, true, 9 },     // only the text before the terminator counts
        { "cut \xe2\x82", 6, false, 4 },        // lead byte announces more than the end holds
        { "cut \xe2\x00 more", 11, false, 4 },  // the terminator is not a continuation byte
        { "\xff\x80\x80\x80", 4, false, 0 },
        { "stray \xbc? byte", 14, false, 6 },    // JUCE would read this byte as '<'
        { "\xc0\xbc", 2, false, 0 },            // overlong '<'
        { "\xe0\x80\xbc", 3, false, 0 },        // overlong '<'
        { "\xed\xa0\x80", 3, false, 0 },        // surrogate
        { "\xf4\x90\x80\x80", 4, false, 0 },    // above U+10FFFF
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (isValidUtf8 (row.bytes, row.size), row.valid) << row.bytes;
        EXPECT_EQ (validUtf8Length (row.bytes, row.size), row.validLength) << row.bytes;
    }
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

TEST (SafeXml, NestingIsBoundedWhileReading)
{
    using tarno::test::deeplyNestedXml;

    // The root counts as a level.
    EXPECT_TRUE (parses (deeplyNestedXml ("R", maximumXmlDepth - 1)));
    EXPECT_FALSE (parses (deeplyNestedXml ("R", maximumXmlDepth)));

    // Siblings do not add up, and closing tags bring the depth back down.
    std::string wide = "<R>";

    for (int i = 0; i < 10000; ++i)
        wide += "<a><b x=\"1\"/></a>";

    EXPECT_TRUE (parses (wide + "</R>"));

    for (const auto levels : tarno::test::hostileNestingLevels)
    {
        for (const auto& text : tarno::test::deeplyNestedXmlForms ("PARAMETERS_V2", levels))
        {
            SCOPED_TRACE (text.substr (0, 40));
            EXPECT_FALSE (parses (text));

            const auto blob = tarno::test::xmlTextToBinary (text);
            EXPECT_EQ (xmlFromBinary (blob.getData(), blob.getSize()), nullptr);
        }
    }
}

TEST (SafeXml, OnlyThePlainShapeOfOurDocumentsIsRead)
{
    struct Row { const char* text; bool parses; };
    const Row rows[] = {
        // what JUCE's writer produces, and hand edits that keep to it
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<R a=\"1\">\r\n  <P id=\"x\" value='2'/>\r\n</R>\r\n", true },
        { "<!-- notes --><R><!-- a > b --><P/>text &amp; &LT; &gt; &quot; &apos; &#60; &#x1F3B5;<![CDATA[<a><a>]]></R>", true },
        { "<R a=\"&lt;&#10;&#xd;\" b = 'x\"y' c=\"<>\"/>", true },
        { "<R>\xc3\xa9t\xc3\xa9</R><trailing is never read", true },
        // a document type can define entities that JUCE expands into elements
        { "<!DOCTYPE R [<!ENTITY e \"<a><a/></a>\">]><R>&e;</R>", false },
        { "<R><!DOCTYPE x></R>", false },
        // references JUCE would read as names of entities, including ones that look like markup
        { "<R>&e;</R>", false },
        { "<R>&<a><a>;</R>", false },
        { "<R a=\"&x;\"/>", false },
        { "<R>a & b</R>", false },
        // numeric references to no character, or with more digits than JUCE's parser reads
        { "<R>&#0;</R>", false },
        { "<R>&#x000000041;</R>", false },
        { "<R>&#;</R>", false },
        { "<R>&#1a;</R>", false },
        // tags JUCE would give up on half-way and read on from as text
        { "<R a=1><a><a></a></a></R>", false },
        { "<R a><a></a></R>", false },
        { "<R ! \"><a><a></a></a>\"></R>", false },
        { "<R \xc3\xa9=\"1\"/>", false },
        { "< R/>", false },
        { "<R><\xc3\xa9/></R>", false },
        { "<R><a b=\"1\"</R>", false },
        // left open, or cut off
        { "<R><a>", false },
        { "<R><!-- open", false },
        { "<R><![CDATA[ open", false },
        { "<R></R", false },
        { "<R a=\"open/>", false },
        { "just text", false },
        { "", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (parses (row.text), row.parses) << row.text;
}

TEST (SafeXml, WhateverJuceWritesIsReadBack)
{
    // Attribute values and text with every kind of character JUCE's writer escapes, in the
    // layouts it writes.
    juce::String awkward;

    for (juce::juce_wchar c = 1; c < 0x80; ++c)
        awkward << juce::String::charToString (c);

    awkward += juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\xd7\xa9");

    juce::XmlElement root ("TarnoState");
    root.setAttribute ("presetKeyA", awkward);
    root.createNewChildElement ("STATE_A")->addTextElement (awkward.removeCharacters ("\r"));   // read back as "\n"
    root.createNewChildElement ("EMPTY");

    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine(),
                                juce::XmlElement::TextFormat().withoutHeader() })
    {
        const auto text = root.toString (format).toStdString();
        const auto xml = parseXmlBytes (text.data(), text.size());
        ASSERT_NE (xml, nullptr) << text;
        EXPECT_EQ (xml->getStringAttribute ("presetKeyA"), awkward);
        EXPECT_TRUE (xml->isEquivalentTo (&root, false));
    }
}

TEST (SafeXml, DeeplyNestedStatesChangeNothing)
{
    using tarno::test::deeplyNestedXmlForms;
    using tarno::test::xmlTextToBinary;

    for (const auto levels : tarno::test::hostileNestingLevels)
    {
        const auto forms = deeplyNestedXmlForms ("R", levels).size();

        for (size_t form = 0; form < forms; ++form)
        {
            SCOPED_TRACE (juce::String (levels) + " levels, form " + juce::String ((int) form));
            TarnoAudioProcessor processor;
            tarno::test::setPlain (processor, ParamIds::drive, 0.25f);
            const auto restores = processor.getStateRestoreCounter();

            // The host's state itself, and an old state that is a bare parameter tree.
            for (const auto* root : { "TarnoState", "PARAMETERS_V2" })
                tarno::test::loadState (processor, xmlTextToBinary (deeplyNestedXmlForms (root, levels)[form]));

            EXPECT_EQ (processor.getStateRestoreCounter(), restores) << "refused as a malformed state";

            // A slot's tree inside a readable state, then switched to: the slot keeps what it held.
            const auto deepSlot = xmlTextToBinary (deeplyNestedXmlForms ("PARAMETERS_V2", levels)[form]);
            juce::XmlElement state ("TarnoState");
            juce::MemoryBlock slotA;
            processor.getSlotState (0, slotA);
            state.createNewChildElement ("STATE_A")->addTextElement (slotA.toBase64Encoding());
            state.createNewChildElement ("STATE_B")->addTextElement (deepSlot.toBase64Encoding());
            const auto driveOfB = tarno::test::getSlotPlain (processor, 1, ParamIds::drive);
            tarno::test::loadState (processor, state);
            processor.switchToSlotB();
            EXPECT_FLOAT_EQ (tarno::test::getPlain (processor, ParamIds::drive), driveOfB);
            processor.switchToSlotA();
            EXPECT_FLOAT_EQ (tarno::test::getPlain (processor, ParamIds::drive), 0.25f);

            // A pasted slot state.
            EXPECT_FALSE (processor.isCompatibleStateBlob (deepSlot));
            EXPECT_FALSE (processor.setSlotState (0, deepSlot));
            EXPECT_FLOAT_EQ (tarno::test::getPlain (processor, ParamIds::drive), 0.25f);
            EXPECT_TRUE (tarno::test::playsFiniteAudio (processor));
        }
    }
}

TEST (SafeXml, Utf16WithAByteOrderMarkReadsAsItsUtf8)
{
    // As Windows Notepad saves "Unicode" text, with any character and reference in it.
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<!-- \xe2\x82\xac -->\r\n"
                                 "<R a=\"caf\xc3\xa9 \xf0\x9f\x8e\xb5 &#1310720;&amp;\" b='\xd7\xa9'>\r\n"
                                 "  <P id=\"x\" value=\"2\"/>t\xe2\x82\xac<![CDATA[<\xf0\x9f\x8e\xb5>]]>\r\n</R>\r\n";
    const auto expected = readXmlTree (document.data(), document.size());
    ASSERT_NE (expected, nullptr);

    // The declaration's encoding changes nothing in UTF-8 text without a mark.
    EXPECT_TRUE (parseXmlBytes (document.data(), document.size())->isEquivalentTo (expected.get(), false));

    for (const auto bigEndian : { false, true })
    {
        SCOPED_TRACE (bigEndian ? "big-endian" : "little-endian");
        const auto bytes = tarno::test::utf16FileFromUtf8 (document, bigEndian);
        const auto tree = parseXmlBytes (bytes.data(), bytes.size());
        ASSERT_NE (tree, nullptr);
        EXPECT_TRUE (tree->isEquivalentTo (expected.get(), false));
    }
}

TEST (SafeXml, Utf16EdgeCases)
{
    // A surrogate without its other half reads as U+FFFD, as a reference to one does; so does a
    // last byte without its pair. A zero unit ends the text, as a zero byte ends UTF-8.
    const auto replacement = "\xef\xbf\xbd";
    const auto edge = maximumXmlDepth - 1;

    struct Row { const char* name; std::u16string units; std::string oddByte; const char* value; };
    const Row rows[] = {
        { "nothing but the mark", u"", "", nullptr },
        { "a pair", u"<R a=\"\xD83C\xDFB5\"/>", "", "\xf0\x9f\x8e\xb5" },
        { "a lone high surrogate", u"<R a=\"x\xD800y\"/>", "", "x\xef\xbf\xbdy" },
        { "a lone low surrogate", u"<R a=\"\xDC00\"/>", "", replacement },
        { "a pair the wrong way round", u"<R a=\"\xDFB5\xD83C\"/>", "", "\xef\xbf\xbd\xef\xbf\xbd" },
        { "a lone surrogate in a name", u"<R\xD800 a=\"1\"/>", "", nullptr },
        { "a lone surrogate after the root", u"<R a=\"1\"/>\xD800", "", "1" },
        { "an odd byte after the root", u"<R a=\"1\"/>", "<", "1" },
        { "an odd byte in place of the end", u"<R a=\"1\"", ">", nullptr },
        { "a zero unit after the root", std::u16string (u"<R a=\"1\"/>\0\xD800", 12), "", "1" },
        { "a zero unit inside", std::u16string (u"<R a=\"1\"\0/>", 11), "", nullptr },
        { "levels up to the limit", tarno::test::utf16FromUtf8 (tarno::test::deeplyNestedXml ("R", edge)), "", "" },
        { "a level more", tarno::test::utf16FromUtf8 (tarno::test::deeplyNestedXml ("R", edge + 1)), "", nullptr },
    };

    for (const auto& row : rows)
    {
        for (const auto bigEndian : { false, true })
        {
            SCOPED_TRACE (std::string (row.name) + (bigEndian ? ", big-endian" : ", little-endian"));
            const auto bytes = tarno::test::utf16Bytes (row.units, bigEndian) + row.oddByte;
            const auto tree = parseXmlBytes (bytes.data(), bytes.size());
            ASSERT_EQ (tree != nullptr, row.value != nullptr);

            if (tree != nullptr)
            {
                EXPECT_EQ (tree->getStringAttribute ("a"), juce::String::fromUTF8 (row.value));
            }
        }
    }
}

/** The values of every parameter in slot A, then in slot B; leaves slot A active. */
std::vector<float> valuesOfBothSlots (TarnoAudioProcessor& processor)
{
    std::vector<float> values;

    for (const auto slotA : { true, false })
    {
        if (slotA)
            processor.switchToSlotA();
        else
            processor.switchToSlotB();

        for (const auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
    }

    processor.switchToSlotA();
    return values;
}

TEST (SafeXml, StateSavedWithAKeyOfNoCharacterRestoresWhole)
{
    // JUCE's writer wrote a preset key holding a lone surrogate (a file name on Windows) or bytes
    // that are not UTF-8 (a file name on Linux) as a reference to what it decoded: half of a
    // UTF-16 pair, or a number past U+10FFFF. Such a session keeps every setting of both slots
    // and the other key; only the key's character is lost, read as U+FFFD.
    TarnoAudioProcessor saved;
    tarno::test::setPlain (saved, ParamIds::drive, 0.75f);
    saved.switchToSlotB();
    tarno::test::setPlain (saved, ParamIds::attack, 1.5f);
    saved.setPresetKey (1, "Factory/Vox Push");
    juce::MemoryBlock block;
    saved.getStateInformation (block);
    const auto savedValues = valuesOfBothSlots (saved);

    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);

    for (const auto* reference : { "&#55296;", "&#1310720;" })
    {
        SCOPED_TRACE (reference);
        const auto text = xml->toString().replace ("presetKeyA=\"\"", "presetKeyA=\"User/" + juce::String (reference) + "\"").toStdString();
        ASSERT_NE (text.find (reference), std::string::npos);

        TarnoAudioProcessor restored;
        tarno::test::setPlain (restored, ParamIds::release, 300.0f);
        tarno::test::loadState (restored, tarno::test::xmlTextToBinary (text));

        EXPECT_EQ (restored.getPresetKey (0), juce::String::fromUTF8 ("User/\xef\xbf\xbd"));
        EXPECT_EQ (restored.getPresetKey (1), "Factory/Vox Push");
        EXPECT_FALSE (restored.isSlotAActive());
        EXPECT_FLOAT_EQ (tarno::test::getPlain (restored, ParamIds::attack), 1.5f);
        EXPECT_EQ (valuesOfBothSlots (restored), savedValues);
        EXPECT_FLOAT_EQ (tarno::test::getPlain (restored, ParamIds::drive), 0.75f);
    }
}

} // namespace
