#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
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

} // namespace tarno::test
