#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <optional>

namespace tarno::test
{
/** The texts that read as numbers which are not finite, in the forms a file or state may hold. */
inline const char* const nonFiniteTexts[] { "nan", "NaN", "inf", "-inf", "1e999", "-1e999" };

/** A value text as a file or state may hold it, and the Output gain it sets (-30 to 30 dB in
    steps of 0.01); none where the entry counts as absent. */
struct OutGainText
{
    const char* text;
    std::optional<float> decibels;
};

/** Texts that are numbers only in part or not at all, beside numbers in the forms that JUCE's
    writer and hand-edited files use. */
inline const OutGainText outGainTexts[] {
    { "abc", {} },      { "", {} },           { "0x1p3", {} },     { "1abc", {} },  { "1,5", {} },
    { "1e", {} },       { "nan", {} },        { "1e999", {} },     { " 1.5 ", 1.5f }, { "1e-05", 0.0f },
    { "-0", 0.0f },     { "-2.5E+1", -25.0f }, { "1.0e1", 10.0f }, { "+3", 3.0f },
};

/** Plays a second of stereo noise through a processor (ours, or an instance of the plug-in a
    host loaded) at 48 kHz and tells whether every output sample is a finite number. */
inline bool playsFiniteAudio (juce::AudioProcessor& processor)
{
    constexpr int blockSize = 512, blocks = 94;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    auto finite = true;

    for (int block = 0; block < blocks; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                finite = finite && std::isfinite (buffer.getSample (ch, i));
    }

    processor.releaseResources();
    return finite;
}

/** Success when every "PARAM" value of the "STATE_A" and "STATE_B" trees of a plug-in state
    (the "TarnoState" element) is a finite number. */
inline ::testing::AssertionResult slotValuesAreFinite (const juce::XmlElement& pluginState)
{
    for (const auto* slotName : { "STATE_A", "STATE_B" })
    {
        const auto* child = pluginState.getChildByName (slotName);
        juce::MemoryBlock slot;

        if (child == nullptr || ! slot.fromBase64Encoding (child->getAllSubText()))
            return ::testing::AssertionFailure() << slotName << " is missing or not base-64";

        const auto tree = juce::AudioProcessor::getXmlFromBinary (slot.getData(), (int) slot.getSize());

        if (tree == nullptr)
            return ::testing::AssertionFailure() << slotName << " holds no tree";

        for (const auto* param : tree->getChildIterator())
            if (! std::isfinite (param->getDoubleAttribute ("value")))
                return ::testing::AssertionFailure() << slotName << " " << param->getStringAttribute ("id")
                                                     << " = " << param->getStringAttribute ("value");
    }

    return ::testing::AssertionSuccess();
}

} // namespace tarno::test
