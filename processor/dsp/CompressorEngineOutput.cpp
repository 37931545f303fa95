// What the engine does after its sample loop: safe limiter, gain-reduction meters, the analog
// stage with the dry/wet mix, and the output meters.

#include "processor/dsp/CompressorEngine.h"

#include "processor/dsp/LfoWavetables.h"

namespace tarno
{
namespace
{
    const float limiterCeiling = std::pow (10.0f, -0.0005f);   // -0.01 dBFS
    constexpr float limiterClip = 0.9996546f;                   // about -0.003 dBFS

    template <typename Value>
    inline Value clipToCeiling (Value v) noexcept
    {
        return limit (-limiterClip, limiterClip, v);
    }

    /** The limiter's gain rule: an instant drop to the gain that puts the peak at the ceiling,
        a one-pole recovery with coefficient rc. Updates the gain state and returns the gain. */
    inline float limiterGain (float peak, float& state, float rc) noexcept
    {
        auto g = peak > limiterCeiling ? limiterCeiling / juce::jmax (1.0e-20f, peak) : 1.0f;

        if (g >= state)
            g = (1.0f - rc) * g + rc * state;

        state = g;
        return g;
    }

    /** A level in dB from a linear peak, -100 for silence. */
    inline float peakToDb (float peak) noexcept
    {
        return juce::Decibels::gainToDecibels (peak, -100.0f);
    }

    /** The gain-reduction meter value of the deepest gain of a chunk, -80..0 dB. */
    inline float gainReductionFromGain (float gain) noexcept
    {
        return juce::jmin (juce::Decibels::gainToDecibels (gain, -80.0f), 0.0f);
    }
} // namespace

bool CompressorEngine::limiterPassesUnchanged (const Chunk& chunk, const float* const* channels) const noexcept
{
    // The rule below leaves a gain state of exactly 1 at 1 for a peak at or below the ceiling:
    // the recovery (1 - rc) + rc is exact for 0.5 <= rc <= 1. With the fade and the release at
    // rest and a link of exactly 0 or 1 (no blend of two different gains), the limited signal
    // then equals the signal in every sample.
    const auto link = clamp01 (chunk.linkValue);
    const auto release = limiterReleaseSmoother.getCurrentValue();

    if (limiterFade.isSmoothing() || limiterReleaseSmoother.isSmoothing() || release < 0.5f || release > 1.0f
        || (chunk.numChannels >= 2 && (chunk.linkMoving || ! (juce::exactlyEqual (link, 0.0f) || juce::exactlyEqual (link, 1.0f))))
        || ! juce::exactlyEqual (limiterLinkedGain, 1.0f))
        return false;

    for (int c = 0; c < chunk.numChannels; ++c)
    {
        if (! juce::exactlyEqual (limiterGains[(size_t) c], 1.0f))
            return false;

        auto peak = 0.0f;
        for (int i = 0; i < chunk.numSamples; ++i)
            peak = juce::jmax (peak, std::abs (channels[c][i]));

        if (! (peak <= limiterCeiling))
            return false;
    }

    return true;
}

void CompressorEngine::runSafeLimiter (Chunk& chunk, float* const* channels) noexcept
{
    const auto n = chunk.numSamples;

    if (limiterFade.getCurrentValue() <= 0.000001f && limiterFade.getTargetValue() <= 0.000001f)
    {
        limiterFade.skip (n);
        limiterReleaseSmoother.skip (n);
        resetLimiterState();
        return;
    }

    const auto releaseMoving = limiterReleaseSmoother.isSmoothing();
    const auto release = limiterReleaseSmoother.getCurrentValue();

    if (limiterPassesUnchanged (chunk, channels))
    {
        // Every gain stays exactly 1 and every correction term is exactly +0, so each sample
        // comes out as x + 0 (which only turns -0 into +0, as the full computation does).
        for (int c = 0; c < chunk.numChannels; ++c)
            for (int i = 0; i < n; ++i)
                channels[c][i] += 0.0f;

        return;
    }

    if (chunk.numChannels >= 2)
    {
        auto* left = channels[0];
        auto* right = channels[1];
        int i = 0;

#if TARNO_SAMPLE_PAIR_SSE2
        // The linked gain and the two channel gains as lanes 0 to 2 of one register, each lane
        // with limiterGain's arithmetic and its two branches as selects.
        const auto ceiling = _mm_set1_ps (limiterCeiling);
        const auto one = _mm_set1_ps (1.0f);
        auto state = _mm_setr_ps (limiterLinkedGain, limiterGains[0], limiterGains[1], limiterGains[1]);

        for (; i < n; ++i)
        {
            const auto f = limiterFade.getNextValue();
            const auto rc = _mm_set1_ps (releaseMoving ? limiterReleaseSmoother.getNextValue() : release);
            const auto link = clamp01 (chunk.linkMoving ? linkPerSample[(size_t) i] : chunk.linkValue);
            const auto x = SamplePair::of (left[i], right[i]);

            const auto magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), x.v);
            const auto peak = _mm_move_ss (_mm_shuffle_ps (magnitude, magnitude, _MM_SHUFFLE (1, 1, 0, 0)),
                                           _mm_max_ps (_mm_shuffle_ps (magnitude, magnitude, _MM_SHUFFLE (1, 1, 1, 1)), magnitude));
            auto g = selectLanes (_mm_cmpgt_ps (peak, ceiling), _mm_div_ps (ceiling, _mm_max_ps (peak, _mm_set1_ps (1.0e-20f))), one);
            g = selectLanes (_mm_cmpge_ps (g, state), _mm_add_ps (_mm_mul_ps (_mm_sub_ps (one, rc), g), _mm_mul_ps (rc, state)), g);
            state = g;

            const auto linked = SamplePair { _mm_shuffle_ps (g, g, _MM_SHUFFLE (0, 0, 0, 0)) };
            const auto own = SamplePair { _mm_shuffle_ps (g, g, _MM_SHUFFLE (3, 3, 2, 1)) };
            const auto limited = x + f * (link * clipToCeiling (linked * x) + (1.0f - link) * clipToCeiling (own * x) - x);
            left[i] = limited.left();
            right[i] = limited.right();
        }

        alignas (16) float gains[4];
        _mm_store_ps (gains, state);
        limiterLinkedGain = gains[0];
        limiterGains[0] = gains[1];
        limiterGains[1] = gains[2];
#endif

        for (; i < n; ++i)
        {
            const auto f = limiterFade.getNextValue();
            const auto rc = releaseMoving ? limiterReleaseSmoother.getNextValue() : release;
            const auto link = clamp01 (chunk.linkMoving ? linkPerSample[(size_t) i] : chunk.linkValue);
            const auto l = left[i];
            const auto r = right[i];

            const auto linked = limiterGain (juce::jmax (std::abs (l), std::abs (r)), limiterLinkedGain, rc);
            const auto gl = limiterGain (std::abs (l), limiterGains[0], rc);
            const auto gr = limiterGain (std::abs (r), limiterGains[1], rc);

            left[i] = l + f * (link * clipToCeiling (linked * l) + (1.0f - link) * clipToCeiling (gl * l) - l);
            right[i] = r + f * (link * clipToCeiling (linked * r) + (1.0f - link) * clipToCeiling (gr * r) - r);
        }
    }
    else
    {
        auto* mono = channels[0];

        for (int i = 0; i < n; ++i)
        {
            const auto f = limiterFade.getNextValue();
            const auto rc = releaseMoving ? limiterReleaseSmoother.getNextValue() : release;
            const auto x = mono[i];
            const auto g = limiterGain (std::abs (x), limiterGains[0], rc);
            mono[i] = x + f * (clipToCeiling (g * x) - x);
        }
    }
}

void CompressorEngine::finishChunk (Chunk& chunk, float* const* channels) noexcept
{
    const auto n = chunk.numSamples;
    const auto numChannels = chunk.numChannels;

    // 1. Safe limiter, on the wet signal only
    runSafeLimiter (chunk, channels);

    // 2. Gain-reduction meters: the gain computer's deepest reduction, without the limiter
    const auto grLeft = gainReductionFromGain (chunk.minGain[0]);
    const auto grRight = numChannels >= 2 ? gainReductionFromGain (chunk.minGain[1]) : grLeft;
    io.gainReductionDb[0].store (grLeft, std::memory_order_release);
    io.gainReductionDb[1].store (grRight, std::memory_order_release);

    // 3. Analog stage and the dry/wet mix
    float peak[2] {};
    const float* dry[2] { dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (numChannels > 1 ? 1 : 0) };
    const auto& waves = lfoWavetables();

    for (int i = 0; i < n; ++i)
    {
        const auto bypass = chunk.bypass.next();
        const auto mix = chunk.mix.next();
        const auto wet = bypass * mix * chunk.modeFade.next();

        if (chunk.analogOn)
        {
            const auto u0 = wavetableLfo (lfoPhases[0], 641, waves[0]);
            channels[0][i] = biasedSaturator (channels[0][i], 1.008f + 0.004f * u0, 0.0012f * u0, 0.01f);

            if (numChannels > 1)
            {
                const auto u1 = wavetableLfo (lfoPhases[1], 797, waves[1]);
                channels[1][i] = biasedSaturator (channels[1][i], 1.008f + 0.004f * u1, 0.0012f * u1, 0.01f);
            }
        }

        for (int c = 0; c < numChannels; ++c)
        {
            const auto out = (1.0f - wet) * dry[c][i] + wet * channels[c][i];
            channels[c][i] = out;
            peak[c] = juce::jmax (peak[c], std::abs (out));
        }
    }

    // 4. Output meters, then the counter that tells the meters a new chunk arrived
    const auto peakLeft = peakToDb (peak[0]);
    io.outputPeakDb[0].store (peakLeft, std::memory_order_release);
    io.outputPeakDb[1].store (numChannels > 1 ? peakToDb (peak[1]) : peakLeft, std::memory_order_release);
    io.meterUpdateCounter->fetch_add (1);
}

} // namespace tarno
