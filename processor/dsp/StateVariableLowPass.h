#pragma once

#include "processor/dsp/SamplePair.h"
#include "processor/dsp/SectionCoefficients.h"

#include <cmath>

namespace tarno
{
/** A topology-preserving state-variable low-pass for both channels of a stereo signal.

    Per channel it computes exactly what juce::dsp::StateVariableTPTFilter<float> computes as a
    low-pass (the same coefficient formulas and the same operations in the same order), but
    inlines into the engine's sample loops and runs a stereo frame as one SamplePair.
    process (float) runs the left channel alone and keeps the right channel's state.
*/
class StateVariableLowPass
{
public:
    /** Sets the rate, clears the state and recomputes the coefficients. Not for the audio
        thread's inner loops (it calls tan). */
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        reset();
        update();
    }

    /** The resonance (Q), above 0; 1/sqrt 2 gives no peak. */
    void setResonance (float newResonance) noexcept
    {
        jassert (newResonance > 0.0f);
        resonance = newResonance;
        update();
    }

    /** The cutoff in Hz, below half the rate. */
    void setCutoffFrequency (float hz) noexcept
    {
        jassert (juce::isPositiveAndBelow (hz, (float) (sampleRate * 0.5)));
        cutoff = hz;
        update();
    }

    /** The characteristic polynomial z^2 + a1 z + a2 of the filter's state update (the two
        integrators with the feedback around them) with the coefficients as they run; its roots
        are the filter's poles. */
    SectionDenominator denominator() const noexcept
    {
        // s1' = (1 - 2 g h (g + r2)) s1 - 2 g h s2,  s2' = 2 g (1 - g h (g + r2)) s1 + (1 - 2 g^2 h) s2
        const auto gd = (double) g, hd = (double) h, rd = (double) r2;
        const auto m11 = 1.0 - 2.0 * gd * hd * (gd + rd);
        const auto m12 = -2.0 * gd * hd;
        const auto m21 = 2.0 * gd * (1.0 - gd * hd * (gd + rd));
        const auto m22 = 1.0 - 2.0 * gd * gd * hd;
        return { -(m11 + m22), m11 * m22 - m12 * m21 };
    }

    /** Clears the state of both channels. */
    void reset() noexcept
    {
        s1 = s2 = SamplePair::broadcast (0.0f);
    }

    /** One stereo frame through the filter; audio thread, no allocation. */
    SamplePair process (SamplePair x) noexcept
    {
        const auto yHP = h * (x - s1 * (g + r2) - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return yLP;
    }

    /** One sample of the left channel alone; the right channel's state is kept. */
    float process (float x) noexcept
    {
        const auto left1 = s1.left();
        const auto left2 = s2.left();
        const auto yHP = h * (x - left1 * (g + r2) - left2);
        const auto yBP = yHP * g + left1;
        s1 = s1.withLeft (yHP * g + yBP);
        const auto yLP = yBP * g + left2;
        s2 = s2.withLeft (yBP * g + yLP);
        return yLP;
    }

private:
    void update() noexcept
    {
        g = (float) std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
        r2 = (float) (1.0 / resonance);
        h = (float) (1.0 / (1.0 + r2 * g + g * g));
    }

    double sampleRate = 44100.0;
    float cutoff = 1000.0f, resonance = 0.70710678f;
    float g = 0.0f, h = 0.0f, r2 = 0.0f;
    SamplePair s1 = SamplePair::broadcast (0.0f), s2 = SamplePair::broadcast (0.0f);
};

} // namespace tarno
