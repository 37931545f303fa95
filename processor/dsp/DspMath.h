#pragma once

#include "processor/dsp/FastMath.h"
#include "processor/dsp/SamplePair.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace tarno
{
/** The small curves and conversions shared by every stage of the compressor engine.

    All of them work in single precision. The ones that run per sample are defined inline here
    so that the engine's sample loops can inline them; the rest live in DspMath.cpp. The
    saturation curves take a float (one channel) or a SamplePair (a stereo frame).
*/

/** ln (10) / 20 and its inverse: dB = twentyOverLn10 * ln (gain). */
inline constexpr float ln10Over20 = 0.11512925464970229f;
inline constexpr float twentyOverLn10 = 8.6858896380650366f;

/** dB to linear gain, 0 at or below -100 dB (JUCE's decibelsToGain with its default floor).
    Computed as exp (dB ln(10) / 20) with fastExp, which agrees with 10^(dB / 20) to within
    float rounding and costs a fraction of pow; 0 dB gives exactly 1. */
inline float decibelsToGain (float db) noexcept
{
    if (juce::exactlyEqual (db, 0.0f))
        return 1.0f;

    return db > -100.0f ? fastExp (db * ln10Over20) : 0.0f;
}

/** decibelsToGain on the lanes of a pair, with the exponential given (fastExp for the two
    lanes of a frame, fastExpOfFourLanes for all four). */
template <typename Exp>
inline SamplePair decibelsToGain (SamplePair db, Exp&& exp) noexcept
{
    const auto one = SamplePair::broadcast (1.0f);
    const auto zero = SamplePair::broadcast (0.0f);

    return SamplePair::selectEqual (db, 0.0f, one, SamplePair::selectAbove (db, -100.0f, exp (db * ln10Over20), zero));
}

/** decibelsToGain on both channels of a pair. */
inline SamplePair decibelsToGain (SamplePair db) noexcept
{
    return decibelsToGain (db, [] (SamplePair x) { return fastExp (x); });
}

/** decibelsToGain through std::exp, for the gains of filter designs. A low-frequency section's
    float coefficients are so sensitive that a gain one unit in the last place away moves its
    response measurably, so the designs take their gains from the standard library, always the
    same whatever the per-sample paths use. */
inline float decibelsToDesignGain (float db) noexcept
{
    if (juce::exactlyEqual (db, 0.0f))
        return 1.0f;

    return db > -100.0f ? std::exp (db * ln10Over20) : 0.0f;
}

/** 20 log10 (x) computed through the natural logarithm, which is much faster than log10 in
    common C libraries and agrees with it to within float rounding. */
inline float gainToDecibelsUnfloored (float x) noexcept
{
    return twentyOverLn10 * fastLog (x);
}

/** Level to dB as the detector and gain computer use it: 20 log10 (x + 1e-12), floored at
    -100 dB; for a float (one channel) or a SamplePair (both). */
template <typename Value>
inline Value levelToDb (Value level) noexcept
{
    return atLeast (-100.0f, twentyOverLn10 * fastLog (level + 1.0e-12f));
}

/** levelToDb on all four lanes of a pair. */
inline SamplePair levelToDbOfFourLanes (SamplePair level) noexcept
{
    return atLeast (-100.0f, twentyOverLn10 * fastLogOfFourLanes (level + 1.0e-12f));
}

/** Limits a value to 0..1. */
inline float clamp01 (float x) noexcept
{
    return juce::jlimit (0.0f, 1.0f, x);
}

/** (3 - 2x) x^2 with x limited to 0..1. */
inline float smoothstep (float x) noexcept
{
    x = clamp01 (x);
    return (3.0f - 2.0f * x) * x * x;
}

/** Rational approximation of tanh: x limited to +-2.7, then x (27 + x^2) / (27 + 9 x^2). The
    tiny constant in the denominator keeps it finite whatever the compiler does with it. */
template <typename Value>
inline Value padeTanh (Value x) noexcept
{
    const auto c = limit (-2.7f, 2.7f, x);
    return c * (27.0f + c * c) / (27.0f + 9.0f * c * c + 0.000001f);
}

/** The input transformer's shaper: 93 % of the dry sample plus 7 % of a tanh-like curve of it,
    driven 1.7 times harder (times the drift gain in vintage mode). */
template <typename Value, typename Drive>
inline Value driveShaper (Value x, Drive drive) noexcept
{
    const auto c = limit (-2.7f, 2.7f, 1.7f * x * drive);
    return 0.93f * x + 0.07f * c * (c * c + 27.0f) / (9.0f * c * c + 27.0f + 0.000001f);
}

/** max (floor, exp (-1 / (seconds * sampleRate))) with seconds at least 10 microseconds: the
    coefficient of a one-pole smoother with that time constant. */
inline float onePoleCoefficient (float seconds, float floor, float sampleRate) noexcept
{
    return juce::jmax (floor, fastExp (-1.0f / (juce::jmax (seconds, 0.00001f) * sampleRate)));
}

/** Static gain curve with a soft knee: the gain change in dB (0 or less, give or take the
    rounding, for a ratio of 1 or more).

    @param levelDb      detector level in dB
    @param thresholdDb  threshold in dB
    @param ratio        compression ratio (> 0)
    @param kneeDb       knee width in dB; 0.0001 or less gives a hard knee
*/
inline float softKneeGainDb (float levelDb, float thresholdDb, float ratio, float kneeDb) noexcept
{
    const auto over = levelDb - thresholdDb;

    if (kneeDb <= 0.0001f)
        return levelDb <= thresholdDb ? 0.0f : over / ratio + thresholdDb - levelDb;

    if (over <= -kneeDb * 0.5f)
        return 0.0f;

    if (over >= kneeDb * 0.5f)
        return over / ratio + thresholdDb - levelDb;

    const auto intoKnee = over + kneeDb * 0.5f;
    return (1.0f / ratio - 1.0f) * intoKnee * intoKnee / (2.0f * kneeDb);
}

/** softKneeGainDb on both channels of a pair, bit for bit the float version on each, without
    its branches. */
inline SamplePair softKneeGainDb (SamplePair levelDb, float thresholdDb, float ratio, float kneeDb) noexcept
{
    const auto zero = SamplePair::broadcast (0.0f);
    const auto over = levelDb - thresholdDb;
    const auto above = over / ratio + thresholdDb - levelDb;

    if (kneeDb <= 0.0001f)
        return SamplePair::selectAtMost (levelDb, SamplePair::broadcast (thresholdDb), zero, above);

    const auto intoKnee = over + kneeDb * 0.5f;
    const auto inKnee = (1.0f / ratio - 1.0f) * intoKnee * intoKnee / (2.0f * kneeDb);

    return SamplePair::selectAtMost (over, SamplePair::broadcast (-kneeDb * 0.5f), zero,
                                     SamplePair::selectAtLeast (over, SamplePair::broadcast (kneeDb * 0.5f), above, inKnee));
}

/** The soft-knee curve as a linear gain (exactly 1 where it leaves the level alone). */
inline float softKneeGain (float levelDb, float thresholdDb, float ratio, float kneeDb) noexcept
{
    return decibelsToGain (softKneeGainDb (levelDb, thresholdDb, ratio, kneeDb));
}

/** The Detail boost in dB for a detector level below the threshold: nothing at or above the
    threshold, rising smoothly to nearly the full Detail amount (at most 12 dB, scaled down
    slightly at high settings) 9 to 12 dB below it. */
inline float detailBoostDb (float levelDb, float thresholdDb, float detailDb) noexcept
{
    if (detailDb < 0.0f)
        return 0.0f;

    detailDb = juce::jmin (detailDb, 12.0f);

    if (detailDb <= 0.000001f || thresholdDb - levelDb <= 0.0f)
        return 0.0f;

    const auto u = detailDb / 12.0f;
    const auto t = clamp01 ((thresholdDb - levelDb) / (9.0f + 3.0f * u));
    return (3.0f - 2.0f * t) * t * t * detailDb * (1.0f - 0.08f * u * u);
}

/** detailBoostDb on both channels of a pair, bit for bit the float version on each, without
    its branch on the level. */
inline SamplePair detailBoostDb (SamplePair levelDb, float thresholdDb, float detailDb) noexcept
{
    const auto zero = SamplePair::broadcast (0.0f);

    if (detailDb < 0.0f)
        return zero;

    detailDb = juce::jmin (detailDb, 12.0f);

    if (detailDb <= 0.000001f)
        return zero;

    const auto below = thresholdDb - levelDb;
    const auto u = detailDb / 12.0f;
    const auto t = limit (0.0f, 1.0f, below / (9.0f + 3.0f * u));
    const auto boost = (3.0f - 2.0f * t) * t * t * detailDb * (1.0f - 0.08f * u * u);
    return SamplePair::selectAtMost (below, zero, zero, boost);
}

/** The release-shape ("DC Threshold") control turned into the powers the release laws use.
    x runs from -1 to 1 (0 in the centre); only the fields of x's side are non-zero. */
struct ShapeMorph
{
    float bipolar = 0.0f;        // x
    bool isCentre = true;        // |x| <= 0.00001
    float negative = 0.0f;       // |x| when x < -0.00001
    float positivePow13 = 0.0f;  // x^1.3 when x > 0.00001
    float positivePow16 = 0.0f;  // x^1.6 when x > 0.00001
    float negativePow13 = 0.0f;  // |x|^1.3 when x < -0.00001
    float negativePow16 = 0.0f;  // |x|^1.6 when x < -0.00001
};

/** Builds the ShapeMorph of a 0..1 control value. */
ShapeMorph shapeMorph (float value) noexcept;

/** Position of value within low..high (0 when high <= low) as an index 0..255 of a coefficient
    table, rounded to the nearest integer, ties to even. */
int coefficientTableIndex (float value, float low, float high) noexcept;

/** Sidechain high-pass index to Hz: 0 (off) for index <= 0, index + 9 below 242, else 250. */
int hpfScIndexToHz (int index) noexcept;

/** Sidechain low-pass index to Hz: 1000 for a negative index, 1000 + 100 index up to 190,
    0 (off) for 191 and above. */
float lpfScIndexToHz (int index) noexcept;

/** A faint asymmetric saturation: padeTanh shifted by bias, its offset removed and its gain
    normalised by its slope at the bias point, mixed into x by amount. */
inline float biasedSaturator (float x, float drive, float bias, float amount) noexcept
{
    const auto p0 = padeTanh (drive * bias);
    const auto y = (padeTanh ((x + bias) * drive) - p0) / juce::jmax ((1.0f - p0 * p0) * drive, 0.05f);
    return x + amount * (y - x);
}

/** Highest frequency the engine designs a filter for at a sample rate: no limit from 44.1 kHz
    up (every design lies below Nyquist there), 0.45 of the rate below it. */
inline float filterFrequencyLimit (float sampleRate) noexcept
{
    return sampleRate < 44100.0f ? 0.45f * sampleRate : std::numeric_limits<float>::max();
}

} // namespace tarno
