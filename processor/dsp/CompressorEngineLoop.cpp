// The engine's sample loop, over blocks of up to 64 samples: the input stage (drift, input gain,
// input transformer, sidechain filters) over the block, then the detector, envelopes, gain
// computer and Detail sample by sample, then the colour stage over the block.

#include "processor/dsp/ColourStage.h"

namespace tarno
{
namespace
{
    /** The modern hard knee as a linear gain: the soft-knee curve with no knee. */
    inline float hardKneeGain (float levelDb, float thresholdDb, float ratio) noexcept
    {
        return softKneeGain (levelDb, thresholdDb, ratio, 0.0f);
    }

    /** hardKneeGain on both channels of a pair. */
    inline SamplePair hardKneeGain (SamplePair levelDb, float thresholdDb, float ratio) noexcept
    {
        return SamplePair::selectAbove (levelDb, thresholdDb, decibelsToGain ((levelDb - thresholdDb) / ratio + thresholdDb - levelDb),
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
    const auto smoothing = driftSmoothing;
    const auto smoothingRest = 1.0f - driftSmoothing;
    const auto linkedRunsAlone = stereo && ! linkedScMirrorsChannel;
    auto& block = sampleBlock;

    Frame drift[5], driftTarget[5];
    for (int stage = 0; stage < 5; ++stage)
    {
        drift[stage] = loadFrame<Frame> (driftGains[stage]);
        driftTarget[stage] = loadFrame<Frame> (driftTargets[stage]);
    }

    auto trafoLowShelf = inTrafoLowShelf;
    auto trafoHighShelf = inTrafoHighShelf;
    auto channelHpf = channelScHpf;
    auto channelLpf = channelScLpf;
    auto linkedHpf = linkedScHpf;
    auto linkedLpf = linkedScLpf;

    block.anyVintage = false;
    block.anyDrive = false;

    for (int j = 0; j < numSamples; ++j)
    {
        const auto i = start + j;

        // 1. Random drift toward its targets
        for (int stage = 0; stage < 5; ++stage)
            drift[stage] = smoothing * drift[stage] + smoothingRest * driftTarget[stage];

        // 2. This sample's smoothed values; the colour stage's go to the block.
        const auto hpfAmount = chunk.scHpf.next();
        const auto lpfAmount = chunk.scLpf.next();
        const auto inGain = chunk.inGain.next();
        const auto inTrafo = chunk.inTrafo.next();
        const auto drive = chunk.drive.next();
        const auto vintageAmount = chunk.vintage.next();

        block.drive[j] = drive;
        block.driveComp[j] = chunk.drive.moving ? decibelsToGain (-4.0f * drive) : chunk.driveComp;
        block.vintage[j] = vintageAmount;
        block.vintageComp[j] = chunk.vintage.moving ? decibelsToGain (-5.0f * vintageAmount) : chunk.vintageComp;
        block.outGain[j] = chunk.outGain.next();
        block.outTrafo[j] = chunk.outTrafo.next();
        block.anyVintage = block.anyVintage || vintageAmount > 0.000001f;
        block.anyDrive = block.anyDrive || drive > 0.0f;
        storeFrame (block.drift1[j], drift[1]);
        storeFrame (block.drift3[j], drift[3]);
        storeFrame (block.drift4[j], drift[4]);

        // 3. Input gain
        Frame input;
        if constexpr (stereo)
            input = SamplePair::of (channels[0][i], channels[1][i]);
        else
            input = channels[0][i];

        auto x = inGain * input * drift[0];

        // 4. Input transformer
        if (inTrafo > 0.000001f)
        {
            const auto y = vintage ? driveShaper (trafoHighShelf.process (trafoLowShelf.process (x)), drift[2])
                                   : driveShaper (trafoHighShelf.process (trafoLowShelf.process (x * drift[2])), 1.0f);
            x = (1.0f - inTrafo) * x + inTrafo * y;
        }

        storeFrame (block.input[j], x);

        // 5. Sidechain filters, faded in and out by their switches
        auto b = hpfAmount * channelHpf.process (x) + (1.0f - hpfAmount) * x;
        b = lpfAmount * channelLpf.process (b) + (1.0f - lpfAmount) * b;
        storeFrame (block.channelSide[j], b);

        if (linkedRunsAlone)
        {
            auto a = hpfAmount * linkedHpf.process (x) + (1.0f - hpfAmount) * x;
            a = lpfAmount * linkedLpf.process (a) + (1.0f - lpfAmount) * a;
            storeFrame (block.linkedSide[j], a);
        }
    }

    for (int stage = 0; stage < 5; ++stage)
        storeFrame (driftGains[stage], drift[stage]);

    inTrafoLowShelf = trafoLowShelf;
    inTrafoHighShelf = trafoHighShelf;
    channelScHpf = channelHpf;
    channelScLpf = channelLpf;
    linkedScHpf = linkedHpf;
    linkedScLpf = linkedLpf;
}

template <bool stereo>
void CompressorEngine::runDetector (Chunk& chunk, int start, int numSamples) noexcept
{
    constexpr int numChannels = stereo ? 2 : 1;
    const auto& env = chunk.envelope;
    const auto vintage = env.vintage;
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

            if (vintage)
            {
                movingLinkedLaw = vintageReleaseLaw (movingShape, true, true, env);
                movingChannelLaw = vintageReleaseLaw (movingShape, false, ! stereo, env);
                linkedLaw = &movingLinkedLaw;
                channelLaw = &movingChannelLaw;
            }
        }

        const auto* x = block.input[j];
        float g[2];
        float levelDb[2];
        float linkedDb = 0.0f;

        if constexpr (stereo)
        {
            const auto* b = block.channelSide[j];
            const auto* a = mirrored ? b : block.linkedSide[j];

            float linkedInput, d[2];
            if (vintage)
            {
                // The previous gain feeds back into the detector.
                float u[2];
                for (int c = 0; c < 2; ++c)
                {
                    u[c] = 0.3f * std::abs (feedbackGains[c] * a[c]) + 0.7f * std::abs (a[c]);
                    d[c] = juce::jmax (0.3f * std::abs (feedbackGains[c] * b[c]) + 0.7f * std::abs (b[c]), 1.0e-12f);
                }
                linkedInput = juce::jmax (0.85f * juce::jmax (u[0], u[1]) + 0.075f * (u[0] + u[1]), 1.0e-12f);
            }
            else
            {
                linkedInput = juce::jmax (std::abs (a[0]), std::abs (a[1]));
                d[0] = std::abs (b[0]);
                d[1] = std::abs (b[1]);
            }

            advanceEnvelope (EnvelopeRole::linked, linkedState, linkedInput, *shape, *linkedLaw, env);
            advanceEnvelope (EnvelopeRole::stereoChannel, channelState[0], d[0], *shape, *channelLaw, env);
            advanceEnvelope (EnvelopeRole::stereoChannel, channelState[1], d[1], *shape, *channelLaw, env);

            // A link of exactly 1 or 0 weighs the other path's terms by 0, which leaves the
            // sums unchanged, so those levels and gains are not computed.
            const auto usesLinked = link > 0.0f;
            const auto usesChannels = link < 1.0f;
            linkedDb = usesLinked ? levelToDb (linkedEnvelope) : -100.0f;
            const auto levels = usesChannels ? levelToDb (SamplePair::of (channelEnvelopes[0], channelEnvelopes[1]))
                                             : SamplePair::broadcast (-100.0f);
            levelDb[0] = levels.left();
            levelDb[1] = levels.right();

            if (vintage)
            {
                const auto knee = 15.0f * std::abs (shape->bipolar) + 3.0f;

                if (link >= 0.999999f)
                {
                    const auto t = vintageTargetDbOfChange (softKneeGainDb (linkedDb, thr, ratio, knee));
                    const auto m = smoothVintageGainDb ((vintageGainDb[0] + vintageGainDb[1]) * 0.5f, t, gainFast, gainSlow);
                    vintageGainDb[0] = vintageGainDb[1] = m;
                    g[0] = g[1] = decibelsToGain (m);
                }
                else
                {
                    // Between linked and dual mono the two gains mix in linear terms; in dual
                    // mono (a link of 0) the channel's gain is the whole target.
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
            else if (! usesChannels)
            {
                g[0] = g[1] = hardKneeGain (linkedDb, thr, ratio);
            }
            else
            {
                const auto gains = hardKneeGain (levels, thr, ratio);
                g[0] = gains.left();
                g[1] = gains.right();

                if (usesLinked)
                {
                    const auto linkedGain = hardKneeGain (linkedDb, thr, ratio);
                    for (int c = 0; c < 2; ++c)
                        g[c] = (1.0f - link) * g[c] + link * linkedGain;
                }
            }
        }
        else
        {
            const auto b = block.channelSide[j][0];
            const auto d = vintage ? juce::jmax (0.3f * std::abs (feedbackGains[0] * b) + 0.7f * std::abs (b), 1.0e-12f)
                                   : std::abs (b);

            advanceEnvelope (EnvelopeRole::monoChannel, channelState[0], d, *shape, *channelLaw, env);
            levelDb[0] = levelToDb (channelEnvelopes[0]);

            if (vintage)
            {
                const auto knee = 15.0f * std::abs (shape->bipolar) + 3.0f;
                const auto t = vintageTargetDbOfChange (softKneeGainDb (levelDb[0], thr, ratio, knee));
                vintageGainDb[0] = smoothVintageGainDb (vintageGainDb[0], t, gainFast, gainSlow);
                g[0] = decibelsToGain (vintageGainDb[0]);
            }
            else
            {
                g[0] = hardKneeGain (levelDb[0], thr, ratio);
            }
        }

        for (int c = 0; c < numChannels; ++c)
        {
            g[c] *= block.drift4[j][c];
            feedbackGains[c] = g[c];
            chunk.minGain[c] = juce::jmin (chunk.minGain[c], g[c]);
            block.signal[j][c] = g[c] * x[c];
        }

        // Detail lifts material below the threshold.
        if constexpr (stereo)
        {
            const auto bk = link > 0.0f ? detailBoostDb (linkedDb, thr, detail) : 0.0f;
            const auto b0 = link < 1.0f ? detailBoostDb (levelDb[0], thr, detail) : 0.0f;
            const auto boost0 = slewGainDb (0, (1.0f - link) * b0 + link * bk);

            if (link >= 0.999f)
            {
                // The right channel's Detail follows the left one.
                detailBoostState[1] = detailBoostState[0];
                block.detailGain[j][0] = block.detailGain[j][1] = decibelsToGain (boost0);
            }
            else
            {
                const auto b1 = detailBoostDb (levelDb[1], thr, detail);
                const auto boost1 = slewGainDb (1, (1.0f - link) * b1 + link * bk);
                decibelsToGain (SamplePair::of (boost0, boost1)).store (block.detailGain[j]);
            }
        }
        else
        {
            block.detailGain[j][0] = decibelsToGain (slewGainDb (0, detailBoostDb (levelDb[0], thr, detail)));
        }
    }
}

template void CompressorEngine::runSampleLoop<true> (Chunk&, float* const*) noexcept;
template void CompressorEngine::runSampleLoop<false> (Chunk&, float* const*) noexcept;

} // namespace tarno
