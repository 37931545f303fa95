#pragma once

#include "processor/dsp/SamplePair.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tarno
{
/** Exponential, natural logarithm and power for the engine's per-sample paths.

    The C library's expf and logf are accurate but are calls that the compiler cannot inline,
    and every call makes it spill the sample loop's live values. These are inline and work in
    double precision internally: a table of 32 powers of 2^(1/32) or of 16 reciprocals with
    their logarithms leaves a short polynomial over a tiny interval (exp: |r| <= ln2 / 64 with
    terms to r^4, error below 1.3e-12; log: |r| <= 0.03 with terms to r^6, error below 4e-12).
    The only error that reaches the float result is its final rounding, so every result is
    within one unit in the last place of the exact value: at most 1.2e-7 relative (the unit
    tests hold each function to that against the standard library over the ranges the engine
    uses). Nearly always the result is the correctly rounded float, the same as the C
    library's.

    Arguments outside the fast range (|x| >= 87 for exp, zero, negative, subnormal, infinite or
    NaN for log) go to the standard functions, so the special cases behave as std:: does.

    fastExp and fastLog also take a SamplePair (both channels of a stereo frame): with SSE2 the
    two channels then go through one set of double-precision instructions, with results bit for
    bit those of the float versions.
*/
namespace fastmath
{
    /** 2^(j/32) for j = 0..31. */
    inline constexpr double exp2Table[32] {
        0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
        0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
        0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
        0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
        0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
        0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0,
        0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
        0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0
    };

    /** The mantissa range 0.6992..1.3984 in 16 steps of 2^19 float bit patterns: the reciprocal
        of each step's centre (exactly 1 for the step that holds 1, so log (1) is exactly 0) and
        minus its logarithm. */
    inline constexpr double logReciprocals[16] {
        0x1.661ec6a5122f9p+0, 0x1.571ed3c506b3ap+0, 0x1.49539e3b2d067p+0, 0x1.3c995a47babe7p+0,
        0x1.30d190130d190p+0, 0x1.25e22708092f1p+0, 0x1.1bb4a4046ed29p+0, 0x1.12358e75d3033p+0,
        0x1.0953f39010954p+0, 0x1.0000000000000p+0, 0x1.e573ac901e574p-1, 0x1.ca4b3055ee191p-1,
        0x1.b2036406c80d9p-1, 0x1.9c2d14ee4a102p-1, 0x1.886e5f0abb04ap-1, 0x1.767dce434a9b1p-1
    };

    inline constexpr double logCentres[16] {
        -0x1.57bf753c8d1fbp-2, -0x1.2bef07cdc9355p-2, -0x1.01eae5626c691p-2, -0x1.b31d8575bce3bp-3,
        -0x1.6574ebe8c1339p-3, -0x1.1aa2b7e23f729p-3, -0x1.a4e7640b1bc38p-4, -0x1.1973bd1465561p-4,
        -0x1.252f32f8d1840p-5, 0.0, 0x1.b42dd711971b9p-5, 0x1.c5e548f5bc743p-4,
        0x1.526e5e3a1b438p-3, 0x1.bc286742d8cd4p-3, 0x1.1058bf9ae4ad4p-2, 0x1.404308686a7e4p-2
    };

    inline constexpr double ln2 = 0x1.62e42fefa39efp-1;

    // exp's range reduction: y = (k + f) ln2 / 32 with k an integer
    inline constexpr double thirtyTwoOverLn2 = 0x1.71547652b82fep+5;
    inline constexpr double ln2OverThirtyTwo = 0x1.62e42fefa39efp-6;
    inline constexpr double roundingShift = 0x1.8p52;   // adding and removing it rounds to an integer

    // log's range reduction: the float bit pattern of 0.69921875, where the mantissa range
    // starts, and the sign and exponent bits of a float
    inline constexpr std::uint32_t logRangeStart = 0x3f330000;
    inline constexpr std::uint32_t signAndExponentBits = 0xff800000u;

    /** e^y for |y| < 87 (the caller checks), in double, before rounding to float. */
    inline double expInRange (double y) noexcept
    {
        const auto z = y * thirtyTwoOverLn2;
        const auto kd = (z + roundingShift) - roundingShift;
        const auto k = (std::int64_t) kd;
        const auto r = (z - kd) * ln2OverThirtyTwo;

        // e^r to r^4, evaluated in two halves so the multiplications overlap
        const auto r2 = r * r;
        const auto p = (1.0 + r) + r2 * ((0.5 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0));

        // 2^(k/32): the table's entry with k / 32 added to its exponent
        std::uint64_t bits;
        std::memcpy (&bits, &exp2Table[k & 31], sizeof (bits));
        bits += (std::uint64_t) (k >> 5) << 52;
        double scale;
        std::memcpy (&scale, &bits, sizeof (scale));

        return scale * p;
    }

    /** ln x in double for a positive, normal, finite float x (the caller checks). */
    inline double logOfNormal (float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));

        // x = m 2^e with m in 0.6992..1.3984; the step of m picks the table entry
        const auto offset = bits - logRangeStart;
        const auto step = (offset >> 19) & 15;
        const auto e = (std::int32_t) offset >> 23;
        const std::uint32_t mantissaBits = bits - (offset & signAndExponentBits);
        float m;
        std::memcpy (&m, &mantissaBits, sizeof (m));

        // ln x = e ln2 - ln (1 / c) + ln (m / c), with m / c within 3 % of 1
        const auto r = (double) m * logReciprocals[step] - 1.0;
        const auto r2 = r * r;
        const auto r4 = r2 * r2;
        const auto series = r + r2 * (-0.5 + r * (1.0 / 3.0))
                          + r4 * ((-0.25 + r * 0.2) + r2 * (-1.0 / 6.0));

        return (double) e * ln2 + logCentres[step] + series;
    }

    inline bool isPositiveNormal (float x) noexcept
    {
        return x >= std::numeric_limits<float>::min() && x <= std::numeric_limits<float>::max();
    }
} // namespace fastmath

#if TARNO_SAMPLE_PAIR_SSE2
namespace fastmath
{
    /** expInRange on the two lanes of y. */
    inline __m128d expInRangeOfTwoLanes (__m128d y) noexcept
    {
        const auto z = _mm_mul_pd (y, _mm_set1_pd (thirtyTwoOverLn2));
        const auto shift = _mm_set1_pd (roundingShift);
        const auto kd = _mm_sub_pd (_mm_add_pd (z, shift), shift);
        const auto k = _mm_cvttpd_epi32 (kd);
        const auto r = _mm_mul_pd (_mm_sub_pd (z, kd), _mm_set1_pd (ln2OverThirtyTwo));

        const auto r2 = _mm_mul_pd (r, r);
        const auto low = _mm_add_pd (_mm_set1_pd (1.0), r);
        const auto high = _mm_add_pd (_mm_add_pd (_mm_set1_pd (0.5), _mm_mul_pd (r, _mm_set1_pd (1.0 / 6.0))),
                                      _mm_mul_pd (r2, _mm_set1_pd (1.0 / 24.0)));
        const auto p = _mm_add_pd (low, _mm_mul_pd (r2, high));

        const auto index = _mm_and_si128 (k, _mm_set1_epi32 (31));
        const auto entries = _mm_setr_pd (exp2Table[_mm_cvtsi128_si32 (index)],
                                          exp2Table[_mm_cvtsi128_si32 (_mm_shuffle_epi32 (index, 1))]);
        const auto e = _mm_srai_epi32 (k, 5);
        const auto e64 = _mm_unpacklo_epi32 (e, _mm_srai_epi32 (e, 31));
        const auto scale = _mm_castsi128_pd (_mm_add_epi64 (_mm_castpd_si128 (entries), _mm_slli_epi64 (e64, 52)));

        return _mm_mul_pd (scale, p);
    }

    /** logOfNormal on the two low lanes of x. */
    inline __m128d logOfNormalOfTwoLanes (__m128 x) noexcept
    {
        const auto bits = _mm_castps_si128 (x);
        const auto offset = _mm_sub_epi32 (bits, _mm_set1_epi32 ((int) logRangeStart));
        const auto step = _mm_and_si128 (_mm_srli_epi32 (offset, 19), _mm_set1_epi32 (15));
        const auto e = _mm_srai_epi32 (offset, 23);
        const auto mantissa = _mm_castsi128_ps (_mm_sub_epi32 (bits, _mm_and_si128 (offset, _mm_set1_epi32 ((int) signAndExponentBits))));

        const auto step0 = _mm_cvtsi128_si32 (step);
        const auto step1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (step, 1));
        const auto reciprocal = _mm_setr_pd (logReciprocals[step0], logReciprocals[step1]);
        const auto centre = _mm_setr_pd (logCentres[step0], logCentres[step1]);

        const auto r = _mm_sub_pd (_mm_mul_pd (_mm_cvtps_pd (mantissa), reciprocal), _mm_set1_pd (1.0));
        const auto r2 = _mm_mul_pd (r, r);
        const auto r4 = _mm_mul_pd (r2, r2);
        const auto low = _mm_add_pd (r, _mm_mul_pd (r2, _mm_add_pd (_mm_set1_pd (-0.5), _mm_mul_pd (r, _mm_set1_pd (1.0 / 3.0)))));
        const auto high = _mm_add_pd (_mm_add_pd (_mm_set1_pd (-0.25), _mm_mul_pd (r, _mm_set1_pd (0.2))),
                                      _mm_mul_pd (r2, _mm_set1_pd (-1.0 / 6.0)));
        const auto series = _mm_add_pd (low, _mm_mul_pd (r4, high));

        return _mm_add_pd (_mm_add_pd (_mm_mul_pd (_mm_cvtepi32_pd (e), _mm_set1_pd (ln2)), centre), series);
    }
} // namespace fastmath
#endif

/** e^x, within one unit in the last place (see fastmath). */
inline float fastExp (float x) noexcept
{
    if (! (std::abs (x) < 87.0f))
        return std::exp (x);

    return (float) fastmath::expInRange ((double) x);
}

/** ln x, within one unit in the last place (see fastmath). */
inline float fastLog (float x) noexcept
{
    if (! fastmath::isPositiveNormal (x))
        return std::log (x);

    return (float) fastmath::logOfNormal (x);
}

/** base^exponent for a positive base, as e^(exponent ln base) carried out in double, so it too
    is within one unit in the last place; other bases go to std::pow. */
inline float fastPow (float base, float exponent) noexcept
{
    if (! fastmath::isPositiveNormal (base))
        return std::pow (base, exponent);

    const auto y = (double) exponent * fastmath::logOfNormal (base);

    if (! (std::abs (y) < 87.0))
        return std::pow (base, exponent);

    return (float) fastmath::expInRange (y);
}

/** fastExp on both channels of a pair. */
inline SamplePair fastExp (SamplePair x) noexcept
{
#if TARNO_SAMPLE_PAIR_SSE2
    const auto magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), x.v);

    if ((_mm_movemask_ps (_mm_cmplt_ps (magnitude, _mm_set1_ps (87.0f))) & 3) != 3)
        return SamplePair::of (fastExp (x.left()), fastExp (x.right()));

    return { _mm_cvtpd_ps (fastmath::expInRangeOfTwoLanes (_mm_cvtps_pd (x.v))) };
#else
    return SamplePair::of (fastExp (x.left()), fastExp (x.right()));
#endif
}

/** fastLog on both channels of a pair. */
inline SamplePair fastLog (SamplePair x) noexcept
{
#if TARNO_SAMPLE_PAIR_SSE2
    const auto normal = _mm_and_ps (_mm_cmpge_ps (x.v, _mm_set1_ps (std::numeric_limits<float>::min())),
                                    _mm_cmple_ps (x.v, _mm_set1_ps (std::numeric_limits<float>::max())));

    if ((_mm_movemask_ps (normal) & 3) != 3)
        return SamplePair::of (fastLog (x.left()), fastLog (x.right()));

    return { _mm_cvtpd_ps (fastmath::logOfNormalOfTwoLanes (x.v)) };
#else
    return SamplePair::of (fastLog (x.left()), fastLog (x.right()));
#endif
}

/** fastPow on both channels of a pair, each with its own exponent. */
inline SamplePair fastPow (SamplePair base, SamplePair exponent) noexcept
{
#if TARNO_SAMPLE_PAIR_SSE2
    const auto normal = _mm_and_ps (_mm_cmpge_ps (base.v, _mm_set1_ps (std::numeric_limits<float>::min())),
                                    _mm_cmple_ps (base.v, _mm_set1_ps (std::numeric_limits<float>::max())));

    if ((_mm_movemask_ps (normal) & 3) == 3)
    {
        const auto y = _mm_mul_pd (_mm_cvtps_pd (exponent.v), fastmath::logOfNormalOfTwoLanes (base.v));
        const auto magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), y);

        if (_mm_movemask_pd (_mm_cmplt_pd (magnitude, _mm_set1_pd (87.0))) == 3)
            return { _mm_cvtpd_ps (fastmath::expInRangeOfTwoLanes (y)) };
    }
#endif
    return SamplePair::of (fastPow (base.left(), exponent.left()), fastPow (base.right(), exponent.right()));
}

/** A function of a pair on all four lanes of a SamplePair (two frames, or four values of one
    channel): with SSE2 the low and the high pair of lanes in turn. */
template <typename Function>
inline SamplePair onFourLanes (SamplePair x, Function&& function) noexcept
{
#if TARNO_SAMPLE_PAIR_SSE2
    const auto low = function (x);
    return SamplePair::twoFrames (low, function (x.secondFrame()));
#else
    return function (x);
#endif
}

/** fastExp and fastLog on all four lanes, each lane bit for bit the float versions. */
inline SamplePair fastExpOfFourLanes (SamplePair x) noexcept
{
    return onFourLanes (x, [] (SamplePair pair) { return fastExp (pair); });
}

inline SamplePair fastLogOfFourLanes (SamplePair x) noexcept
{
    return onFourLanes (x, [] (SamplePair pair) { return fastLog (pair); });
}

/** fastPow on all four lanes, each lane with its own exponent, bit for bit the float version. */
inline SamplePair fastPowOfFourLanes (SamplePair base, SamplePair exponent) noexcept
{
#if TARNO_SAMPLE_PAIR_SSE2
    return SamplePair::twoFrames (fastPow (base, exponent), fastPow (base.secondFrame(), exponent.secondFrame()));
#else
    return fastPow (base, exponent);
#endif
}

} // namespace tarno
