#include "processor/dsp/FastMath.h"

#include "DspTestCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{
using namespace tarno;

/** Distance of two finite floats of the same sign in units in the last place. */
std::int64_t ulpDistance (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof (ia));
    std::memcpy (&ib, &b, sizeof (ib));
    return std::abs ((std::int64_t) ia - (std::int64_t) ib);
}

TEST (FastMath, ExpIsWithinOneUlpOfTheStandardLibrary)
{
    // Gains from -100..+100 dB, the blend weight's -2..2, one-pole exponents down to -5, and
    // the rest of the fast range
    std::int64_t worst = 0;
    for (auto x = -86.9f; x < 86.9f; x += 0.00037f)
        worst = std::max (worst, ulpDistance (fastExp (x), std::exp (x)));

    for (auto x = -0.001f; x < 0.001f; x += 1.3e-8f)
        worst = std::max (worst, ulpDistance (fastExp (x), std::exp (x)));

    EXPECT_LE (worst, 1);
    EXPECT_EQ (fastExp (0.0f), 1.0f);
}

TEST (FastMath, LogIsWithinOneUlpOfTheStandardLibrary)
{
    // Detector levels and gains from 1e-12 up, and every float around 1
    std::int64_t worst = 0;
    for (auto x = 1.0e-12f; x < 1.0e4f; x *= 1.0000071f)
        worst = std::max (worst, ulpDistance (fastLog (x), std::log (x)));

    for (auto x = 0.999f; x < 1.001f; x = std::nextafter (x, 2.0f))
        worst = std::max (worst, ulpDistance (fastLog (x), std::log (x)));

    EXPECT_LE (worst, 1);
    EXPECT_EQ (fastLog (1.0f), 0.0f);
}

TEST (FastMath, PowIsWithinOneUlpOfTheStandardLibrary)
{
    // The vintage release's progress (0..1) to the powers of its blend weight (0.8..6)
    std::mt19937 random (1);
    std::uniform_real_distribution<float> progress (0.0f, 1.0f), power (0.8f, 6.0f);
    std::int64_t worst = 0;

    for (int i = 0; i < 1000000; ++i)
    {
        auto p = progress (random);
        p = i % 2 == 0 ? p : p * p * p * p;
        const auto e = power (random);
        const auto expected = std::pow (p, e);

        if (expected >= std::numeric_limits<float>::min())
            worst = std::max (worst, ulpDistance (fastPow (p, e), expected));
    }

    EXPECT_LE (worst, 1);
    EXPECT_EQ (fastPow (1.0f, 3.3f), 1.0f);
}

TEST (FastMath, ArgumentsOutsideTheFastRangeBehaveAsTheStandardLibrary)
{
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    EXPECT_EQ (fastExp (100.0f), inf);
    EXPECT_EQ (fastExp (-200.0f), 0.0f);
    EXPECT_EQ (fastExp (-inf), 0.0f);
    EXPECT_TRUE (std::isnan (fastExp (nan)));
    EXPECT_EQ (fastExp (-87.5f), std::exp (-87.5f));

    EXPECT_EQ (fastLog (0.0f), -inf);
    EXPECT_EQ (fastLog (inf), inf);
    EXPECT_TRUE (std::isnan (fastLog (-1.0f)));
    EXPECT_TRUE (std::isnan (fastLog (nan)));
    EXPECT_EQ (fastLog (1.0e-40f), std::log (1.0e-40f));

    EXPECT_EQ (fastPow (0.0f, 2.0f), 0.0f);
    EXPECT_EQ (fastPow (1.0e-30f, 6.0f), std::pow (1.0e-30f, 6.0f));
}

} // namespace

namespace
{
using namespace tarno;

using test::sameBits;

TEST (FastMath, PairsGiveTheScalarResultsBitForBit)
{
    // Each pair mixes a fast-range lane with values from both ranges, so the vector path and
    // its fallback are both taken.
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const float specials[] { 0.0f, -0.0f, 1.0f, -1.0f, 86.9f, -86.9f, 87.5f, -200.0f, 1.0e-40f, 1.0e-12f,
                             3.0e38f, inf, -inf, nan };

    std::mt19937 random (7);
    std::uniform_real_distribution<float> wide (-90.0f, 90.0f), level (0.0f, 4.0f);
    std::vector<float> values (std::begin (specials), std::end (specials));

    for (int i = 0; i < 20000; ++i)
    {
        values.push_back (wide (random));
        values.push_back (level (random));
    }

    for (size_t i = 0; i + 1 < values.size(); ++i)
    {
        const auto a = values[i], b = values[(i * 7919 + 1) % values.size()];
        const auto e = fastExp (SamplePair::of (a, b));
        const auto l = fastLog (SamplePair::of (a, b));

        ASSERT_TRUE (sameBits (e.left(), fastExp (a)) && sameBits (e.right(), fastExp (b))) << a << ", " << b;
        ASSERT_TRUE (sameBits (l.left(), fastLog (a)) && sameBits (l.right(), fastLog (b))) << a << ", " << b;

        // pow with an exponent per lane, up to 6 (as the release laws use) and beyond, where
        // a tiny base leaves the fast range
        const auto x = std::abs (a) * 0.25f, y = std::abs (b) * 0.25f;
        const auto ex = 0.5f + (float) (i % 13), ey = 0.8f + (float) (i % 7);
        const auto p = fastPow (SamplePair::of (x, y), SamplePair::of (ex, ey));
        ASSERT_TRUE (sameBits (p.left(), fastPow (x, ex)) && sameBits (p.right(), fastPow (y, ey))) << x << ", " << y;
    }
}

} // namespace
