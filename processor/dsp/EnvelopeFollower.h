#pragma once

#include "processor/dsp/DspMath.h"
#include "processor/dsp/FastMath.h"

namespace tarno
{
/** Chunk-wide values the envelope followers read (computed once per chunk by the engine). */
struct EnvelopeChunkValues
{
    float sampleRate = 44100.0f;   // fs
    float attackCoeff = 0.0f;      // A
    float fastAttackCoeff = 0.0f;  // A_fast, for small overshoots in vintage mode
    float releaseSeconds = 0.02f;  // T_r, at least 20 ms
    float releaseCoeff = 0.0f;     // R, the plain release
    float releaseMs = 10.0f;       // the smoothed "Release" value
    float floorFast = 0.0f;        // lowest fast release coefficient (10 ms)
    float floorSlow = 0.0f;        // lowest slow release coefficient (12 ms)
    float thresholdGain = 1.0f;    // the threshold as a linear level
    bool vintage = false;
    bool shapeMoving = false;      // the release-shape smoother was moving at the chunk's start
    bool devOn = false;            // developer release adjustments ("DC Threshold" below 0.5)
    float devSpeed = 0.5f, devTail = 0.5f, devDc = 0.5f; // 0..1
    // The modern linked release's constants (see setModernLinkedReleaseConstants)
    float linkedReach = 0.0f;      // how far its speed-up below the threshold reaches (z)
    float linkedSpeedUp = 0.85f;   // its time factor for a silent envelope (c0)
};

/** Works out the modern linked release's chunk constants from releaseMs, devOn and devSpeed;
    the engine calls it once per chunk after setting those. */
void setModernLinkedReleaseConstants (EnvelopeChunkValues& v) noexcept;

/** The last release coefficients an envelope computed, with the value they were computed
    for. Within a chunk the release coefficients depend only on that value (while the release
    shape is at rest), so an equal value gives the very same coefficients without the exp
    calls. Lives for one chunk. */
struct ReleaseMemo
{
    float key = -1.0f;        // no release time is negative, so nothing matches at first
    float fast = 0.0f, slow = 0.0f, plain = 0.0f;
    float startLevel = -1.0f; // the release start level whose dB value startDb holds
    float startDb = 0.0f;
};

/** Where an envelope follower keeps its state: the level, the hold countdown and the release
    flag persist between chunks; the release start level and the memo live for one chunk. */
struct EnvelopeState
{
    float& envelope;
    int& holdSamples;
    bool& releaseActive;
    float& startLevel;
    ReleaseMemo& memo;
};

/** The vintage release law's constants for one envelope and one release shape: they depend
    only on the shape and the chunk's values, so the engine works them out once per chunk while
    the shape rests (and per sample while it moves). */
struct VintageReleaseLaw
{
    float startFraction = 0.4f;    // where between input and envelope a release starts
    float fast = 0.85f;            // fast and slow release times, as factors of T_r
    float slow = 1.6f;
    float amount = 0.0f;           // weight of the fast/slow blend; 0 gives the plain release
    float power = 1.0f;            // curve of the blend weight over the release's progress
    bool linked = false;           // the linked envelope's faster release below the threshold
    float linkedAmount = 0.0f;     // how far that speed-up reaches, from the release time (z)
};

/** The vintage release law of an envelope for a release shape. developerAdjust lets the
    developer percentages reach it. */
VintageReleaseLaw vintageReleaseLaw (const ShapeMorph& shape, bool linked, bool developerAdjust,
                                     const EnvelopeChunkValues& v) noexcept;

/** Which of the three envelopes runs: they differ in their release constants and in whether
    the developer adjustments reach them. */
enum class EnvelopeRole
{
    linked,         // stereo, from the louder of the two linked sidechain signals
    stereoChannel,  // stereo, one per channel, no developer adjustments
    monoChannel     // mono, developer adjustments apply
};

/** The vintage law's blend weight 1 / (1 + exp (-4 (p^power - 0.5))) for a progress p in
    0..1. At the ends p^power is exactly 1 or 0 (power is positive), so those weights are
    constants. */
inline float vintageBlendWeight (float p, float power) noexcept
{
    const auto weight = [] (float curved) { return 1.0f / (1.0f + fastExp (-4.0f * (curved - 0.5f))); };
    static const auto atStart = weight (1.0f);
    static const auto atEnd = weight (0.0f);

    if (juce::exactlyEqual (p, 1.0f))
        return atStart;

    if (juce::exactlyEqual (p, 0.0f))
        return atEnd;

    return weight (fastPow (p, power));
}

/** The vintage release law: a blend of a fast and a slow one-pole whose weight follows the
    progress of the release from its start level, mixed with the plain release by the law's
    amount. Captures the start level when a release begins. Returns the new envelope. */
inline float vintageRelease (EnvelopeState& state, float e, float d, const VintageReleaseLaw& law,
                             const EnvelopeChunkValues& v) noexcept
{
    if (! state.releaseActive)
        state.startLevel = d + (e - d) * law.startFraction;

    // With no amount the blend below is exactly the plain release.
    if (juce::exactlyEqual (law.amount, 0.0f))
        return d + (e - d) * v.releaseCoeff;

    // The linked envelope releases faster when it sits below the threshold and the release is long.
    auto k = 1.0f;
    if (law.linked)
    {
        const auto z = law.linkedAmount;
        const auto q = juce::jmap (clamp01 (e / v.thresholdGain), 0.0f, 1.0f, 0.85f, 1.0f);
        k = q * z + (1.0f - z);
    }

    auto& memo = state.memo;
    if (v.shapeMoving || ! juce::exactlyEqual (memo.key, k))
    {
        memo.key = v.shapeMoving ? -1.0f : k;
        memo.fast = onePoleCoefficient (juce::jmax (0.01f, v.releaseSeconds * law.fast * k), v.floorFast, v.sampleRate);
        memo.slow = onePoleCoefficient (juce::jmax (0.012f, v.releaseSeconds * law.slow * k), v.floorSlow, v.sampleRate);
    }

    const auto cf = memo.fast;
    const auto cs = memo.slow;
    const auto p = clamp01 (juce::jmax (0.0f, e - d) / juce::jmax (1.0e-9f, state.startLevel - d));
    const auto sigma = vintageBlendWeight (p, law.power);
    const auto a = law.amount;

    return d + (e - d) * (((1.0f - sigma) * cf + sigma * cs) * a + (1.0f - a) * v.releaseCoeff);
}

/** The modern release law of the linked envelope: a level-dependent release time, a hold at the
    start of each release, then a blend of the plain release with a fast/slow pair weighted by
    how far the level has fallen below the start level. Returns the new envelope. */
float modernLinkedRelease (EnvelopeState& state, float envelope, float input, const ShapeMorph& shape,
                           const EnvelopeChunkValues& v) noexcept;

/** The modern release law of a channel envelope (not used in the shape's centre). The mono
    envelope takes the developer adjustments. Returns the new envelope. */
float modernChannelRelease (EnvelopeState& state, float envelope, float input, const ShapeMorph& shape,
                            bool mono, const EnvelopeChunkValues& v) noexcept;

/** One sample of an envelope follower: attack when the detector input rises above the
    envelope, otherwise the release law of the role and mode; updates the hold and the flag.
    law is the role's vintage release law for the shape. */
forcedinline void advanceEnvelope (EnvelopeRole role, EnvelopeState& state, float input, const ShapeMorph& shape,
                             const VintageReleaseLaw& law, const EnvelopeChunkValues& v) noexcept
{
    auto e = state.envelope;
    const auto d = input;

    if (d > e)
    {
        if (v.vintage)
        {
            // Small overshoots use the faster coefficient, large ones the normal one.
            const auto w = smoothstep (juce::jmax (d - e, 0.0f) / juce::jmax (1.0e-12f, d));
            e = d + (e - d) * ((1.0f - w) * v.fastAttackCoeff + w * v.attackCoeff);
        }
        else
        {
            e = d + (e - d) * v.attackCoeff;
        }

        state.holdSamples = 0;
        state.releaseActive = false;
        state.envelope = e;
        return;
    }

    if (v.vintage)
    {
        if (shape.isCentre && ! v.shapeMoving)
            e = d + (e - d) * v.releaseCoeff;
        else
            e = vintageRelease (state, e, d, law, v);
    }
    else if (role == EnvelopeRole::linked)
    {
        e = modernLinkedRelease (state, e, d, shape, v);
    }
    else if (shape.isCentre)
    {
        e = d + (e - d) * v.releaseCoeff;
    }
    else
    {
        e = modernChannelRelease (state, e, d, shape, role == EnvelopeRole::monoChannel, v);
    }

    state.releaseActive = true;
    state.envelope = e;
}

} // namespace tarno
