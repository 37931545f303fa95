#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <string>
#include <vector>
#include <utility>

namespace tarno::test
{
/** An XML tree in JUCE's binary state format, as getStateInformation writes it. */
inline juce::MemoryBlock toBinary (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

/** A parameter tree as the A/B slots and the preset files hold it, from "PARAM" id/value
    pairs. */
inline juce::XmlElement makeParamTree (std::initializer_list<std::pair<const char*, double>> params,
                                       const juce::String& type = "PARAMETERS_V2",
                                       bool withScFilterVersion = true)
{
    juce::XmlElement root (type);

    if (withScFilterVersion)
        root.setAttribute ("scFilterVersion", 1);

    for (const auto& [id, value] : params)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    return root;
}

/** makeParamTree as a blob in the binary state format, as the A/B slots store it. */
inline juce::MemoryBlock makeSlotBlob (std::initializer_list<std::pair<const char*, double>> params,
                                       const juce::String& type = "PARAMETERS_V2",
                                       bool withScFilterVersion = true)
{
    return toBinary (makeParamTree (params, type, withScFilterVersion));
}

/** makeSlotBlob with one more entry whose value is given as text, as a hand-edited file or a
    broken tool may write it ("nan", "1e999"). */
inline juce::MemoryBlock makeSlotBlobWithText (const char* id, const juce::String& text,
                                               std::initializer_list<std::pair<const char*, double>> others)
{
    auto tree = makeParamTree (others);
    auto* param = tree.createNewChildElement ("PARAM");
    param->setAttribute ("id", id);
    param->setAttribute ("value", text);
    return toBinary (tree);
}

/** XML text in JUCE's binary state format, written by hand: for text that JUCE's own writer
    would not produce, or could not write without running out of stack. */
inline juce::MemoryBlock xmlTextToBinary (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);   // JUCE's XML-in-binary header
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** <rootTag><a><a>...</a></a></rootTag> with the given number of levels below the root: a
    document that JUCE's recursive parser cannot read without overflowing its stack once the
    levels run into tens of thousands. Built as text, since a tree this deep cannot be written
    or even destroyed by JUCE's recursive XmlElement. */
inline std::string deeplyNestedXml (const std::string& rootTag, int levels)
{
    std::string text;
    text.reserve ((size_t) levels * 7 + rootTag.size() * 2 + 5);
    text += "<" + rootTag + ">";

    for (int i = 0; i < levels; ++i)
        text += "<a>";

    for (int i = 0; i < levels; ++i)
        text += "</a>";

    text += "</" + rootTag + ">";
    return text;
}

/** deeplyNestedXml, and the same levels hidden behind the start of a comment or processing
    instruction whose marks overlap their end marks ("<!-->", "<!--->", "<?>"): a reader that
    takes such a start for a whole comment reads the levels as one attribute value, while one
    that looks past the start mark, as JUCE's parser does, reads them as nested elements. */
inline std::vector<std::string> deeplyNestedXmlForms (const std::string& rootTag, int levels)
{
    std::string levelsText;
    levelsText.reserve ((size_t) levels * 3);

    for (int i = 0; i < levels; ++i)
        levelsText += "<a>";

    const auto hidden = [&] (const std::string& start, const std::string& endMark)
    {
        return start + "<" + rootTag + " a=\"" + endMark + levelsText + "\"/>";
    };

    return { deeplyNestedXml (rootTag, levels), hidden ("<!-->", "-->"), hidden ("<!--->", "-->"), hidden ("<?>", "?>") };
}

/** The depths of deeplyNestedXml that the tests try: one that JUCE's parser already cannot
    survive, and one far beyond it (some 7 MB of text). */
inline constexpr int hostileNestingLevels[] { 60000, 1000000 };

} // namespace tarno::test
