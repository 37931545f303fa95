// The engine's per-sample loop: drift, input gain, input transformer, sidechain, detector,
// envelopes, gain computer, Detail, vintage harmonics and the colour stage.

#include "processor/ColourStage.h"

namespace tarno
{
namespace
{
    /** The modern hard knee as a linear gain. */
    inline float hardKneeGain (float levelDb, float thresholdDb, float ratio) noexcept
    {
        // Above the threshold the output level is thr + (level - thr) / ratio; the gain is that
        // minus the level. For example, level -10, thr -20, ratio 4 gives 2.5 - 20 + 10 = -7.5 dB.
        return levelDb > thresholdDb ? decibelsToGain ((levelDb - thresholdDb) / ratio + thresholdDb - levelDb) : 1.0f;
    }

    /** Gain in dB for the vintage gain smoother: 20 log10 of the gain limited to 1e-12..1, at
        least -100 dB. */
    inline float vintageTargetDb (float gain) noexcept
    {
        // The clamp keeps the log finite and the target at or below 0 dB. For example, gain 0.5
        // gives about -6.02 dB, and 1e-12 would give -240, which is limited to -100.
        return juce::jmax (-100.0f, 20.0f * std::log10 (juce::jmin (1.0f, juce::jmax (gain, 1.0e-12f))));
    }

    /** One step of the vintage gain smoother: 0.15 ms toward more reduction, 2.5 ms back. */
    inline float smoothVintageGainDb (float currentDb, float targetDb, float gainFast, float gainSlow) noexcept
    {
        // A current value above the target means more reduction is wanted, so the fast coefficient
        // is used. Each step keeps the fraction coeff of the remaining distance.
        return targetDb + (currentDb - targetDb) * (currentDb > targetDb ? gainFast : gainSlow);
    }

    /** dB to gain, skipping the power for the common 0 dB (where it is exactly 1). */
    inline float detailGainFromDb (float db) noexcept
    {
        return juce::exactlyEqual (db, 0.0f) ? 1.0f : decibelsToGain (db);
    }
} // namespace

// Clamps the target to 0..12 dB. A channel with no slew state gets that target back unsmoothed.
// Otherwise a one-pole step toward it uses the rise or fall coefficient, then the step is limited
// per sample. For example, s = 0 and y = 6 gives a step of 6 * (1 - detailRiseCoeff), at most
// detailRiseLimitDb.
float CompressorEngine::slewGainDb (int channel, float targetDb) noexcept
{
    const auto y = juce::jlimit (0.0f, 12.0f, targetDb);

    if (! juce::isPositiveAndBelow (channel, (int) detailBoostState.size()))
        return y;

    auto& s = detailBoostState[(size_t) channel];
    const auto step = juce::jlimit (-detailFallLimitDb, detailRiseLimitDb,
                                    (y + (s - y) * (y > s ? detailRiseCoeff : detailFallCoeff)) - s);
    s = juce::jlimit (0.0f, 12.0f, s + step);
    return s;
}

// Processes chunk.numSamples samples of each channel in place. The stereo flag selects the linked
// or mono detector path at compile time.
template <bool stereo>
void CompressorEngine::runSampleLoop (Chunk& chunk, float* const* channels) noexcept
{
    constexpr int numChannels = stereo ? 2 : 1;
    const auto n = chunk.numSamples;
    const auto& env = chunk.envelope;
    const auto vintage = env.vintage;
    const auto thr = chunk.thresholdDb;
    const auto ratio = chunk.ratio;
    const auto gainFast = chunk.gainFast;
    const auto gainSlow = chunk.gainSlow;
    const auto smoothing = driftSmoothing;
    const auto smoothingRest = 1.0f - driftSmoothing;
    const auto shapeMoving = env.shapeMoving;

    // Built once per chunk from the chunk's ALL factor, drive curve and make-up.
    ColourStageContext colour (*this, allActive, chunk.allInputFactor, chunk.driveCurve, chunk.allMakeup);

    // Compensation gains that change only while their smoothers move.
    const auto chunkDriveComp = decibelsToGain (-4.0f * chunk.drive.value);
    const auto chunkVintageComp = decibelsToGain (-5.0f * chunk.vintage.value);

    // The references bind the persistent engine state, so every advanceEnvelope call writes
    // straight back into the engine.
    EnvelopeState linkedState { linkedEnvelope, linkedHoldSamples, linkedReleaseActive, chunk.linkedStart };
    EnvelopeState channelState[2] {
        { channelEnvelopes[0], channelHoldSamples[0], channelReleaseActive[0], chunk.channelStart[0] },
        { channelEnvelopes[1], channelHoldSamples[1], channelReleaseActive[1], chunk.channelStart[1] }
    };

    // Holds this sample's morph while the shape smoother moves; otherwise the chunk's fixed shape
    // is used.
    ShapeMorph movingShape;

    for (int i = 0; i < n; ++i)
    {
        // 1. Random drift toward its targets
        for (int stage = 0; stage < 5; ++stage)
            for (int c = 0; c < numChannels; ++c)
                driftGains[stage][c] = smoothing * driftGains[stage][c] + smoothingRest * driftTargets[stage][c];

        // 2. This sample's smoothed values
        const auto drive = chunk.drive.next();
        // Mono counts as fully linked. The per-sample link array is read only while the link value
        // is moving.
        const auto link = stereo ? (chunk.linkMoving ? linkPerSample[(size_t) i] : chunk.linkValue) : 1.0f;
        const auto hpfAmount = chunk.scHpf.next();
        const auto lpfAmount = chunk.scLpf.next();
        const auto detail = chunk.detailMoving ? detailPerSample[(size_t) i] : chunk.detailValue;
        const auto inGain = chunk.inGain.next();
        const auto inTrafo = chunk.inTrafo.next();
        const auto vintageAmount = chunk.vintage.next();
        const auto outGain = chunk.outGain.next();
        const auto outTrafo = chunk.outTrafo.next();

        const ShapeMorph* shape = &chunk.shape;
        if (shapeMoving)
        {
            movingShape = shapeMorph (shapeSmoother.getNextValue());
            shape = &movingShape;
        }

        // 3. Input gain
        float x[2];
        for (int c = 0; c < numChannels; ++c)
            x[c] = inGain * channels[c][i] * driftGains[0][c];

        // 4. Input transformer
        if (inTrafo > 0.000001f)
        {
            for (int c = 0; c < numChannels; ++c)
            {
                const auto drift = driftGains[2][c];
                const auto y = vintage
                    ? driveShaper (inTrafoHighShelf[(size_t) c].processSample (inTrafoLowShelf[(size_t) c].processSample (x[c])), drift)
                    : driveShaper (inTrafoHighShelf[(size_t) c].processSample (inTrafoLowShelf[(size_t) c].processSample (x[c] * drift)), 1.0f);
                // Crossfade between the dry input and the transformer output.
                x[c] = (1.0f - inTrafo) * x[c] + inTrafo * y;
            }
        }

        // 5. Sidechain, detector, envelopes, gain computer, Detail
        float g[2];
        float levelDb[2];
        float linkedDb = 0.0f;

        // Each channel feeds two sidechains with separate filters: a for the linked detector, b
        // for its own detector. Each filter's output is crossfaded with its input by its amount.
        if constexpr (stereo)
        {
            float a[2], b[2];
            for (int c = 0; c < 2; ++c)
            {
                a[c] = hpfAmount * linkedScHpf[(size_t) c].processSample (x[c]) + (1.0f - hpfAmount) * x[c];
                a[c] = lpfAmount * linkedScLpf[(size_t) c].processSample (a[c]) + (1.0f - lpfAmount) * a[c];
                b[c] = hpfAmount * channelScHpf[(size_t) c].processSample (x[c]) + (1.0f - hpfAmount) * x[c];
                b[c] = lpfAmount * channelScLpf[(size_t) c].processSample (b[c]) + (1.0f - lpfAmount) * b[c];
            }

            float linkedInput, d[2];
            // Vintage detection mixes 30% of the previous sample's gain-applied level
            // (feedbackGains) with 70% of the raw level. The floor keeps it above zero.
            if (vintage)
            {
                // The previous gain feeds back into the detector.
                float u[2];
                for (int c = 0; c < 2; ++c)
                {
                    u[c] = 0.3f * std::abs (feedbackGains[c] * a[c]) + 0.7f * std::abs (a[c]);
                    d[c] = juce::jmax (0.3f * std::abs (feedbackGains[c] * b[c]) + 0.7f * std::abs (b[c]), 1.0e-12f);
                }
                // For example, u = 1 and 0.5 give 0.85 + 0.1125 = 0.9625. In modern mode the
                // louder channel is used.
                linkedInput = juce::jmax (0.85f * juce::jmax (u[0], u[1]) + 0.075f * (u[0] + u[1]), 1.0e-12f);
            }
            else
            {
                linkedInput = juce::jmax (std::abs (a[0]), std::abs (a[1]));
                d[0] = std::abs (b[0]);
                d[1] = std::abs (b[1]);
            }

            advanceEnvelope (EnvelopeRole::linked, linkedState, linkedInput, *shape, env);
            advanceEnvelope (EnvelopeRole::stereoChannel, channelState[0], d[0], *shape, env);
            advanceEnvelope (EnvelopeRole::stereoChannel, channelState[1], d[1], *shape, env);

            linkedDb = levelToDb (linkedEnvelope);
            levelDb[0] = levelToDb (channelEnvelopes[0]);
            levelDb[1] = levelToDb (channelEnvelopes[1]);

            if (vintage)
            {
                // The knee is 3 dB when bipolar is 0 and 18 dB when it is ±1.
                const auto knee = 15.0f * std::abs (shape->bipolar) + 3.0f;
                const auto linkedGain = softKneeGain (linkedDb, thr, ratio, knee);

                // When fully linked, both channels share one smoothed dB value, started from their
                // average, so they stay identical.
                if (link >= 0.999999f)
                {
                    const auto t = vintageTargetDb (linkedGain);
                    const auto m = smoothVintageGainDb ((vintageGainDb[0] + vintageGainDb[1]) * 0.5f, t, gainFast, gainSlow);
                    vintageGainDb[0] = vintageGainDb[1] = m;
                    g[0] = g[1] = decibelsToGain (m);
                }
                else
                {
                    for (int c = 0; c < 2; ++c)
                    {
                        // Per-channel and linked linear gains are mixed before the result is
                        // converted to dB and smoothed.
                        const auto mixed = softKneeGain (levelDb[c], thr, ratio, knee) * (1.0f - link) + linkedGain * link;
                        vintageGainDb[c] = smoothVintageGainDb (vintageGainDb[c], vintageTargetDb (mixed), gainFast, gainSlow);
                        g[c] = decibelsToGain (vintageGainDb[c]);
                    }
                }
            }
            else
            {
                // The modern gain is not smoothed: it is a linear mix of per-channel and linked
                // hard-knee gains.
                const auto linkedGain = hardKneeGain (linkedDb, thr, ratio);
                for (int c = 0; c < 2; ++c)
                    g[c] = (1.0f - link) * hardKneeGain (levelDb[c], thr, ratio) + link * linkedGain;
            }
        }
        else
        {
            auto b = hpfAmount * channelScHpf[0].processSample (x[0]) + (1.0f - hpfAmount) * x[0];
            b = lpfAmount * channelScLpf[0].processSample (b) + (1.0f - lpfAmount) * b;

            const auto d = vintage ? juce::jmax (0.3f * std::abs (feedbackGains[0] * b) + 0.7f * std::abs (b), 1.0e-12f)
                                   : std::abs (b);

            advanceEnvelope (EnvelopeRole::monoChannel, channelState[0], d, *shape, env);
            levelDb[0] = levelToDb (channelEnvelopes[0]);

            if (vintage)
            {
                const auto knee = 15.0f * std::abs (shape->bipolar) + 3.0f;
                const auto t = vintageTargetDb (softKneeGain (levelDb[0], thr, ratio, knee));
                vintageGainDb[0] = smoothVintageGainDb (vintageGainDb[0], t, gainFast, gainSlow);
                g[0] = decibelsToGain (vintageGainDb[0]);
            }
            else
            {
                g[0] = hardKneeGain (levelDb[0], thr, ratio);
            }
        }

        // Drift stage 4 scales the final gain. This value also feeds the next sample's vintage
        // detector. minGain keeps the chunk's deepest reduction per channel.
        for (int c = 0; c < numChannels; ++c)
        {
            g[c] *= driftGains[4][c];
            feedbackGains[c] = g[c];
            chunk.minGain[c] = juce::jmin (chunk.minGain[c], g[c]);
        }

        // Detail lifts material below the threshold.
        if constexpr (stereo)
        {
            const auto bk = detailBoostDb (linkedDb, thr, detail);
            const auto b0 = detailBoostDb (levelDb[0], thr, detail);
            const auto b1 = detailBoostDb (levelDb[1], thr, detail);
            detailGains[0] = detailGainFromDb (slewGainDb (0, (1.0f - link) * b0 + link * bk));
            detailGains[1] = detailGainFromDb (slewGainDb (1, (1.0f - link) * b1 + link * bk));

            // Near full link, channel 1 copies channel 0's slew state and gain, so both stay
            // identical. This threshold is looser than the 0.999999 used for the compressor gain.
            if (link >= 0.999f)
            {
                detailBoostState[1] = detailBoostState[0];
                detailGains[1] = detailGains[0];
            }
        }
        else
        {
            detailGains[0] = detailGainFromDb (slewGainDb (0, detailBoostDb (levelDb[0], thr, detail)));
        }

        // 6. Vintage harmonics and the colour stage
        const auto driveComp = chunk.drive.moving ? decibelsToGain (-4.0f * drive) : chunkDriveComp;
        const auto vintageComp = chunk.vintage.moving ? decibelsToGain (-5.0f * vintageAmount) : chunkVintageComp;
        colour.drive = drive;

        for (int c = 0; c < numChannels; ++c)
        {
            // The compressed sample that the harmonics and colour stage work on.
            auto s = g[c] * x[c];

            // Harmonics of the compressed sample pass through the harmonic low-pass and are added
            // by the vintage amount. That filter runs only while the amount is above 1e-6.
            if (vintageAmount > 0.000001f)
            {
                const auto q = padeTanh (1.1f * s);
                s = s + vintageAmount * vintageHarmonicLpf[(size_t) c].processSample (0.5f * q * q + 0.7f * q);
            }

            // The result overwrites the input sample in place.
            channels[c][i] = colour.colourStage (s, c, detailGains[(size_t) c], outGain, outTrafo, driveComp) * vintageComp;
        }
    }
}

// Explicit instantiations of both variants, since the template body lives only in this file.
template void CompressorEngine::runSampleLoop<true> (Chunk&, float* const*) noexcept;
template void CompressorEngine::runSampleLoop<false> (Chunk&, float* const*) noexcept;

} // namespace tarno
