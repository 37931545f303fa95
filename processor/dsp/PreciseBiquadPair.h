#pragma once

#include "processor/dsp/SamplePair.h"
#include "processor/dsp/SectionCoefficients.h"

namespace tarno
{
/** A second-order IIR section for both channels of a stereo signal that runs in double
    precision: coefficients, state and arithmetic. Samples go in and come out as floats.

    It is for the designs that lie close to DC relative to the sample rate (the 10 Hz DC
    blocker, the sidechain high-pass, the low shelves and the 150 Hz peak). Their poles sit
    just inside the unit circle: 1 + a1 + a2, which sets their distance from z = 1, is of the
    order of (2 pi f / fs)^2, about 2e-6 for 10 Hz at 48 kHz and 7e-9 at 768 kHz. Rounded to
    single precision (steps of 1.2e-7 for coefficients near 1 and 2) that sum is off by several
    per cent at 48 kHz and by more than its whole size at high rates, so the response drifts
    from the design and, depending on how the rounding falls, a pole lands outside the circle
    and the filter blows up (the 10 Hz high-pass at 192 kHz did). In double precision the
    steps are 5e8 times finer, which keeps the sum within 1e-7 of the design and the poles
    inside at every rate up to 768 kHz, and the state no longer adds the rounding noise that a
    float section amplifies near DC (about -60 dB of the signal for the 10 Hz high-pass).

    Transposed direct form II, as juce::dsp::IIR::Filter. With SSE2 the two channels share
    one register of two doubles, so a stereo frame costs about what it costs in single
    precision plus two conversions. process (float) runs the left channel alone and keeps the
    right channel's state (mono chunks).
*/
class PreciseBiquadPair : private SectionCoefficients<double>
{
public:
    using SectionCoefficients::Coefficients;
    using SectionCoefficients::setCoefficients;   // takes a design and keeps the state
    using SectionCoefficients::denominator;

    /** Clears the state of both channels. */
    void reset() noexcept
    {
#if TARNO_SAMPLE_PAIR_SSE2
        s1 = s2 = _mm_setzero_pd();
#else
        s1[0] = s1[1] = s2[0] = s2[1] = 0.0;
#endif
    }

    /** One stereo frame through the section; audio thread, no allocation. */
    SamplePair process (SamplePair in) noexcept
    {
#if TARNO_SAMPLE_PAIR_SSE2
        const auto x = _mm_cvtps_pd (in.v);
        const auto y = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (b0), x), s1);
        s1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (_mm_set1_pd (b1), x), _mm_mul_pd (_mm_set1_pd (a1), y)), s2);
        s2 = _mm_sub_pd (_mm_mul_pd (_mm_set1_pd (b2), x), _mm_mul_pd (_mm_set1_pd (a2), y));
        return { _mm_cvtpd_ps (y) };
#else
        return SamplePair::of (processChannel (0, in.left()), processChannel (1, in.right()));
#endif
    }

    /** One sample of the left channel alone; the right channel's state is kept. */
    float process (float in) noexcept
    {
#if TARNO_SAMPLE_PAIR_SSE2
        const auto x = (double) in;
        const auto y = b0 * x + _mm_cvtsd_f64 (s1);
        const auto left1 = b1 * x - a1 * y + _mm_cvtsd_f64 (s2);
        s2 = _mm_move_sd (s2, _mm_set_sd (b2 * x - a2 * y));
        s1 = _mm_move_sd (s1, _mm_set_sd (left1));
        return (float) y;
#else
        return processChannel (0, in);
#endif
    }

private:
#if ! TARNO_SAMPLE_PAIR_SSE2
    float processChannel (int channel, float in) noexcept
    {
        const auto x = (double) in;
        const auto y = b0 * x + s1[channel];
        s1[channel] = b1 * x - a1 * y + s2[channel];
        s2[channel] = b2 * x - a2 * y;
        return (float) y;
    }
#endif

#if TARNO_SAMPLE_PAIR_SSE2
    __m128d s1 = _mm_setzero_pd(), s2 = _mm_setzero_pd();      // left in lane 0, right in lane 1
#else
    double s1[2] {}, s2[2] {};
#endif
};

} // namespace tarno
