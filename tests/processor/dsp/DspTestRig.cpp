/*
 * Builds a processor for tests and drives it. The constructor fixes the bus layout, rate and block
 * size and applies parameter settings, prepare calls prepareToPlay, and run feeds a buffer through
 * in host-sized blocks. The free functions make test signals, join them, check them for non-finite
 * samples and give the hard-knee curve the tests compare with. The constructor does not prepare
 * the processor, so prepare must be called before processing unless a test means to run it
 * unprepared.
 */
#include "DspTestRig.h"

#include "support/ProcessorFixtures.h"

namespace tarno::test
{
DspTestRig::DspTestRig (double rate, int block, int channels, std::initializer_list<ParamSetting> settings)
    : sampleRate (rate), blockSize (block), numChannels (channels)
{
    // Any channel count other than 1 gets a stereo layout, so asking for 3 channels still gives
    // stereo buses.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (rate, block);
    // Settings are applied after the layout and rate and before any prepare call.
    this->set (settings);
}

void DspTestRig::set (const char* id, float plainValue)
{
    setPlain (processor, id, plainValue);
}

void DspTestRig::set (std::initializer_list<ParamSetting> settings)
{
    for (const auto& [id, value] : settings)
        set (id, value);
}

void DspTestRig::prepare()
{
    processor.prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float> DspTestRig::run (const juce::AudioBuffer<float>& input, const std::function<void (int)>& afterBlock)
{
    const auto total = input.getNumSamples();
    juce::AudioBuffer<float> output (input.getNumChannels(), total);
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
    juce::MidiBuffer midi;
    int index = 0;

    for (int start = 0; start < total; start += blockSize, ++index)
    {
        // The last block holds whatever is left. For example, 1000 samples in blocks of 512 give
        // 512 then 488. An empty input runs no block and returns a buffer with no samples.
        const auto n = juce::jmin (blockSize, total - start);
        // Resizing with avoidReallocating keeps the first block's allocation, so shorter blocks
        // need no new memory. The copy that follows overwrites any old content.
        block.setSize (input.getNumChannels(), n, false, false, true);

        for (int c = 0; c < input.getNumChannels(); ++c)
            block.copyFrom (c, 0, input, c, start, n);

        // The block is processed in place and then copied out at its position in the output.
        processor.processBlock (block, midi);

        for (int c = 0; c < input.getNumChannels(); ++c)
            output.copyFrom (c, start, block, c, 0, n);

        // afterBlock runs after the block's output has been copied, so it sees the processor's
        // state after that block.
        if (afterBlock)
            afterBlock (index);
    }

    return output;
}

juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float level)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, numSamples);
    return buffer;
}

juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double sampleRate, double hz, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate));
    return buffer;
}

juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    // The seeded generator makes the same noise on every call with the same seed. Channels are
    // drawn one after another, so they differ, and each sample is uniform in
    // -amplitude..amplitude.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

juce::AudioBuffer<float> concatenate (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Uses a's channel count, so b must have at least as many channels.
    juce::AudioBuffer<float> joined (a.getNumChannels(), a.getNumSamples() + b.getNumSamples());
    for (int c = 0; c < a.getNumChannels(); ++c)
    {
        joined.copyFrom (c, 0, a, c, 0, a.getNumSamples());
        joined.copyFrom (c, a.getNumSamples(), b, c, 0, b.getNumSamples());
    }
    return joined;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

float hardKneeReductionDb (float levelDb, float thresholdDb, float ratio)
{
    // For example, a level of -1 dB over a -13 dB threshold at ratio 4 gives 12 / 4 - 13 + 1 = -9
    // dB. At or below the threshold the result is 0.
    return levelDb > thresholdDb ? (levelDb - thresholdDb) / ratio + thresholdDb - levelDb : 0.0f;
}

} // namespace tarno::test
