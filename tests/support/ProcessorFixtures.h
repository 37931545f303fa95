#pragma once

#include "processor/ParameterIds.h"
#include "processor/TarnoAudioProcessor.h"
#include "support/SlotBlobs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace tarno::test
{
/** Sets a parameter to a plain value through the host path (listeners run synchronously). */
inline void setPlain (TarnoAudioProcessor& processor, const char* id, float plainValue)
{
    auto* p = processor.apvts.getParameter (id);
    jassert (p != nullptr);
    p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
}

/** The live plain value of a parameter (dB, ms, index, ...). */
inline float getPlain (const TarnoAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** The processor's state as the host stores it. */
inline juce::MemoryBlock saveState (TarnoAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** True when every parameter's live value is a finite number. */
inline bool allParametersFinite (TarnoAudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
        if (! std::isfinite (p->getValue()))
            return false;

    for (const auto* id : rawParameterIds)
        if (! std::isfinite (processor.apvts.getRawParameterValue (id)->load()))
            return false;

    return true;
}

/** The texts that read as numbers which are not finite, in the forms a file or state may hold. */
inline const char* const nonFiniteTexts[] { "nan", "NaN", "inf", "-inf", "1e999", "-1e999" };

/** Plays a second of stereo noise through the processor at 48 kHz and tells whether every
    output sample is a finite number. */
inline bool processesFiniteAudio (TarnoAudioProcessor& processor)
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

inline void loadState (TarnoAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline void loadState (TarnoAudioProcessor& processor, const juce::XmlElement& root)
{
    loadState (processor, toBinary (root));
}

} // namespace tarno::test
