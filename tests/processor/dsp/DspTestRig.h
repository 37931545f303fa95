#pragma once

#include "processor/TarnoAudioProcessor.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace tarno::test
{
/** A parameter ID with a plain value (dB, ms, ratio, index, 0/1). */
using ParamSetting = std::pair<const char*, float>;

/** A processor set to a layout, rate and fixed block size, with helpers to set parameters by
    plain value and to run a signal through it block by block. */
class DspTestRig
{
public:
    DspTestRig (double sampleRate, int blockSize, int numChannels = 2,
                std::initializer_list<ParamSetting> settings = {});

    /** Sets a parameter to a plain value, as the host would. */
    void set (const char* id, float plainValue);
    void set (std::initializer_list<ParamSetting> settings);

    /** prepareToPlay with the rig's rate and block size. */
    void prepare();

    /** Processes the signal in blocks of the rig's size (the last may be shorter) and returns
        the output. afterBlock, when given, runs after every block with the block's index. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input,
                                  const std::function<void (int)>& afterBlock = {});

    float gainReductionDb (int channel) const { return processor.getGainReductionDb (channel); }
    float outputPeakDb (int channel) const { return processor.getOutputPeakDb (channel); }
    CompressorEngine::Inspection inspect() const { return processor.getEngine().inspect(); }

    TarnoAudioProcessor processor;
    const double sampleRate;
    const int blockSize;
    const int numChannels;
};

/** Signals made in code (fixed seeds). */
juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float level);
juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double sampleRate, double hz, float amplitude);
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed = 1234);

/** Appends b after a (same channel count). */
juce::AudioBuffer<float> concatenate (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

/** True when every sample is finite. */
bool allFinite (const juce::AudioBuffer<float>& buffer);

/** The static curve of the modern hard knee in dB of gain change for a level in dB. */
float hardKneeReductionDb (float levelDb, float thresholdDb, float ratio);

} // namespace tarno::test
