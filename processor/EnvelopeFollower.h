#pragma once

#include "processor/DspMath.h"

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
};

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

/** Which of the three envelopes runs: they differ in their release constants and in whether
    the developer adjustments reach them. */
enum class EnvelopeRole
{
    linked,         // stereo, from the louder of the two linked sidechain signals
    stereoChannel,  // stereo, one per channel, no developer adjustments
    monoChannel     // mono, developer adjustments apply
};

/** The vintage release law: a blend of a fast and a slow one-pole whose weight follows the
    progress of the release from its start level, mixed with the plain release by the shape's
    amount. Captures the start level when a release begins. Returns the new envelope. */
float vintageRelease (EnvelopeState& state, float envelope, float input, const ShapeMorph& shape,
                      bool linked, bool developerAdjust, const EnvelopeChunkValues& v) noexcept;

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
    envelope, otherwise the release law of the role and mode; updates the hold and the flag. */
inline void advanceEnvelope (EnvelopeRole role, EnvelopeState& state, float input,
                             const ShapeMorph& shape, const EnvelopeChunkValues& v) noexcept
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
            e = vintageRelease (state, e, d, shape, role == EnvelopeRole::linked,
                                role != EnvelopeRole::stereoChannel, v);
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
