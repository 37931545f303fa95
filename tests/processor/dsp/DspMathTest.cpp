/*
 * Checks the scalar and two-lane DSP helpers against fixed expected values and against each other:
 * table index rounding, sidechain filter index mapping, the soft-knee and Detail gain curves, the
 * shape morph, the saturators, and the LFO wavetables with their phase accumulator. The pair tests
 * give the same levels to the SamplePair overloads and to the float versions and require identical
 * bit patterns, so both paths must stay in step whenever either changes. Each test builds its own
 * inputs, and the tests share no state of their own.
 */
#include "processor/dsp/DspMath.h"
#include "processor/dsp/LfoWavetables.h"

#include "DspTestCases.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace tarno;

TEST (DspMath, CoefficientTableIndexRoundsTiesToEvenAndClamps)
{
    struct Case { float value, low, high; int expected; };
    const Case cases[] = {
        { 0.0f, -24.0f, 24.0f, 128 },     // 127.5 -> 128 (even)
        { -24.0f, -24.0f, 24.0f, 0 },
        { 24.0f, -24.0f, 24.0f, 255 },
        { 99.0f, -24.0f, 24.0f, 255 },
        { -99.0f, -24.0f, 24.0f, 0 },
        { 1.25f, 0.0f, 5.0f, 64 },         // 63.75 -> 64
        { 3.0f, 5.0f, 5.0f, 0 },           // empty range
    };

    for (const auto& c : cases)
        EXPECT_EQ (coefficientTableIndex (c.value, c.low, c.high), c.expected) << c.value << " in " << c.low << ".." << c.high;
}

TEST (DspMath, SidechainIndexConversions)
{
    // By these expectations the high-pass index maps to index + 9 Hz from 1 upward (1 to 10, 61 to
    // 70, 241 to 250). An index of 0 or below gives 0, and anything past 241 is held at 250.
    EXPECT_EQ (hpfScIndexToHz (-3), 0);
    EXPECT_EQ (hpfScIndexToHz (0), 0);
    EXPECT_EQ (hpfScIndexToHz (1), 10);
    EXPECT_EQ (hpfScIndexToHz (61), 70);
    EXPECT_EQ (hpfScIndexToHz (241), 250);
    EXPECT_EQ (hpfScIndexToHz (500), 250);

    // The low-pass index steps by 100 Hz from 1000 Hz at index 0, so 5 gives 1500 and 190 gives
    // 20000. Negative indices give 1000, and any index above 190 gives 0.
    EXPECT_EQ (lpfScIndexToHz (-1), 1000.0f);
    EXPECT_EQ (lpfScIndexToHz (0), 1000.0f);
    EXPECT_EQ (lpfScIndexToHz (5), 1500.0f);
    EXPECT_EQ (lpfScIndexToHz (190), 20000.0f);
    EXPECT_EQ (lpfScIndexToHz (191), 0.0f);
    EXPECT_EQ (lpfScIndexToHz (400), 0.0f);
}

TEST (DspMath, SoftKneeMeetsTheHardCurveAtTheKneeEdges)
{
    // A 6 dB knee centred on the -13 dB threshold spans -16 to -10 dB, and both edges are among
    // the levels tested below. The level -40 lies under the knee and -1 and 0 lie above it, where
    // the soft curve must equal the hard one.
    const auto thr = -13.0f, ratio = 4.0f, knee = 6.0f;
    // Hard-knee gain change in dB. For example, -5 dB at ratio 4 gives 8 / 4 - 13 + 5 = -6 dB.
    const auto hardDb = [&] (float l) { return l > thr ? (l - thr) / ratio + thr - l : 0.0f; };

    for (const auto level : { -40.0f, -16.0f, -10.0f, -1.0f, 0.0f })
        EXPECT_NEAR (juce::Decibels::gainToDecibels (softKneeGain (level, thr, ratio, knee)), hardDb (level), 1.0e-4f) << level;

    // Inside the knee the reduction lies between none and the hard value.
    const auto inside = juce::Decibels::gainToDecibels (softKneeGain (-13.0f, thr, ratio, knee));
    EXPECT_LT (inside, 0.0f);
    EXPECT_GT (inside, -1.0f);
    // A knee of 0.0001 dB or less is hard.
    EXPECT_EQ (softKneeGain (-12.0f, thr, ratio, 0.0f), decibelsToGain (hardDb (-12.0f)));
    // At the threshold the hard curve gives no reduction, so a zero knee must return a gain of
    // exactly 1. At -12 dB the same zero knee gives 1 / 4 - 1 = -0.75 dB.
    EXPECT_EQ (softKneeGain (-13.0f, thr, ratio, 0.0f), 1.0f);
}

TEST (DspMath, SoftKneeGainInDecibelsIsTheLinearGainsLevel)
{
    // The vintage gain smoother takes its target from the dB value instead of taking the linear
    // gain back to dB: the two may differ only by the rounding of exp and log.
    auto worst = 0.0;
    // Every pair of knee and ratio is swept from -130 to 30 dB in steps of 0.0031 dB.
    for (const auto knee : { 0.0f, 3.0f, 18.0f })
        for (const auto ratio : { 1.0f, 4.0f, 66.0f })
            for (auto level = -130.0f; level < 30.0f; level += 0.0031f)
            {
                const auto db = softKneeGainDb (level, -13.0f, ratio, knee);
                const auto gain = softKneeGain (level, -13.0f, ratio, knee);

                // Results at or below -100 dB are left out. Each remaining error may exceed the
                // 1e-6 dB bound by up to 2e-7 of the value's magnitude, so at -50 dB an error of
                // up to 1e-5 + 1e-6 is accepted.
                if (db > -100.0f)
                    worst = std::max (worst, std::abs ((double) gainToDecibelsUnfloored (gain) - db) - 2.0e-7 * std::abs (db));
            }

    EXPECT_LE (worst, 1.0e-6);
}

TEST (DspMath, DetailBoostStaysWithinItsLimits)
{
    // Zero and negative Detail amounts, and levels at or above the threshold, must give no boost
    // at all.
    EXPECT_EQ (detailBoostDb (-13.0f, -13.0f, 12.0f), 0.0f);   // at the threshold
    EXPECT_EQ (detailBoostDb (-5.0f, -13.0f, 12.0f), 0.0f);    // above it
    EXPECT_EQ (detailBoostDb (-60.0f, -13.0f, 0.0f), 0.0f);
    EXPECT_EQ (detailBoostDb (-60.0f, -13.0f, -3.0f), 0.0f);
    EXPECT_NEAR (detailBoostDb (-60.0f, -13.0f, 12.0f), 11.04f, 1.0e-4f);
    EXPECT_NEAR (detailBoostDb (-60.0f, -13.0f, 30.0f), 11.04f, 1.0e-4f); // limited to 12 dB of Detail
    // The boost must be positive just below the threshold and larger at -30 dB than at -20 dB, so
    // it grows as the level falls further under the threshold.
    EXPECT_GT (detailBoostDb (-20.0f, -13.0f, 12.0f), 0.0f);
    EXPECT_LT (detailBoostDb (-20.0f, -13.0f, 12.0f), detailBoostDb (-30.0f, -13.0f, 12.0f));
}

TEST (DspMath, PairCurvesGiveTheScalarResultsBitForBit)
{
    // The stereo gain computer and Detail take both channels at once; each lane must be the
    // float curve exactly, on both sides of every branch the float versions take.
    using test::sameBits;
    // NaN is among the levels, so its handling in each branch must match too. sameBits compares
    // bit patterns, so any difference in a NaN's bits or a zero's sign between the lanes and the
    // scalar curves fails the test.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // A knee of 0.00005 falls under the 0.0001 dB limit below which the knee is hard, and a Detail
    // of 0.0000005 sits just above zero. Both values put the lanes right next to a branch
    // boundary.
    const float kneesDb[] { 0.0f, 0.00005f, 3.0f, 12.0f, 18.0f };
    const float ratios[] { 1.0f, 2.5f, 4.0f, 51.0f };
    const float details[] { -3.0f, 0.0f, 0.0000005f, 2.0f, 6.0f, 12.0f, 30.0f };

    std::vector<float> levels { nan, -100.0f, -13.0f, 0.0f, 6.0f };
    for (auto db = -40.0f; db <= 10.0f; db += 0.37f)
        levels.push_back (db);

    for (size_t i = 0; i < levels.size(); ++i)
    {
        // The right lane takes the level at (i * 7 + 3) modulo the count, so each left level meets
        // a different partner. For example, with i = 0 the left is NaN and the right is the level
        // at index 3, which is 0 dB.
        const auto left = levels[i], right = levels[(i * 7 + 3) % levels.size()];
        const auto pair = SamplePair::of (left, right);

        for (auto knee : kneesDb)
            for (auto ratio : ratios)
            {
                const auto db = softKneeGainDb (pair, -13.0f, ratio, knee);
                ASSERT_TRUE (sameBits (db.left(), softKneeGainDb (left, -13.0f, ratio, knee))
                             && sameBits (db.right(), softKneeGainDb (right, -13.0f, ratio, knee)))
                    << left << ", " << right << ", knee " << knee << ", ratio " << ratio;
            }

        for (auto detail : details)
        {
            const auto boost = detailBoostDb (pair, -13.0f, detail);
            ASSERT_TRUE (sameBits (boost.left(), detailBoostDb (left, -13.0f, detail))
                         && sameBits (boost.right(), detailBoostDb (right, -13.0f, detail)))
                << left << ", " << right << ", detail " << detail;
        }
    }
}

TEST (DspMath, ShapeMorphFillsOnlyItsSide)
{
    // 0.5 is the centre, where neither side's powers are set.
    const auto centre = shapeMorph (0.5f);
    EXPECT_TRUE (centre.isCentre);
    EXPECT_EQ (centre.positivePow16, 0.0f);
    EXPECT_EQ (centre.negativePow16, 0.0f);

    const auto full = shapeMorph (1.0f);
    EXPECT_FALSE (full.isCentre);
    EXPECT_FLOAT_EQ (full.positivePow13, 1.0f);
    EXPECT_EQ (full.negative, 0.0f);

    // 0.25 lies halfway down the negative side, so only the negative fields are filled and the
    // amount is (0.5 - 0.25) * 2 = 0.5. By the same scaling, 1.0 is the positive end with an
    // amount of 1.
    const auto low = shapeMorph (0.25f);
    EXPECT_FLOAT_EQ (low.negative, 0.5f);
    EXPECT_FLOAT_EQ (low.negativePow16, std::pow (0.5f, 1.6f));
    EXPECT_EQ (low.positivePow13, 0.0f);
}

TEST (DspMath, SaturatorsAreOddAroundZeroAndBounded)
{
    for (const auto x : { 0.1f, 0.7f, 2.0f, 50.0f })
    {
        EXPECT_FLOAT_EQ (padeTanh (-x), -padeTanh (x));
        EXPECT_LE (std::abs (padeTanh (x)), 1.0f);
        EXPECT_FLOAT_EQ (driveShaper (-x, 1.0f), -driveShaper (x, 1.0f));
    }

    // The equality means the Padé curve is already flat at 2.7, so any larger input gives the same
    // output.
    EXPECT_EQ (padeTanh (1.0e6f), padeTanh (2.7f));
    // The analog stage's saturator leaves silence silent and stays close to its input.
    EXPECT_EQ (biasedSaturator (0.0f, 1.012f, 0.0012f, 0.01f), 0.0f);
    EXPECT_NEAR (biasedSaturator (0.5f, 1.012f, 0.0012f, 0.01f), 0.5f, 0.005f);
}

TEST (LfoWavetables, SmoothZeroMeanWavesWithAUnitPeak)
{
    const auto& tables = lfoWavetables();

    // Each table must peak at exactly 1, average zero and have a trough between -0.88 and -0.79,
    // so no table is symmetric about zero.
    for (size_t t = 0; t < tables.size(); ++t)
    {
        const auto& wave = tables[t];
        double sum = 0.0;
        auto highest = -2.0f, lowest = 2.0f;

        for (auto v : wave)
        {
            sum += v;
            highest = juce::jmax (highest, v);
            lowest = juce::jmin (lowest, v);
        }

        EXPECT_EQ (highest, 1.0f) << "table " << t;
        EXPECT_NEAR (sum / lfoTableSize, 0.0, 1.0e-6) << "table " << t;
        EXPECT_GE (lowest, -0.88f) << "table " << t;
        EXPECT_LE (lowest, -0.79f) << "table " << t;

        // Energy per harmonic from a plain DFT.
        double low = 0.0, belowLimit = 0.0, total = 0.0;
        // A direct DFT over harmonics 1 to lfoTableSize / 2 - 1. The DC bin is skipped, since the
        // mean check above already bounds it.
        for (int k = 1; k < lfoTableSize / 2; ++k)
        {
            std::complex<double> bin;
            for (int i = 0; i < lfoTableSize; ++i)
                bin += (double) wave[(size_t) i] * std::polar (1.0, -juce::MathConstants<double>::twoPi * k * i / lfoTableSize);

            const auto energy = std::norm (bin);
            total += energy;
            low += k <= 4 ? energy : 0.0;
            belowLimit += k < 64 ? energy : 0.0;
        }

        // Between 70 and 87 percent of the energy must sit in harmonics 1 to 4, and over 99
        // percent must lie below harmonic 64.
        EXPECT_GE (low / total, 0.70) << "table " << t;
        EXPECT_LE (low / total, 0.87) << "table " << t;
        EXPECT_GT (belowLimit / total, 0.99) << "table " << t;
    }

    // The same seed makes the same wave.
    EXPECT_EQ (makeLfoWavetable (7), tables[0]);
}

TEST (LfoWavetables, PhaseWrapsAndInterpolates)
{
    // The phase starts 10 below 2^32, so a step of 641 wraps it to 641 - 10 = 631. The call
    // advances the variable it is given in place.
    juce::uint32 phase = 0xFFFFFFFFu - 9u;
    const auto first = wavetableLfo (phase, 641, 0);
    EXPECT_EQ (phase, 631u);   // wrapped past 2^32
    EXPECT_NEAR (first, lfoWavetables()[0][0], 0.01f);

    // After a step of 1 the phase is exactly 2^20, which the test treats as the midpoint between
    // points 0 and 1. The output must therefore be the plain mean of those two points of table 1.
    juce::uint32 half = (1u << 20) - 1u; // halfway between points 0 and 1 after one step
    const auto mid = wavetableLfo (half, 1, 1);
    EXPECT_FLOAT_EQ (mid, 0.5f * (lfoWavetables()[1][0] + lfoWavetables()[1][1]));
}

} // namespace
