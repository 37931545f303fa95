#pragma once

#include "processor/dsp/BiquadPair.h"
#include "processor/dsp/PreciseBiquadPair.h"
#include "processor/dsp/DspMath.h"
#include "processor/dsp/EnvelopeFollower.h"
#include "processor/ParameterIds.h"
#include "processor/dsp/StateVariableLowPass.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

namespace tarno
{
template <typename Frame>
struct ColourStageContext;

/** The compressor and colour engine: everything the audio thread does with a block.

    The engine reads the parameters through the processor's raw value pointers and the
    developer settings through atomics, keeps all of its own DSP state, and publishes the
    meter feed through the atomics it was given. It takes no lock.

    Signal path per chunk: parameter read, mode-switch fade, dry copy, then per sample the
    random drift, input gain, input transformer, sidechain filters, detector, envelopes, gain
    computer, Detail, the colour stage and the DC blocker; after the sample loop the safe
    limiter, the gain-reduction meters, the optional analog stage with the dry/wet mix, and the
    output meters. Single precision (the filters near DC in double), in place, no latency, mono
    or stereo (channels 0 and 1; further channels pass untouched).

    The sample loop works on short blocks of samples in three passes: the input stage (drift,
    input gain, input transformer, sidechain filters), which has no feedback, runs over the whole
    block first; then the detector, envelopes and gain computer sample by sample, as the vintage
    feedback requires; then the colour stage. Every filter still sees its samples in order, so
    the result is that of a sample-by-sample pass. Stereo frames go through the filters and
    curves as SamplePairs.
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

    /** Mode-switch fade: the wet signal fades out, the new modes take over, it fades back in. */
    enum class ModeFadeState
    {
        Idle = 0,
        FadingOut = 1,
        FadingIn = 2
    };

    /** A read-only view of the engine's bookkeeping, for tests and diagnostics. */
    struct Inspection
    {
        int workBufferLength = 0;        // samples of the dry buffer and the per-sample vectors
        int depthTableIndex = -1;
        int driveTableIndex = -1;
        float driveLowPassHz = -1.0f;
        float lastScHpfHz = -1.0f;
        float lastScLpfHz = -1.0f;
        float limiterReleaseCoeff = 0.0f;
        float limiterFadeValue = 0.0f;
        int limiterMode = 1;
        bool vintageActive = false;
        ModeFadeState modeFadeState = ModeFadeState::Idle;
        float modeFadeValue = 0.0f;
        int driftInterval[2] {};
        float driftSmoothing = 0.0f;
        juce::uint32 lfoPhases[2] {};

        /** A second-order filter as the engine runs it: its denominator in the precision it
            works in, or for the Drive low-pass the characteristic polynomial of its state
            update in the same form, so that its poles are the roots of z^2 + a1 z + a2. */
        struct Section
        {
            juce::String name;
            SectionDenominator denominator;
            bool doublePrecision = false;
        };

        /** Every second-order filter the engine has designed for the current rate: the filters
            with their current designs and every entry of the Depth and Drive tables. */
        std::vector<Section> sections;
    };

    explicit CompressorEngine (const Io& io);
    ~CompressorEngine();

    /** Builds every filter, table, buffer and smoother for a rate and block size, restarts the
        envelopes and reseeds the drift. Message thread (or the host's set-up thread); never
        runs at the same time as process(). Allocates.

        @param sampleRate         the host's rate in Hz
        @param samplesPerBlock    the largest block the host announces; the work buffers hold
                                  at least 65536 samples whatever it is
        @param numOutputChannels  channels of the output bus (1 or 2)
    */
    void prepare (double sampleRate, int samplesPerBlock, int numOutputChannels);

    /** Processes a host block in place (audio thread, lock-free). Blocks longer than the work
        buffers are cut into chunks. Before prepare(), and for blocks with no samples or no
        channels, the audio and the meters are untouched. Allocates only when a sidechain
        frequency moves by more than 0.25 Hz.
    */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Copies the bookkeeping for inspection; not for the audio thread. */
    Inspection inspect() const;

private:
    template <typename Frame>
    friend struct ColourStageContext;

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using PreciseCoefficients = PreciseBiquadPair::Coefficients;
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** A per-sample smoother value: the next value while it moves, else the chunk value. */
    struct SmoothedInput
    {
        Smoother* smoother = nullptr;
        float value = 0.0f;
        bool moving = false;

        void read (Smoother& s) noexcept
        {
            smoother = &s;
            value = s.getCurrentValue();
            moving = s.isSmoothing();
        }

        float next() noexcept { return moving ? smoother->getNextValue() : value; }

        /** The next numSamples values, as next() gives them one by one. */
        void fill (float* values, int numSamples) noexcept
        {
            if (moving)
                for (int i = 0; i < numSamples; ++i)
                    values[i] = smoother->getNextValue();
            else
                std::fill (values, values + numSamples, value);
        }
    };

    /** Everything the sample loop and the output stage take from the chunk set-up. */
    struct Chunk
    {
        int numSamples = 0;
        int numChannels = 0;             // processed channels: 1 or 2
        bool analogOn = false;           // the developer analog stage ("v3")

        EnvelopeChunkValues envelope;    // attack and release constants
        float thresholdDb = -13.0f;
        float ratio = 4.0f;

        float linkValue = 1.0f;          // link amount when its smoother is at rest
        bool linkMoving = false;
        ShapeMorph shape;                // the release shape when its smoother is at rest

        // Colour stage
        float driveCurve = 0.5f;
        float allInputFactor = 1.0f;     // k
        float allMakeup = 1.0f;
        // Compensation gains while their smoothers rest (full Drive costs 4 dB and vintage
        // mode 5 dB, made up in the colour stage)
        float driveComp = 1.0f, vintageComp = 1.0f;

        SmoothedInput drive, inGain, outGain, inTrafo, outTrafo, vintage, scHpf, scLpf,
                      mix, bypass, modeFade, detail;
        bool detailIdle = false;         // Detail rests at 0 dB with no boost left: gains of 1

        // Deepest gain-computer gain of the chunk per channel (linear; 1 = no reduction)
        float minGain[2] { 1.0f, 1.0f };
        // Release start levels and coefficient memos; they live for one chunk
        float linkedStart = 0.0f;
        float channelStart[2] {};
        ReleaseMemo linkedMemo, channelMemo[2];
        // The vintage release laws of the chunk's release shape (while its smoother rests)
        VintageReleaseLaw linkedLaw, channelLaw;
    };

    /** A short block of samples that the sample loop passes from stage to stage, with the
        per-sample values the stages need. A frame is two floats, left then right; mono uses
        the left one. */
    static constexpr int sampleBlockSize = 64;
    static_assert (sampleBlockSize % 4 == 0, "the modern gains go four samples at a time");

    struct SampleBlock
    {
        float input[sampleBlockSize][2];        // after the input gain and input transformer
        float inputTrafo[sampleBlockSize][2];   // the input transformer's filters, before its shaper
        float channelSide[sampleBlockSize][2];  // the channel envelopes' sidechain signal
        float linkedSide[sampleBlockSize][2];   // the linked envelope's, while it runs on its own
        float signal[sampleBlockSize][2];       // compressed signal in, coloured signal out
        float saturated[sampleBlockSize][2];
        float detailGain[sampleBlockSize][2];
        float drift[5][sampleBlockSize][2];     // drift per stage: input, output, input transformer,
                                                // output transformer, gain computer
        float inGain[sampleBlockSize], inTrafo[sampleBlockSize];
        float scHpf[sampleBlockSize], scLpf[sampleBlockSize];
        float drive[sampleBlockSize], driveComp[sampleBlockSize];
        float outGain[sampleBlockSize], outTrafo[sampleBlockSize];
        float vintage[sampleBlockSize], vintageComp[sampleBlockSize];
        // Modern mode: the envelopes per sample, then their levels in dB and their gains
        float linkedLevel[sampleBlockSize], channelLevel[2][sampleBlockSize];
        float linkedGain[sampleBlockSize], channelGain[2][sampleBlockSize];
        bool anyVintage = false;                // some sample has vintage harmonics to add
        bool anyDrive = false;                  // some sample has Drive above 0
    };

    float param (RawParam p) const noexcept { return io.rawParams[(size_t) p]->load(); }
    bool paramOn (RawParam p) const noexcept { return param (p) > 0.5f; }
    static float developerAmount (const std::atomic<float>* percent) noexcept;

    void processChunk (juce::AudioBuffer<float>& chunk) noexcept;
    /** The mode-switch machine: completes a finished fade-out with the pending modes and a reset
        of the dynamics, ends a finished fade-in, and starts a fade-out on a differing request. */
    void runModeSwitch (bool vintageRequest, int limiterRequest, bool allRequest) noexcept;
    void updateDetailFallCoefficient (float releaseMs) noexcept;
    void updateSidechainCoefficients (int hpfIndex, float hpfHz, int lpfIndex, float lpfHz);
    void setSidechainHighPass (float hz);
    void setSidechainLowPass (float hz);
    void updateDepthShelf (float depthDb) noexcept;
    void updateDriveFilters (float drive) noexcept;
    void advanceDriftCountdowns (int numSamples) noexcept;
    float driftGainDb (float rangeDb) noexcept;
    void resetLimiterState() noexcept;
    float slewGainDb (int channel, float targetDb) noexcept;
    SamplePair slewGainDb (SamplePair targetDb) noexcept;

    template <bool stereo>
    void runSampleLoop (Chunk& chunk, float* const* channels) noexcept;
    template <typename Frame>
    void runInputStage (Chunk& chunk, const float* const* channels, int start, int numSamples) noexcept;
    void fillInputStageValues (Chunk& chunk, int numSamples, bool sidechainFiltersRun) noexcept;
    template <typename Frame>
    void advanceDrift (int numSamples) noexcept;
    template <typename Frame>
    void runSidechainFilters (int numSamples, bool hpfRuns, bool lpfRuns) noexcept;
    template <bool stereo>
    void runDetector (Chunk& chunk, int start, int numSamples) noexcept;
    template <bool stereo>
    void runModernDetector (Chunk& chunk, int start, int numSamples) noexcept;
    template <bool stereo>
    void advanceModernEnvelopes (Chunk& chunk, int numSamples) noexcept;
    template <bool stereo>
    int applyStaticLinkGains (Chunk& chunk, int numSamples) noexcept;
    template <bool stereo>
    void finishSampleGains (Chunk& chunk, int j, float link, float detail, const float (&g)[2],
                            float linkedDb, const float (&levelDb)[2]) noexcept;

    void finishChunk (Chunk& chunk, float* const* channels) noexcept;
    void runSafeLimiter (Chunk& chunk, float* const* channels) noexcept;
    bool limiterPassesUnchanged (const Chunk& chunk, const float* const* channels) const noexcept;

    Io io;

    //==============================================================================
    // Preparation
    double sampleRate = 44100.0;
    float fs = 44100.0f;

    // Smoothers (linear ramps)
    Smoother shapeSmoother, inGainSmoother, outGainSmoother, inTrafoFade, outTrafoFade, vintageFade,
             driveSmoother, driveFilterSmoother, mixSmoother, linkSmoother,
             scHpfFade, scLpfFade, detailSmoother, depthSmoother, allMakeupSmoother,
             attackSmoother, releaseSmoother, ratioSmoother, modeFade, bypassFade,
             limiterFade, limiterReleaseSmoother;

    // Filters: each pair runs both channels with one design. The designs at 150 Hz and below
    // run in double precision, which keeps them stable and true to their design at every rate
    // (see PreciseBiquadPair); the rest lie far enough from DC for single precision.
    PreciseBiquadPair linkedScHpf, channelScHpf, inTrafoLowShelf, outTrafoPeak150,
                      voicingLowShelf, depthShelf, dcBlocker;
    BiquadPair linkedScLpf, channelScLpf, inTrafoHighShelf, outTrafoPeak750, outTrafoHighShelf,
               voicingHighShelf, drivePeak, vintageHarmonicLpf;
    StateVariableLowPass driveLowPass;

    // The linked and the channel sidechain filters of a channel see the same input with the same
    // design, so from a reset on their states stay equal and the linked pair need not run. A mono
    // chunk advances only the channel filters: the linked pair then takes over their state and
    // runs on its own from there.
    bool linkedScMirrorsChannel = true;

    std::array<PreciseCoefficients::Ptr, 256> depthShelfTable;
    std::array<Coefficients::Ptr, 256> drivePeakTable;
    int depthTableIndex = -1;
    int driveTableIndex = -1;
    float driveLowPassHz = -1.0f;
    float lastScHpfHz = -1.0f;
    float lastScLpfHz = -1.0f;

    // Envelopes and gain computer
    float linkedEnvelope = 0.0f;
    float channelEnvelopes[2] {};
    int linkedHoldSamples = 0;
    int channelHoldSamples[2] {};
    bool linkedReleaseActive = false;
    bool channelReleaseActive[2] {};
    float feedbackGains[2] { 1.0f, 1.0f };
    float vintageGainDb[2] {};
    float releaseFloorFast = 0.0f, releaseFloorSlow = 0.0f;  // lowest release coefficients (10 and 12 ms)
    float vintageGainFast = 0.0f, vintageGainSlow = 0.0f;    // vintage gain smoothing (0.15 and 2.5 ms)

    // Detail: the slewed boost in dB per channel, zeroed when the channel count changes
    float detailBoostState[2] {};
    int detailChannels = 0;
    float detailRiseCoeff = 0.0f, detailFallCoeff = 0.0f, detailRiseLimitDb = 0.0f, detailFallLimitDb = 0.0f;

    // Modes
    ModeFadeState modeFadeState = ModeFadeState::Idle;
    bool vintageActive = false, allActive = false;
    int limiterMode = 1;
    bool pendingVintage = false, pendingAll = false;
    int pendingLimiterMode = 1;

    // Work buffers
    std::vector<float> linkPerSample;
    juce::AudioBuffer<float> dryBuffer;

    // Random drift (stage x channel)
    juce::Random driftRandom { (juce::int64) 0xfeedc0de };
    int driftCountdown[2] {};
    int driftInterval[2] {};
    float driftSmoothing = 0.999f;
    float driftGains[5][2] { { 1.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 1.0f } };
    float driftTargets[5][2] { { 1.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 1.0f } };

    // Safe limiter
    std::vector<float> limiterGains;
    float limiterLinkedGain = 1.0f;
    float limiterReleaseCoeff = 0.0f;

    // Analog stage
    juce::uint32 lfoPhases[2] { 0xa5a51234u, 0x5a5a9876u };

    SampleBlock sampleBlock {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorEngine)
};

} // namespace tarno
