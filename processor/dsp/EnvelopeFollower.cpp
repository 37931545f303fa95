/*
 * Computes the release phase of the envelope followers: the vintage law's per-shape constants, the
 * modern linked law's per-chunk constants, and one sample of the modern linked and channel
 * releases. advanceEnvelope calls these while the input is at or below the envelope. On the first
 * release sample (releaseActive false) the modern laws capture a start level and a hold count.
 * They count the hold down, then blend the plain one-pole with a fast/slow pair weighted by the
 * envelope's dB level against the start level. Coefficients are cached in state.memo, and
 * setModernLinkedReleaseConstants must run each chunk before modernLinkedRelease reads linkedReach
 * and linkedSpeedUp.
 */
#include "processor/dsp/EnvelopeFollower.h"

namespace tarno
{
namespace
{
    constexpr float shapeEpsilon = 0.00001f; // |x| at or below this is the shape's centre

    /** Hold length in samples at the start of a modern release: none for releases of 40 ms or
        less, else up to holdMs, scaled by the shape's power on its side. */
    int modernHoldSamples (const ShapeMorph& shape, float holdMs, const EnvelopeChunkValues& v) noexcept
    {
        if (v.releaseMs <= 40.0f)
            return 0;

        // Any bipolar at or below zero, the centre included, reads the negative side's power.
        const auto power = shape.bipolar > 0.0f ? shape.positivePow13 : shape.negativePow13;
        // Example: power 0.5, holdMs 6 and 48000 Hz give 3 ms, so 3 * 48000 * 0.001 = 144 samples.
        return juce::roundToInt (juce::jmap (power, 0.0f, 1.0f, 0.0f, holdMs) * v.sampleRate * 0.001f);
    }

    /** The release start level in dB; a release phase keeps its start level, so the value is
        remembered. */
    float startLevelDb (EnvelopeState& state) noexcept
    {
        auto& memo = state.memo;

        // The dB conversion runs only when the start level differs from the one last converted, so
        // within one release it runs once.
        if (! juce::exactlyEqual (memo.startLevel, state.startLevel))
        {
            memo.startLevel = state.startLevel;
            memo.startDb = levelToDb (state.startLevel);
        }

        return memo.startDb;
    }

    /** Fraction of the overshoot at which a modern release starts (both forms). */
    float modernStartFraction (const ShapeMorph& shape) noexcept
    {
        // Example: negativePow13 = 0.5 gives 0.535; the positive side and the centre band stay at
        // 0.45.
        return shape.bipolar < -shapeEpsilon ? juce::jmap (shape.negativePow13, 0.0f, 1.0f, 0.45f, 0.62f) : 0.45f;
    }

    /** Weight of the fast/slow pair against the plain release in the modern laws. */
    float modernAmount (const ShapeMorph& shape, bool developerAdjust, const EnvelopeChunkValues& v) noexcept
    {
        // The negative side reaches at most 0.24 of its power; the centre band gives 0, which
        // sends callers to the plain release.
        auto a = shape.bipolar > shapeEpsilon ? shape.positivePow16
               : (shape.bipolar < -shapeEpsilon ? 0.24f * shape.negativePow16 : 0.0f);

        if (developerAdjust && v.devOn)
            a = clamp01 (juce::jmap (v.devDc, 0.0f, 1.0f, 1.0f, 2.2f) * a);

        return a;
    }
} // namespace

// The side of the shape picks the start fraction and the fast and slow time factors; linked and
// unlinked tables differ only in their end values, e.g. linked with p13 = 1 gives 0.65, 0.1 and
// 0.7.
VintageReleaseLaw vintageReleaseLaw (const ShapeMorph& shape, bool linked, bool developerAdjust,
                                     const EnvelopeChunkValues& v) noexcept
{
    const auto x = shape.bipolar;
    const auto p13 = shape.positivePow13;
    const auto n13 = shape.negativePow13;
    VintageReleaseLaw law;

    if (linked)
    {
        if (x > shapeEpsilon)
        {
            law.startFraction = juce::jmap (p13, 0.0f, 1.0f, 0.4f, 0.65f);
            law.fast = juce::jmap (p13, 0.0f, 1.0f, 0.42f, 0.1f);
            law.slow = juce::jmap (p13, 0.0f, 1.0f, 0.95f, 0.7f);
        }
        else if (x < -shapeEpsilon)
        {
            law.startFraction = juce::jmap (n13, 0.0f, 1.0f, 0.46f, 0.64f);
            law.fast = juce::jmap (n13, 0.0f, 1.0f, 0.95f, 1.2f);
            law.slow = juce::jmap (n13, 0.0f, 1.0f, 2.1f, 4.4f);
        }
        else
        {
            law.startFraction = 0.4f;
            law.fast = 0.85f;
            // Inside the centre band |x| is at most shapeEpsilon, so this term adds at most
            // 1.4e-5.
            law.slow = 1.6f + 1.4f * std::abs (x);
        }
    }
    else
    {
        if (x > shapeEpsilon)
        {
            // Example: p13 = 1 gives a start fraction of 0.7, fast 0.08 and slow 0.6.
            law.startFraction = 0.4f + 0.3f * p13;
            law.fast = 0.35f - 0.27f * p13;
            law.slow = 0.9f - 0.3f * p13;
        }
        else if (x < -shapeEpsilon)
        {
            law.startFraction = juce::jmap (n13, 0.0f, 1.0f, 0.48f, 0.68f);
            law.fast = juce::jmap (n13, 0.0f, 1.0f, 0.85f, 1.18f);
            law.slow = juce::jmap (n13, 0.0f, 1.0f, 2.1f, 4.8f);
        }
        else
        {
            law.startFraction = 0.45f;
            law.fast = 0.7f;
            law.slow = 1.8f + 1.7f * std::abs (x);
        }
    }

    law.amount = x > shapeEpsilon ? shape.positivePow16 : (x < -shapeEpsilon ? 0.2f * shape.negativePow16 : 0.0f);
    // On the positive side the blend curve steepens with the shape, e.g. x = 0.4 gives a power of
    // 3.
    law.power = x < -shapeEpsilon ? 1.0f - 0.2f * shape.negative : 1.0f + 5.0f * std::abs (x);
    law.linked = linked;
    // Example: a 275 ms release gives a linkedAmount of 0.5.
    law.linkedAmount = linked ? clamp01 (juce::jmap (v.releaseMs, 50.0f, 500.0f, 0.0f, 1.0f)) : 0.0f;

    if (developerAdjust && v.devOn)
    {
        // At devSpeed and devTail of 1 the fast time shrinks to 0.4 and the slow time to 0.45 of
        // their values.
        law.fast *= juce::jmap (v.devSpeed, 0.0f, 1.0f, 1.0f, 0.4f);
        law.slow *= juce::jmap (v.devTail, 0.0f, 1.0f, 1.0f, 0.45f);
        law.amount = clamp01 (juce::jmap (v.devDc, 0.0f, 1.0f, 1.0f, 2.2f) * law.amount);
    }

    return law;
}

void setModernLinkedReleaseConstants (EnvelopeChunkValues& v) noexcept
{
    // Developer mode moves the ramp to 10..250 ms, so releaseMs = 130 with devOn gives a reach of
    // 0.5.
    const auto lo = v.devOn ? 10.0f : 50.0f;
    const auto hi = v.devOn ? 250.0f : 500.0f;
    v.linkedReach = clamp01 (juce::jmap (v.releaseMs, lo, hi, 0.0f, 1.0f));
    v.linkedSpeedUp = v.devOn ? juce::jmap (v.devSpeed, 0.0f, 1.0f, 0.8f, 0.6f) : 0.85f;
}

float modernLinkedRelease (EnvelopeState& state, float e, float d, const ShapeMorph& shape,
                           const EnvelopeChunkValues& v) noexcept
{
    const auto z = v.linkedReach;
    // q runs from linkedSpeedUp at a silent envelope to 1 at or above the threshold. Example: z =
    // 1, speed-up 0.85 and e at half the threshold give q = 0.925, so t = 0.925 T_r; with z = 0, t
    // is T_r.
    const auto q = juce::jmap (clamp01 (e / v.thresholdGain), 0.0f, 1.0f, v.linkedSpeedUp, 1.0f);
    const auto t = (q * z + (1.0f - z)) * v.releaseSeconds;

    // advanceEnvelope clears releaseActive on every attack sample, so the start level and hold are
    // captured once per release.
    if (! state.releaseActive)
    {
        state.startLevel = d + (e - d) * modernStartFraction (shape);
        const auto holdMs = (shape.bipolar < -shapeEpsilon ? 12.0f : 6.0f)
                          * (v.devOn ? juce::jmap (v.devSpeed, 0.0f, 1.0f, 1.0f, 0.05f) : 1.0f);
        state.holdSamples = modernHoldSamples (shape, holdMs, v);
    }

    // While holding, the envelope keeps its value; advanceEnvelope still sets releaseActive, so
    // the capture above is not repeated.
    if (state.holdSamples >= 1)
    {
        --state.holdSamples;
        return e;
    }

    // Every coefficient below depends only on t (and chunk values).
    auto& memo = state.memo;
    const auto a = modernAmount (shape, true, v);

    // A moving shape recomputes on every sample and stores -1 as the key.
    if (v.shapeMoving || ! juce::exactlyEqual (memo.key, t))
    {
        memo.key = v.shapeMoving ? -1.0f : t;
        // With z = 0 the time is exactly T_r, so the coefficient is the plain release's.
        memo.plain = juce::exactlyEqual (z, 0.0f) ? v.releaseCoeff : fastExp (-1.0f / (t * v.sampleRate));
        const auto fastT = juce::jmax (0.01f, t * (v.devOn ? juce::jmap (v.devSpeed, 0.0f, 1.0f, 0.35f, 0.15f) : 0.35f));
        const auto slowT = juce::jmax (0.012f, t * (v.devOn ? juce::jmap (v.devTail, 0.0f, 1.0f, 2.2f, 0.95f) : 2.2f));
        // With a zero amount the pair is never read, so the exp calls are skipped.
        memo.fast = juce::exactlyEqual (a, 0.0f) ? 0.0f : fastExp (-1.0f / (fastT * v.sampleRate));
        memo.slow = juce::exactlyEqual (a, 0.0f) ? 0.0f : fastExp (-1.0f / (slowT * v.sampleRate));
    }

    const auto dCoeff = memo.plain;

    if (juce::exactlyEqual (a, 0.0f))
        return d + dCoeff * (e - d);

    const auto r = levelToDb (e);
    const auto r0 = startLevelDb (state);
    // An envelope 3 dB below the start level gives an argument of 0, and 3 dB above gives 1, so
    // the weight moves from the slow coefficient toward the fast one as the level falls.
    const auto w = smoothstep ((r - (r0 - 3.0f)) / 6.0f);
    const auto cf = memo.fast;
    const auto cs = memo.slow;

    return (d + dCoeff * (e - d)) * (1.0f - a) + (d + (cs * w + cf * (1.0f - w)) * (e - d)) * a;
}

float modernChannelRelease (EnvelopeState& state, float e, float d, const ShapeMorph& shape, bool mono,
                            const EnvelopeChunkValues& v) noexcept
{
    const auto x = shape.bipolar;
    // Only the mono envelope takes the developer adjustments.
    const auto developer = mono && v.devOn;

    if (! state.releaseActive)
    {
        state.startLevel = d + (e - d) * modernStartFraction (shape);
        const auto holdMs = (x < -shapeEpsilon ? 12.0f : 6.0f)
                          * (developer ? juce::jmap (v.devSpeed, 0.0f, 1.0f, 1.0f, 0.2f) : 1.0f);
        state.holdSamples = modernHoldSamples (shape, holdMs, v);
    }

    if (state.holdSamples >= 1)
    {
        --state.holdSamples;
        return e;
    }

    const auto a = modernAmount (shape, mono, v);

    if (juce::exactlyEqual (a, 0.0f))
        return d + v.releaseCoeff * (e - d);

    // The coefficients depend only on chunk values while the shape is at rest.
    auto& memo = state.memo;
    // The fixed key 1 stands for the chunk values, which stay the same for the whole chunk.
    if (v.shapeMoving || ! juce::exactlyEqual (memo.key, 1.0f))
    {
        auto fast = x > shapeEpsilon ? juce::jmap (shape.positivePow13, 0.0f, 1.0f, 0.42f, 0.1f)
                  : (x < -shapeEpsilon ? juce::jmap (shape.negativePow13, 0.0f, 1.0f, 0.95f, 1.25f) : 0.85f);
        auto slow = x > shapeEpsilon ? juce::jmap (shape.positivePow13, 0.0f, 1.0f, 0.95f, 0.7f)
                  : (x < -shapeEpsilon ? juce::jmap (shape.negativePow13, 0.0f, 1.0f, 2.2f, 4.8f) : 1.6f + 1.4f * std::abs (x));

        if (developer)
        {
            fast *= juce::jmap (v.devSpeed, 0.0f, 1.0f, 1.0f, 0.45f);
            slow *= juce::jmap (v.devTail, 0.0f, 1.0f, 1.0f, 0.45f);
        }

        memo.key = v.shapeMoving ? -1.0f : 1.0f;
        // The coefficients cannot go below the floors for 10 ms and 12 ms.
        memo.fast = onePoleCoefficient (juce::jmax (0.01f, fast * v.releaseSeconds), v.floorFast, v.sampleRate);
        memo.slow = onePoleCoefficient (juce::jmax (0.012f, slow * v.releaseSeconds), v.floorSlow, v.sampleRate);
    }

    const auto cf = memo.fast;
    const auto cs = memo.slow;
    const auto r = levelToDb (e);
    const auto r0 = startLevelDb (state);
    // This window is wider than the linked law's: from 5 dB below the start level to 5 dB above
    // it.
    const auto w = smoothstep ((r - (r0 - 5.0f)) / 10.0f);

    return (1.0f - a) * (d + v.releaseCoeff * (e - d)) + a * (d + (cs * w + cf * (1.0f - w)) * (e - d));
}

} // namespace tarno
