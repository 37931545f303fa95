#pragma once

#include "processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace tarno
{
/** The compressor and colour engine: everything the audio thread does with a block.

    The engine reads the parameters through the processor's raw value pointers and the
    developer settings through atomics, keeps all of its own DSP state, and publishes the
    meter feed through the atomics it was given. It takes no lock.
*/
class CompressorEngine
{
public:
    /** Where the engine reads its settings and writes its meters; all owned by the processor. */
    struct Io
    {
        std::array<const std::atomic<float>*, numRawParams> rawParams {};
        const std::atomic<bool>* devV3 = nullptr;
        const std::atomic<float>* devSpeedPercent = nullptr;
        const std::atomic<float>* devTailPercent = nullptr;
        const std::atomic<float>* devDcPercent = nullptr;
        std::atomic<float>* outputPeakDb = nullptr;     // two entries
        std::atomic<float>* gainReductionDb = nullptr;  // two entries
        std::atomic<int>* meterUpdateCounter = nullptr;
    };

    explicit CompressorEngine (const Io& io);
    ~CompressorEngine();

    /** Builds every filter, table, buffer and smoother for a rate and block size. Never runs
        at the same time as process(). */
    void prepare (double sampleRate, int samplesPerBlock, int numOutputChannels);

    /** Processes a host block in place (audio thread). Before prepare() the audio is untouched. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

private:
    Io io;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorEngine)
};

} // namespace tarno
