// The engine's sample loop, over blocks of up to 64 samples: the input stage (drift, input gain,
// input transformer, sidechain filters) over the block, then the detector, envelopes, gain
// computer and Detail sample by sample, then the colour stage over the block.

#include "processor/dsp/ColourStage.h"
#include "processor/dsp/VintageEnvelopeLanes.h"

#include <optional>

namespace tarno
{
namespace
{
    /** The modern hard knee as a linear gain: the soft-knee curve with no knee. */
    inline float hardKneeGain (float levelDb, float thresholdDb, float ratio) noexcept
    {
        return softKneeGain (levelDb, thresholdDb, ratio, 0.0f);
    }

    /** hardKneeGain on all four lanes of a pair, with the same arithmetic per lane. */
    inline SamplePair hardKneeGainOfFourLanes (SamplePair levelDb, float thresholdDb, float ratio) noexcept
    {
        const auto changeDb = (levelDb - thresholdDb) / ratio + thresholdDb - levelDb;
        return SamplePair::selectAbove (levelDb, thresholdDb, decibelsToGain (changeDb, [] (SamplePair x) { return fastExpOfFourLanes (x); }),
                                        SamplePair::broadcast (1.0f));
    }

    /** Gain in dB for the vintage gain smoother: 20 log10 of the gain limited to 1e-12..1, at
        least -100 dB. */
    inline float vintageTargetDb (float gain) noexcept
    {
        if (gain >= 1.0f)
            return 0.0f;   // log10 (1) is exactly 0

        return juce::jmax (-100.0f, gainToDecibelsUnfloored (juce::jmax (gain, 1.0e-12f)));
    }

    /** vintageTargetDb of the gain that a gain change of db dB gives, taken from the dB value:
        limited to -100..0 dB. Going to linear gain and back would only add the rounding of exp
        and log (at most 1e-6 dB plus 2e-7 of the value), and those two would sit in the vintage
        feedback loop, whose latency sets the pace of the whole detector. */
    inline float vintageTargetDbOfChange (float db) noexcept
    {
        return juce::jlimit (-100.0f, 0.0f, db);
    }

    /** One step of the vintage gain smoother: 0.15 ms toward more reduction, 2.5 ms back. */
    inline float smoothVintageGainDb (float currentDb, float targetDb, float gainFast, float gainSlow) noexcept
    {
        return targetDb + (currentDb - targetDb) * (currentDb > targetDb ? gainFast : gainSlow);
    }

} // namespace

float CompressorEngine::slewGainDb (int channel, float targetDb) noexcept
{
    const auto y = juce::jlimit (0.0f, 12.0f, targetDb);
    auto& s = detailBoostState[channel];
    const auto step = juce::jlimit (-detailFallLimitDb, detailRiseLimitDb,
                                    (y + (s - y) * (y > s ? detailRiseCoeff : detailFallCoeff)) - s);
    s = juce::jlimit (0.0f, 12.0f, s + step);
    return s;
}

SamplePair CompressorEngine::slewGainDb (SamplePair targetDb) noexcept
{
    // Both channels at once, each lane as the float version does it.
    const auto y = limit (0.0f, 12.0f, targetDb);
    const auto s = SamplePair::of (detailBoostState[0], detailBoostState[1]);
    // y - s > 0 exactly when y > s
    const auto coeff = SamplePair::selectAbove (y - s, 0.0f, SamplePair::broadcast (detailRiseCoeff), SamplePair::broadcast (detailFallCoeff));
    const auto step = limit (-detailFallLimitDb, detailRiseLimitDb, (y + (s - y) * coeff) - s);
    const auto next = limit (0.0f, 12.0f, s + step);
    detailBoostState[0] = next.left();
    detailBoostState[1] = next.right();
    return next;
}

template <bool stereo>
void CompressorEngine::runSampleLoop (Chunk& chunk, float* const* channels) noexcept
{
    using Frame = std::conditional_t<stereo, SamplePair, float>;
    const auto n = chunk.numSamples;

    ColourStageContext<Frame> colour (*this, allActive, chunk.allInputFactor, chunk.driveCurve, chunk.allMakeup);

    if (! stereo && linkedScMirrorsChannel)
    {
        linkedScHpf = channelScHpf;
        linkedScLpf = channelScLpf;
        linkedScMirrorsChannel = false;
    }

    for (int blockStart = 0; blockStart < n; blockStart += sampleBlockSize)
    {
        const auto blockLength = juce::jmin (sampleBlockSize, n - blockStart);

        runInputStage<Frame> (chunk, channels, blockStart, blockLength);
        runDetector<stereo> (chunk, blockStart, blockLength);
        colour.colourStage (sampleBlock, blockLength, channels, blockStart);
    }
}

template <typename Frame>
void CompressorEngine::runInputStage (Chunk& chunk, const float* const* channels, int start, int numSamples) noexcept
{
    constexpr auto stereo = std::is_same_v<Frame, SamplePair>;
    const auto vintage = chunk.envelope.vintage;
    auto& block = sampleBlock;

    // A sidechain filter faded out for the whole chunk adds 0 times its output, which leaves
    // the signal as it is but for the sign of a zero, and the detector reads only magnitudes:
    // so it does not run. When it fades back in it starts from the state it was left in.
    const auto hpfRuns = chunk.scHpf.moving || chunk.scHpf.value > 0.0f;
    const auto lpfRuns = chunk.scLpf.moving || chunk.scLpf.value > 0.0f;

    // The per-sample values and the drift have no feedback, so they go to the block first,
    // each in a loop of its own.
    fillInputStageValues (chunk, numSamples, hpfRuns || lpfRuns);
    advanceDrift<Frame> (numSamples);

    // 1. Input gain, and the input transformer's filters where it is faded in
    auto trafoLowShelf = inTrafoLowShelf;
    auto trafoHighShelf = inTrafoHighShelf;
    auto anyTrafo = false;

    for (int j = 0; j < numSamples; ++j)
    {
        const auto i = start + j;
        Frame input;
        if constexpr (stereo)
            input = SamplePair::of (channels[0][i], channels[1][i]);
        else
            input = channels[0][i];

        const auto x = block.inGain[j] * input * loadFrame<Frame> (block.drift[0][j]);
        storeFrame (block.input[j], x);

        if (block.inTrafo[j] > 0.000001f)
        {
            const auto y = vintage ? x : x * loadFrame<Frame> (block.drift[2][j]);
            storeFrame (block.inputTrafo[j], trafoHighShelf.process (trafoLowShelf.process (y)));
            anyTrafo = true;
        }
    }

    inTrafoLowShelf = trafoLowShelf;
    inTrafoHighShelf = trafoHighShelf;

    // 2. The transformer's shaper, mixed in by its fade. It has no state, so in stereo it runs
    // two frames at a time where SSE holds them in one register; a frame whose fade is off
    // keeps its input.
    if (anyTrafo)
    {
        const auto shaped = [&] (auto x, auto y, auto drift, auto fade)
        {
            const auto shaper = vintage ? driveShaper (y, drift) : driveShaper (y, 1.0f);
            return (1.0f - fade) * x + fade * shaper;
        };

        int j = 0;

#if TARNO_SAMPLE_PAIR_SSE2
        if constexpr (stereo)
        {
            for (; j + 1 < numSamples; j += 2)
            {
                const auto fade = SamplePair::perFrame (block.inTrafo[j], block.inTrafo[j + 1]);
                const auto x = SamplePair::loadTwoFrames (block.input[j]);
                const auto y = shaped (x, SamplePair::loadTwoFrames (block.inputTrafo[j]), SamplePair::loadTwoFrames (block.drift[2][j]), fade);
                SamplePair::selectAbove (fade, 0.000001f, y, x).storeTwoFrames (block.input[j]);
            }
        }
#endif

        for (; j < numSamples; ++j)
        {
            const auto fade = block.inTrafo[j];

            if (fade > 0.000001f)
                storeFrame (block.input[j], shaped (loadFrame<Frame> (block.input[j]), loadFrame<Frame> (block.inputTrafo[j]),
                                                    loadFrame<Frame> (block.drift[2][j]), fade));
        }
    }

    // 3. Sidechain filters, faded in and out by their switches
    runSidechainFilters<Frame> (numSamples, hpfRuns, lpfRuns);
}

void CompressorEngine::fillInputStageValues (Chunk& chunk, int numSamples, bool sidechainFiltersRun) noexcept
{
    auto& block = sampleBlock;

    chunk.inGain.fill (block.inGain, numSamples);
    chunk.inTrafo.fill (block.inTrafo, numSamples);
    chunk.drive.fill (block.drive, numSamples);
    chunk.vintage.fill (block.vintage, numSamples);
    chunk.outGain.fill (block.outGain, numSamples);
    chunk.outTrafo.fill (block.outTrafo, numSamples);

    // Sidechain filters that do not run rest with their fades at 0: their smoothers do not move.
    if (sidechainFiltersRun)
    {
        chunk.scHpf.fill (block.scHpf, numSamples);
        chunk.scLpf.fill (block.scLpf, numSamples);
    }

    block.anyVintage = false;
    block.anyDrive = false;

    for (int j = 0; j < numSamples; ++j)
    {
        block.anyVintage = block.anyVintage || block.vintage[j] > 0.000001f;
        block.anyDrive = block.anyDrive || block.drive[j] > 0.0f;
    }

    if (chunk.drive.moving)
        for (int j = 0; j < numSamples; ++j)
            block.driveComp[j] = decibelsToGain (-4.0f * block.drive[j]);
    else
        std::fill (block.driveComp, block.driveComp + numSamples, chunk.driveComp);

    if (chunk.vintage.moving)
        for (int j = 0; j < numSamples; ++j)
            block.vintageComp[j] = decibelsToGain (-5.0f * block.vintage[j]);
    else
        std::fill (block.vintageComp, block.vintageComp + numSamples, chunk.vintageComp);
}

template <typename Frame>
void CompressorEngine::advanceDrift (int numSamples) noexcept
{
    auto& block = sampleBlock;
    const auto smoothing = driftSmoothing;
    const auto smoothingRest = 1.0f - driftSmoothing;

#if TARNO_SAMPLE_PAIR_SSE2
    if constexpr (std::is_same_v<Frame, SamplePair>)
    {
        // The ten gains (five stages, two channels) in three registers: stages 0 and 1, 2 and
        // 3, and 4; each lane does the scalar update.
        const auto load = [] (const auto& gains, int stage)
        {
            return SamplePair::twoFrames (SamplePair::load (gains[stage]), SamplePair::load (gains[juce::jmin (stage + 1, 4)]));
        };

        SamplePair drift[3] { load (driftGains, 0), load (driftGains, 2), load (driftGains, 4) };
        const SamplePair target[3] { load (driftTargets, 0), load (driftTargets, 2), load (driftTargets, 4) };

        for (int j = 0; j < numSamples; ++j)
        {
            for (int k = 0; k < 3; ++k)
                drift[k] = smoothing * drift[k] + smoothingRest * target[k];

            drift[0].store (block.drift[0][j]);
            drift[0].secondFrame().store (block.drift[1][j]);
            drift[1].store (block.drift[2][j]);
            drift[1].secondFrame().store (block.drift[3][j]);
            drift[2].store (block.drift[4][j]);
        }

        for (int k = 0; k < 3; ++k)
        {
            drift[k].store (driftGains[2 * k]);

            if (k < 2)
                drift[k].secondFrame().store (driftGains[2 * k + 1]);
        }

        return;
    }
#endif

    Frame drift[5], target[5];
    for (int stage = 0; stage < 5; ++stage)
    {
        drift[stage] = loadFrame<Frame> (driftGains[stage]);
        target[stage] = loadFrame<Frame> (driftTargets[stage]);
    }

    for (int j = 0; j < numSamples; ++j)
    {
        for (int stage = 0; stage < 5; ++stage)
        {
            drift[stage] = smoothing * drift[stage] + smoothingRest * target[stage];
            storeFrame (block.drift[stage][j], drift[stage]);
        }
    }

    for (int stage = 0; stage < 5; ++stage)
        storeFrame (driftGains[stage], drift[stage]);
}

template <typename Frame>
void CompressorEngine::runSidechainFilters (int numSamples, bool hpfRuns, bool lpfRuns) noexcept
{
    auto& block = sampleBlock;
    const auto linkedRunsAlone = std::is_same_v<Frame, SamplePair> && ! linkedScMirrorsChannel;

    if (! hpfRuns && ! lpfRuns)
    {
        std::copy (&block.input[0][0], &block.input[0][0] + 2 * numSamples, &block.channelSide[0][0]);

        if (linkedRunsAlone)
            std::copy (&block.input[0][0], &block.input[0][0] + 2 * numSamples, &block.linkedSide[0][0]);

        return;
    }

    auto channelHpf = channelScHpf;
    auto channelLpf = channelScLpf;
    auto linkedHpf = linkedScHpf;
    auto linkedLpf = linkedScLpf;

    for (int j = 0; j < numSamples; ++j)
    {
        const auto x = loadFrame<Frame> (block.input[j]);
        const auto hpfAmount = block.scHpf[j];
        const auto lpfAmount = block.scLpf[j];

        auto b = hpfRuns ? hpfAmount * channelHpf.process (x) + (1.0f - hpfAmount) * x : x;
        b = lpfRuns ? lpfAmount * channelLpf.process (b) + (1.0f - lpfAmount) * b : b;
        storeFrame (block.channelSide[j], b);

        if (linkedRunsAlone)
        {
            auto a = hpfRuns ? hpfAmount * linkedHpf.process (x) + (1.0f - hpfAmount) * x : x;
            a = lpfRuns ? lpfAmount * linkedLpf.process (a) + (1.0f - lpfAmount) * a : a;
            storeFrame (block.linkedSide[j], a);
        }
    }

    channelScHpf = channelHpf;
    channelScLpf = channelLpf;
    linkedScHpf = linkedHpf;
    linkedScLpf = linkedLpf;
}

template <bool stereo>
forcedinline void CompressorEngine::finishSampleGains (Chunk& chunk, int j, float link, float detail, const float (&gains)[2],
                                          float linkedDb, const float (&levelDb)[2]) noexcept
{
    constexpr int numChannels = stereo ? 2 : 1;
    auto& block = sampleBlock;
    const auto thr = chunk.thresholdDb;

    for (int c = 0; c < numChannels; ++c)
    {
        const auto g = gains[c] * block.drift[4][j][c];
        feedbackGains[c] = g;
        chunk.minGain[c] = juce::jmin (chunk.minGain[c], g);
        block.signal[j][c] = g * block.input[j][c];
    }

    // Detail lifts material below the threshold. At rest at 0 dB with no boost left, every
    // boost stays exactly 0 and every gain exactly 1.
    if (chunk.detailIdle)
    {
        block.detailGain[j][0] = block.detailGain[j][1] = 1.0f;
        return;
    }

    if constexpr (stereo)
    {
        const auto bk = link > 0.0f ? detailBoostDb (linkedDb, thr, detail) : 0.0f;

        if (link >= 0.999f)
        {
            const auto b0 = link < 1.0f ? detailBoostDb (levelDb[0], thr, detail) : 0.0f;
            const auto boost0 = slewGainDb (0, (1.0f - link) * b0 + link * bk);

            // The right channel's Detail follows the left one.
            detailBoostState[1] = detailBoostState[0];
            block.detailGain[j][0] = block.detailGain[j][1] = decibelsToGain (boost0);
        }
        else
        {
            const auto b = detailBoostDb (SamplePair::of (levelDb[0], levelDb[1]), thr, detail);
            const auto boost = slewGainDb ((1.0f - link) * b + link * bk);
            decibelsToGain (boost).store (block.detailGain[j]);
        }
    }
    else
    {
        block.detailGain[j][0] = decibelsToGain (slewGainDb (0, detailBoostDb (levelDb[0], thr, detail)));
    }
}

template <bool stereo>
void CompressorEngine::runDetector (Chunk& chunk, int start, int numSamples) noexcept
{
    if (! chunk.envelope.vintage)
    {
        runModernDetector<stereo> (chunk, start, numSamples);
        return;
    }

    // Vintage mode, sample by sample: the previous gain feeds back into the detector.
    const auto& env = chunk.envelope;
    const auto thr = chunk.thresholdDb;
    const auto ratio = chunk.ratio;
    const auto gainFast = vintageGainFast;
    const auto gainSlow = vintageGainSlow;
    const auto shapeMoving = env.shapeMoving;
    const auto mirrored = linkedScMirrorsChannel;
    auto& block = sampleBlock;

    EnvelopeState linkedState { linkedEnvelope, linkedHoldSamples, linkedReleaseActive, chunk.linkedStart, chunk.linkedMemo };
    EnvelopeState channelState[2] {
        { channelEnvelopes[0], channelHoldSamples[0], channelReleaseActive[0], chunk.channelStart[0], chunk.channelMemo[0] },
        { channelEnvelopes[1], channelHoldSamples[1], channelReleaseActive[1], chunk.channelStart[1], chunk.channelMemo[1] }
    };

    ShapeMorph movingShape;
    VintageReleaseLaw movingLinkedLaw, movingChannelLaw;

#if TARNO_SAMPLE_PAIR_SSE2
    // Built only where the lanes run: it works out the channel envelopes' release coefficients.
    std::optional<VintageEnvelopeLanes> lanes;

    if (stereo && VintageEnvelopeLanes::canRun (env, chunk.shape, chunk.linkedLaw, chunk.channelLaw))
        lanes.emplace (linkedState, channelState[0], channelState[1], chunk.linkedLaw, chunk.channelLaw, env);

    const auto packed = lanes.has_value();
#endif

    for (int j = 0; j < numSamples; ++j)
    {
        const auto i = start + j;
        const auto link = stereo ? (chunk.linkMoving ? linkPerSample[(size_t) i] : chunk.linkValue) : 1.0f;
        const auto detail = chunk.detail.next();

        const ShapeMorph* shape = &chunk.shape;
        const VintageReleaseLaw* linkedLaw = &chunk.linkedLaw;
        const VintageReleaseLaw* channelLaw = &chunk.channelLaw;

        if (shapeMoving)
        {
            movingShape = shapeMorph (shapeSmoother.getNextValue());
            shape = &movingShape;
            movingLinkedLaw = vintageReleaseLaw (movingShape, true, true, env);
            movingChannelLaw = vintageReleaseLaw (movingShape, false, ! stereo, env);
            linkedLaw = &movingLinkedLaw;
            channelLaw = &movingChannelLaw;
        }

        const auto knee = 15.0f * std::abs (shape->bipolar) + 3.0f;
        float g[2];
        float levelDb[2] { -100.0f, -100.0f };
        float linkedDb = -100.0f;

        if constexpr (stereo)
        {
            const auto* b = block.channelSide[j];
            const auto* a = mirrored ? b : block.linkedSide[j];

            float u[2], d[2];
            for (int c = 0; c < 2; ++c)
            {
                u[c] = 0.3f * std::abs (feedbackGains[c] * a[c]) + 0.7f * std::abs (a[c]);
                d[c] = juce::jmax (0.3f * std::abs (feedbackGains[c] * b[c]) + 0.7f * std::abs (b[c]), 1.0e-12f);
            }
            const auto linkedInput = juce::jmax (0.85f * juce::jmax (u[0], u[1]) + 0.075f * (u[0] + u[1]), 1.0e-12f);

            auto linkedLevel = 0.0f;
            SamplePair channelLevels;

#if TARNO_SAMPLE_PAIR_SSE2
            if (packed)
            {
                const auto e = lanes->advance (linkedInput, d[0], d[1]);
                linkedLevel = _mm_cvtss_f32 (e);
                channelLevels = { _mm_shuffle_ps (e, e, _MM_SHUFFLE (3, 3, 2, 1)) };
            }
            else
#endif
            {
                advanceEnvelope (EnvelopeRole::linked, linkedState, linkedInput, *shape, *linkedLaw, env);
                advanceEnvelope (EnvelopeRole::stereoChannel, channelState[0], d[0], *shape, *channelLaw, env);
                advanceEnvelope (EnvelopeRole::stereoChannel, channelState[1], d[1], *shape, *channelLaw, env);
                linkedLevel = linkedEnvelope;
                channelLevels = SamplePair::of (channelEnvelopes[0], channelEnvelopes[1]);
            }

            // A link of exactly 1 or 0 weighs the other path's terms by 0, which leaves the
            // sums unchanged, so those levels and gains are not computed.
            const auto usesLinked = link > 0.0f;
            const auto usesChannels = link < 1.0f;
            linkedDb = usesLinked ? levelToDb (linkedLevel) : -100.0f;
            const auto levels = usesChannels ? levelToDb (channelLevels) : SamplePair::broadcast (-100.0f);
            levelDb[0] = levels.left();
            levelDb[1] = levels.right();

            if (link >= 0.999999f)
            {
                const auto t = vintageTargetDbOfChange (softKneeGainDb (linkedDb, thr, ratio, knee));
                const auto m = smoothVintageGainDb ((vintageGainDb[0] + vintageGainDb[1]) * 0.5f, t, gainFast, gainSlow);
                vintageGainDb[0] = vintageGainDb[1] = m;
                g[0] = g[1] = decibelsToGain (m);
            }
            else if (! usesLinked)
            {
                // Dual mono: each channel's gain is its own target, both channels at once.
                const auto t = limit (-100.0f, 0.0f, softKneeGainDb (levels, thr, ratio, knee));
                const auto current = SamplePair::of (vintageGainDb[0], vintageGainDb[1]);
                const auto coeff = SamplePair::selectAbove (current - t, 0.0f, SamplePair::broadcast (gainFast), SamplePair::broadcast (gainSlow));
                const auto m = t + (current - t) * coeff;   // smoothVintageGainDb on each lane
                vintageGainDb[0] = m.left();
                vintageGainDb[1] = m.right();

                const auto gains = decibelsToGain (m);
                g[0] = gains.left();
                g[1] = gains.right();
            }
            else
            {
                // Between linked and dual mono the two gains mix in linear terms.
                const auto linkedGain = usesLinked ? softKneeGain (linkedDb, thr, ratio, knee) : 1.0f;

                for (int c = 0; c < 2; ++c)
                {
                    const auto t = usesLinked ? vintageTargetDb (softKneeGain (levelDb[c], thr, ratio, knee) * (1.0f - link) + linkedGain * link)
                                              : vintageTargetDbOfChange (softKneeGainDb (levelDb[c], thr, ratio, knee));
                    vintageGainDb[c] = smoothVintageGainDb (vintageGainDb[c], t, gainFast, gainSlow);
                }

                const auto gains = decibelsToGain (SamplePair::of (vintageGainDb[0], vintageGainDb[1]));
                g[0] = gains.left();
                g[1] = gains.right();
            }
        }
        else
        {
            const auto b = block.channelSide[j][0];
            const auto d = juce::jmax (0.3f * std::abs (feedbackGains[0] * b) + 0.7f * std::abs (b), 1.0e-12f);

            advanceEnvelope (EnvelopeRole::monoChannel, channelState[0], d, *shape, *channelLaw, env);
            levelDb[0] = levelToDb (channelEnvelopes[0]);

            const auto t = vintageTargetDbOfChange (softKneeGainDb (levelDb[0], thr, ratio, knee));
            vintageGainDb[0] = smoothVintageGainDb (vintageGainDb[0], t, gainFast, gainSlow);
            g[0] = decibelsToGain (vintageGainDb[0]);
        }

        finishSampleGains<stereo> (chunk, j, link, detail, g, linkedDb, levelDb);
    }

#if TARNO_SAMPLE_PAIR_SSE2
    if (packed)
        lanes->store();
#endif
}

template <bool stereo>
void CompressorEngine::runModernDetector (Chunk& chunk, int start, int numSamples) noexcept
{
    // Without the vintage feedback the envelopes do not depend on the gains, so they run over
    // the block first, and the levels and gains, which need a log and an exp each, then go two
    // samples at a time. Every value is computed as the sample-by-sample order would.
    advanceModernEnvelopes<stereo> (chunk, numSamples);

    const auto thr = chunk.thresholdDb;
    const auto ratio = chunk.ratio;
    auto& block = sampleBlock;

    const auto linkAt = [&] (int i) { return stereo ? (chunk.linkMoving ? linkPerSample[(size_t) i] : chunk.linkValue) : 1.0f; };
    auto usesLinked = false, usesChannels = ! stereo;

    if constexpr (stereo)
    {
        if (! chunk.linkMoving)
        {
            usesLinked = chunk.linkValue > 0.0f;
            usesChannels = chunk.linkValue < 1.0f;
        }

        for (int j = 0; chunk.linkMoving && j < numSamples && ! (usesLinked && usesChannels); ++j)
        {
            usesLinked = usesLinked || linkAt (start + j) > 0.0f;
            usesChannels = usesChannels || linkAt (start + j) < 1.0f;
        }
    }

    // With Detail at rest the levels in dB are read only for the gains, and a level more than
    // 0.0087 dB below the threshold (far more than the rounding of the log) gives a gain of
    // exactly 1 without them.
    const auto surelyBelowThreshold = chunk.detailIdle ? 0.999f * chunk.envelope.thresholdGain : 0.0f;

    // Levels in dB and hard-knee gains, in place of the envelopes, four samples at a time
    // (the block arrays hold a multiple of four, so a last group may run past numSamples into
    // values that nothing reads).
    const auto toGains = [&] (float* levels, float* gains)
    {
#if TARNO_SAMPLE_PAIR_SSE2
        for (int j = 0; j < numSamples; j += 4)
        {
            const auto level = SamplePair::loadTwoFrames (levels + j);

            if (SamplePair::allBelow (level, surelyBelowThreshold))
            {
                SamplePair::broadcast (1.0f).storeTwoFrames (gains + j);
                continue;
            }

            const auto db = levelToDbOfFourLanes (level);
            db.storeTwoFrames (levels + j);
            hardKneeGainOfFourLanes (db, thr, ratio).storeTwoFrames (gains + j);
        }
#else
        for (int j = 0; j < numSamples; ++j)
        {
            levels[j] = levelToDb (levels[j]);
            gains[j] = hardKneeGain (levels[j], thr, ratio);
        }
#endif
    };

    if (usesLinked)
        toGains (block.linkedLevel, block.linkedGain);

    if (usesChannels)
        for (int c = 0; c < (stereo ? 2 : 1); ++c)
            toGains (block.channelLevel[c], block.channelGain[c]);

    auto j = 0;

    if (chunk.detailIdle && ! chunk.linkMoving)
        j = applyStaticLinkGains<stereo> (chunk, numSamples);

    for (; j < numSamples; ++j)
    {
        const auto i = start + j;
        const auto link = linkAt (i);
        const auto detail = chunk.detail.next();
        float g[2];
        float levelDb[2] { block.channelLevel[0][j], stereo ? block.channelLevel[1][j] : -100.0f };
        const auto linkedDb = block.linkedLevel[j];

        if (! stereo)
        {
            g[0] = block.channelGain[0][j];
        }
        else if (! (link < 1.0f))
        {
            g[0] = g[1] = block.linkedGain[j];
        }
        else
        {
            for (int c = 0; c < 2; ++c)
            {
                g[c] = block.channelGain[c][j];

                if (link > 0.0f)
                    g[c] = (1.0f - link) * g[c] + link * block.linkedGain[j];
            }
        }

        finishSampleGains<stereo> (chunk, j, link, detail, g, linkedDb, levelDb);
    }
}

template <bool stereo>
int CompressorEngine::applyStaticLinkGains (Chunk& chunk, int numSamples) noexcept
{
    // finishSampleGains for Detail at rest and a link that does not move, without the
    // per-sample branches: in stereo two frames at a time, every lane with the same arithmetic.
    // Returns how many samples it did; the rest go the usual way.
    auto j = 0;

#if TARNO_SAMPLE_PAIR_SSE2
    if constexpr (stereo)
    {
        auto& block = sampleBlock;
        const auto link = chunk.linkValue;
        const auto chunkMin = SamplePair::of (chunk.minGain[0], chunk.minGain[1]);
        auto minGain = SamplePair::twoFrames (chunkMin, chunkMin);
        auto g = SamplePair::of (feedbackGains[0], feedbackGains[1]);

        for (; j + 1 < numSamples; j += 2)
        {
            const auto linked = SamplePair::perFrame (block.linkedGain[j], block.linkedGain[j + 1]);
            const auto channel = SamplePair::interleave (block.channelGain[0] + j, block.channelGain[1] + j);
            const auto gains = ! (link < 1.0f) ? linked : (link > 0.0f ? (1.0f - link) * channel + link * linked : channel);

            g = gains * SamplePair::loadTwoFrames (block.drift[4][j]);
            (g * SamplePair::loadTwoFrames (block.input[j])).storeTwoFrames (block.signal[j]);
            minGain = lowerOf (minGain, g);
            SamplePair::broadcast (1.0f).storeTwoFrames (block.detailGain[j]);
        }

        if (j > 0)
        {
            minGain = lowerOf (minGain, minGain.secondFrame());
            chunk.minGain[0] = minGain.left();
            chunk.minGain[1] = minGain.right();
            feedbackGains[0] = g.secondFrame().left();
            feedbackGains[1] = g.secondFrame().right();
        }
    }
#else
    juce::ignoreUnused (chunk, numSamples);
#endif

    return j;
}

template <bool stereo>
void CompressorEngine::advanceModernEnvelopes (Chunk& chunk, int numSamples) noexcept
{
    const auto& env = chunk.envelope;
    const auto mirrored = linkedScMirrorsChannel;
    auto& block = sampleBlock;

    // With the release shape resting in its centre, no speed-up below the threshold and no
    // hold pending, every envelope of the chunk is a one-pole whose coefficient is the attack
    // or the release one: the same arithmetic as the laws below, without their branches.
    const auto plainLaws = ! env.shapeMoving && chunk.shape.isCentre && juce::exactlyEqual (env.linkedReach, 0.0f)
                        && linkedHoldSamples == 0;

#if TARNO_SAMPLE_PAIR_SSE2
    if (stereo && plainLaws)
    {
        // Lanes: the linked envelope, channel 0, channel 1 (lane 3 idle)
        auto e = _mm_setr_ps (linkedEnvelope, channelEnvelopes[0], channelEnvelopes[1], 0.0f);
        const auto attack = _mm_set1_ps (env.attackCoeff);
        const auto release = _mm_set1_ps (env.releaseCoeff);
        const auto signBit = _mm_set1_ps (-0.0f);
        auto attacked = _mm_setzero_ps();
        auto rising = _mm_setzero_ps();

        for (int j = 0; j < numSamples; ++j)
        {
            const auto* b = block.channelSide[j];
            const auto* a = mirrored ? b : block.linkedSide[j];
            const auto d = _mm_andnot_ps (signBit, _mm_setr_ps (juce::jmax (std::abs (a[0]), std::abs (a[1])), b[0], b[1], 0.0f));
            rising = _mm_cmpgt_ps (d, e);
            attacked = _mm_or_ps (attacked, rising);
            const auto coefficient = selectLanes (rising, attack, release);
            e = _mm_add_ps (d, _mm_mul_ps (_mm_sub_ps (e, d), coefficient));

            alignas (16) float lanes[4];
            _mm_store_ps (lanes, e);
            block.linkedLevel[j] = lanes[0];
            block.channelLevel[0][j] = lanes[1];
            block.channelLevel[1][j] = lanes[2];
        }

        if (numSamples > 0)
        {
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, e);
            linkedEnvelope = lanes[0];
            channelEnvelopes[0] = lanes[1];
            channelEnvelopes[1] = lanes[2];

            const auto risingMask = _mm_movemask_ps (rising);
            const auto attackedMask = _mm_movemask_ps (attacked);
            linkedReleaseActive = (risingMask & 1) == 0;

            for (int c = 0; c < 2; ++c)
            {
                channelReleaseActive[c] = (risingMask & (2 << c)) == 0;

                if ((attackedMask & (2 << c)) != 0)
                    channelHoldSamples[c] = 0;
            }
        }

        return;
    }
#endif

    EnvelopeState linkedState { linkedEnvelope, linkedHoldSamples, linkedReleaseActive, chunk.linkedStart, chunk.linkedMemo };
    EnvelopeState channelState[2] {
        { channelEnvelopes[0], channelHoldSamples[0], channelReleaseActive[0], chunk.channelStart[0], chunk.channelMemo[0] },
        { channelEnvelopes[1], channelHoldSamples[1], channelReleaseActive[1], chunk.channelStart[1], chunk.channelMemo[1] }
    };

    ShapeMorph movingShape;

    for (int j = 0; j < numSamples; ++j)
    {
        const ShapeMorph* shape = &chunk.shape;

        if (env.shapeMoving)
        {
            movingShape = shapeMorph (shapeSmoother.getNextValue());
            shape = &movingShape;
        }

        const auto* b = block.channelSide[j];

        if constexpr (stereo)
        {
            const auto* a = mirrored ? b : block.linkedSide[j];
            const auto linkedInput = juce::jmax (std::abs (a[0]), std::abs (a[1]));
            advanceEnvelope (EnvelopeRole::linked, linkedState, linkedInput, *shape, chunk.linkedLaw, env);
            advanceEnvelope (EnvelopeRole::stereoChannel, channelState[0], std::abs (b[0]), *shape, chunk.channelLaw, env);
            advanceEnvelope (EnvelopeRole::stereoChannel, channelState[1], std::abs (b[1]), *shape, chunk.channelLaw, env);
            block.linkedLevel[j] = linkedEnvelope;
            block.channelLevel[1][j] = channelEnvelopes[1];
        }
        else
        {
            advanceEnvelope (EnvelopeRole::monoChannel, channelState[0], std::abs (b[0]), *shape, chunk.channelLaw, env);
            block.linkedLevel[j] = -100.0f;
        }

        block.channelLevel[0][j] = channelEnvelopes[0];
    }
}

template void CompressorEngine::runSampleLoop<true> (Chunk&, float* const*) noexcept;
template void CompressorEngine::runSampleLoop<false> (Chunk&, float* const*) noexcept;

} // namespace tarno
