#pragma once

#include "processor/dsp/EnvelopeFollower.h"

namespace tarno
{
#if TARNO_SAMPLE_PAIR_SSE2
/** The three envelopes of the stereo vintage detector (linked, channel 0, channel 1) in lanes
    0 to 2 of one register, for a release shape at rest off its centre.

    Each sample works out both the attack and the vintage release law on every lane and keeps
    the one advanceEnvelope would take: the same float and double operations in the same order
    per lane, so every envelope is bit for bit the one of three separate calls, without their
    branches and with one set of exp, log and pow for all three. The release coefficients of
    the two channel envelopes do not change within a chunk (their law has no speed-up below
    the threshold); the linked one's are recomputed when its speed-up changes, as the scalar
    law's memo does.
*/
class VintageEnvelopeLanes
{
public:
    /** True when advanceEnvelope would take the vintage release law with a blend on every
        envelope for the whole chunk: vintage mode, the shape at rest off its centre, and both
        laws with a non-zero amount. Otherwise the envelopes run one by one. */
    static bool canRun (const EnvelopeChunkValues& v, const ShapeMorph& shape, const VintageReleaseLaw& linkedLaw,
                        const VintageReleaseLaw& channelLaw) noexcept
    {
        return v.vintage && ! v.shapeMoving && ! shape.isCentre && ! juce::exactlyEqual (linkedLaw.amount, 0.0f)
            && ! juce::exactlyEqual (channelLaw.amount, 0.0f);
    }

    VintageEnvelopeLanes (EnvelopeState& linked, EnvelopeState& left, EnvelopeState& right, const VintageReleaseLaw& linkedLaw,
                          const VintageReleaseLaw& channelLaw, const EnvelopeChunkValues& values) noexcept
        : states { &linked, &left, &right },
          linkedReleaseLaw (linkedLaw),
          v (values),
          envelope (lanes (linked.envelope, left.envelope, right.envelope)),
          startLevel (lanes (linked.startLevel, left.startLevel, right.startLevel)),
          releaseActive (_mm_castsi128_ps (_mm_setr_epi32 (linked.releaseActive ? -1 : 0, left.releaseActive ? -1 : 0,
                                                             right.releaseActive ? -1 : 0, right.releaseActive ? -1 : 0))),
          startFraction (lanes (linkedLaw.startFraction, channelLaw.startFraction, channelLaw.startFraction)),
          amount (lanes (linkedLaw.amount, channelLaw.amount, channelLaw.amount)),
          power (lanes (linkedLaw.power, channelLaw.power, channelLaw.power)),
          plainShare (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (1.0f), amount), _mm_set1_ps (values.releaseCoeff)))
    {
        const auto channelFast = fastCoefficient (channelLaw, 1.0f);
        const auto channelSlow = slowCoefficient (channelLaw, 1.0f);
        fast = _mm_set1_ps (channelFast);
        slow = _mm_set1_ps (channelSlow);
        updateEndCoefficients();
    }

    /** One sample of the three envelopes from their detector inputs; returns the new
        envelopes in lanes 0 to 2. */
    __m128 advance (float linkedInput, float leftInput, float rightInput) noexcept
    {
        const auto d = lanes (linkedInput, leftInput, rightInput);
        const auto e = envelope;
        const auto one = _mm_set1_ps (1.0f);
        const auto zero = _mm_setzero_ps();
        const auto rising = _mm_cmpgt_ps (d, e);
        attacked = _mm_or_ps (attacked, rising);

        const auto towardsInput = _mm_sub_ps (e, d);

        // Attack: small overshoots use the faster coefficient, large ones the normal one.
        const auto overshoot = _mm_div_ps (_mm_max_ps (zero, _mm_sub_ps (d, e)), _mm_max_ps (d, _mm_set1_ps (1.0e-12f)));
        const auto w = smoothstep (overshoot);
        const auto attackCoeff = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (one, w), _mm_set1_ps (v.fastAttackCoeff)),
                                             _mm_mul_ps (w, _mm_set1_ps (v.attackCoeff)));
        const auto attacking = _mm_add_ps (d, _mm_mul_ps (towardsInput, attackCoeff));

        // Release: a release that begins captures its start level.
        const auto captured = _mm_add_ps (d, _mm_mul_ps (towardsInput, startFraction));
        const auto start = selectLanes (releaseActive, startLevel, captured);
        updateLinkedCoefficients (e);

        const auto progress = _mm_div_ps (_mm_max_ps (towardsInput, zero), _mm_max_ps (_mm_sub_ps (start, d), _mm_set1_ps (1.0e-9f)));
        const auto p = _mm_min_ps (one, _mm_max_ps (zero, progress));
        const auto isStart = _mm_cmpeq_ps (p, one);
        const auto isEnd = _mm_cmpeq_ps (p, zero);
        const auto atAnEnd = _mm_or_ps (isStart, isEnd);

        // Most of the time every release is still above its start level (a progress of 1) or
        // attacking (0), where the blend weight and so the coefficient are constants.
        const auto releaseCoeff = _mm_movemask_ps (atAnEnd) == 15 ? selectLanes (isStart, coefficientAtStart, coefficientAtEnd)
                                                                  : releaseCoefficient (blendWeight (p, isStart, isEnd, atAnEnd));
        const auto releasing = _mm_add_ps (d, _mm_mul_ps (towardsInput, releaseCoeff));

        envelope = selectLanes (rising, attacking, releasing);
        startLevel = selectLanes (rising, startLevel, start);
        releaseActive = _mm_andnot_ps (rising, _mm_castsi128_ps (_mm_set1_epi32 (-1)));
        return envelope;
    }

    /** Writes the envelopes, start levels and release flags back, and clears the hold of every
        envelope that attacked. */
    void store() const noexcept
    {
        alignas (16) float e[4], s[4];
        _mm_store_ps (e, envelope);
        _mm_store_ps (s, startLevel);
        const auto active = _mm_movemask_ps (releaseActive);
        const auto attackedMask = _mm_movemask_ps (attacked);

        for (int lane = 0; lane < 3; ++lane)
        {
            auto& state = *states[lane];
            state.envelope = e[lane];
            state.startLevel = s[lane];
            state.releaseActive = (active & (1 << lane)) != 0;

            if ((attackedMask & (1 << lane)) != 0)
                state.holdSamples = 0;
        }
    }

private:
    static __m128 lanes (float linked, float left, float right) noexcept { return _mm_setr_ps (linked, left, right, right); }

    static __m128 smoothstep (__m128 x) noexcept
    {
        x = _mm_min_ps (_mm_set1_ps (1.0f), _mm_max_ps (_mm_setzero_ps(), x));
        return _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (3.0f), _mm_mul_ps (_mm_set1_ps (2.0f), x)), x), x);
    }

    float fastCoefficient (const VintageReleaseLaw& law, float k) const noexcept
    {
        return onePoleCoefficient (juce::jmax (0.01f, v.releaseSeconds * law.fast * k), v.floorFast, v.sampleRate);
    }

    float slowCoefficient (const VintageReleaseLaw& law, float k) const noexcept
    {
        return onePoleCoefficient (juce::jmax (0.012f, v.releaseSeconds * law.slow * k), v.floorSlow, v.sampleRate);
    }

    /** The linked envelope's speed-up below the threshold, as vintageRelease works it out. */
    void updateLinkedCoefficients (__m128 e) noexcept
    {
        const auto z = linkedReleaseLaw.linkedAmount;
        const auto q = juce::jmap (clamp01 (_mm_cvtss_f32 (e) / v.thresholdGain), 0.0f, 1.0f, 0.85f, 1.0f);
        const auto k = q * z + (1.0f - z);

        if (juce::exactlyEqual (linkedKey, k))
            return;

        linkedKey = k;
        fast = _mm_move_ss (fast, _mm_set_ss (fastCoefficient (linkedReleaseLaw, k)));
        slow = _mm_move_ss (slow, _mm_set_ss (slowCoefficient (linkedReleaseLaw, k)));
        updateEndCoefficients();
    }

    /** The release law's coefficient for a blend weight sigma on each lane. */
    __m128 releaseCoefficient (__m128 sigma) const noexcept
    {
        const auto blend = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (1.0f), sigma), fast), _mm_mul_ps (sigma, slow));
        return _mm_add_ps (_mm_mul_ps (blend, amount), plainShare);
    }

    /** The coefficients at the blend weight's two constant end points. */
    void updateEndCoefficients() noexcept
    {
        coefficientAtStart = releaseCoefficient (_mm_set1_ps (weightAtStart()));
        coefficientAtEnd = releaseCoefficient (_mm_set1_ps (weightAtEnd()));
    }

    static float weightAtStart() noexcept { return vintageBlendWeight (1.0f, 1.0f); }
    static float weightAtEnd() noexcept   { return vintageBlendWeight (0.0f, 1.0f); }

    /** vintageBlendWeight on every lane: its end points are its constants, the rest go
        through one pow and one exp for all lanes. */
    __m128 blendWeight (__m128 p, __m128 isStart, __m128 isEnd, __m128 atAnEnd) const noexcept
    {
        const auto inside = selectLanes (atAnEnd, _mm_set1_ps (0.5f), p);

        const auto curved = fastPowOfFourLanes (SamplePair { inside }, SamplePair { power }).v;
        const auto exponent = _mm_mul_ps (_mm_set1_ps (-4.0f), _mm_sub_ps (curved, _mm_set1_ps (0.5f)));
        const auto weight = _mm_div_ps (_mm_set1_ps (1.0f), _mm_add_ps (_mm_set1_ps (1.0f), fastExpOfFourLanes (SamplePair { exponent }).v));

        return selectLanes (isStart, _mm_set1_ps (weightAtStart()), selectLanes (isEnd, _mm_set1_ps (weightAtEnd()), weight));
    }

    EnvelopeState* states[3];
    const VintageReleaseLaw& linkedReleaseLaw;
    const EnvelopeChunkValues& v;

    __m128 envelope, startLevel, releaseActive;
    __m128 attacked = _mm_setzero_ps();
    const __m128 startFraction, amount, power, plainShare;
    __m128 fast, slow;
    __m128 coefficientAtStart, coefficientAtEnd;
    float linkedKey = -1.0f;   // no speed-up factor is negative
};
#endif

} // namespace tarno
