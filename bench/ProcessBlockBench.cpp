// processBlock at 48 kHz with blocks of 512 samples, for the default settings, everything on
// and mono. The counter cpu_ms_per_s is the time spent in processBlock per second of audio.

#include "processor/TarnoAudioProcessor.h"
#include "support/ProcessorFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Settings = std::vector<std::pair<const char*, float>>;

/** One second of noise whose level swings by +-6 dB at 2 Hz around -12 dBFS, so the
    compressor keeps working. */
juce::AudioBuffer<float> makeSignal (int channels)
{
    const auto length = (int) sampleRate;
    juce::AudioBuffer<float> signal (channels, length);
    juce::Random random (1);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
        {
            const auto swingDb = 6.0 * std::sin (juce::MathConstants<double>::twoPi * 2.0 * i / sampleRate);
            const auto level = juce::Decibels::decibelsToGain (-12.0 + swingDb) * std::sqrt (3.0); // uniform noise RMS
            signal.setSample (c, i, (float) level * (2.0f * random.nextFloat() - 1.0f));
        }

    return signal;
}

void runProcessBlock (benchmark::State& state, int channels, const Settings& settings, bool analogStage)
{
    TarnoAudioProcessor processor;
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);

    for (const auto& [id, value] : settings)
        tarno::test::setPlain (processor, id, value);

    processor.setDevV3 (analogStage);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto signal = makeSignal (channels);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    std::chrono::steady_clock::duration processing {};

    for (auto _ : state)
    {
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, signal, c, position, blockSize);

        position = (position + blockSize) % (signal.getNumSamples() - blockSize);

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        processing += std::chrono::steady_clock::now() - start;

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);

    // Milliseconds spent in processBlock per second of audio.
    const auto audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    const auto processingMs = std::chrono::duration<double, std::milli> (processing).count();
    state.counters["cpu_ms_per_s"] = audioSeconds > 0.0 ? processingMs / audioSeconds : 0.0;
}

// The "everything on" case of the CPU comparison against a plain stereo compressor: Vintage
// Mode, Ratio ALL, Drive 1, Detail 6, Depth 6, Aggro, Dual Mono, DC Threshold 0.2 (both
// transformers are on by default).
const Settings everythingOn {
    { "MOD", 1.0f }, { "RatioFloat", 51.0f }, { "Drive", 1.0f }, { "Detail", 6.0f }, { "Depth", 6.0f },
    { "TRAFO1", 1.0f }, { "TRAFO2", 1.0f }, { "SafeLimiterMode", 2.0f }, { "DualMono", 1.0f },
    { "ReleaseShape", 0.2f }
};

void defaultSettings (benchmark::State& state) { runProcessBlock (state, 2, {}, false); }
void everythingOnStereo (benchmark::State& state) { runProcessBlock (state, 2, everythingOn, false); }
void everythingOnWithAnalogStage (benchmark::State& state) { runProcessBlock (state, 2, everythingOn, true); }
void defaultSettingsMono (benchmark::State& state) { runProcessBlock (state, 1, {}, false); }

BENCHMARK (defaultSettings);
BENCHMARK (everythingOnStereo);
BENCHMARK (everythingOnWithAnalogStage);
BENCHMARK (defaultSettingsMono);

} // namespace
