#pragma once

#include "processor/dsp/SamplePair.h"
#include "processor/dsp/SectionCoefficients.h"

#include <juce_dsp/juce_dsp.h>

namespace tarno
{
/** A second-order IIR section for both channels of a stereo signal, with one design shared by
    the two channels (JUCE's IIR coefficient objects), processed frame by frame.

    Per channel it computes exactly what juce::dsp::IIR::Filter<float> computes for a
    second-order design (transposed direct form II, the same operations in the same order), but
    keeps its five coefficients in the object and inlines into the engine's sample loops. A
    stereo frame goes through as one SamplePair; process (float) runs the left channel alone and
    leaves the right channel's state as it was (mono chunks).

    The section copies the design's five coefficients, so swapping designs (a table entry, say)
    never allocates, and a copy of the whole section is plain data: the sample loops work on a
    local copy, which the compiler keeps in registers, and store it back afterwards.
*/
class BiquadPair : private SectionCoefficients<float>
{
public:
    using SectionCoefficients::Coefficients;
    using SectionCoefficients::setCoefficients;   // takes a design and keeps the state
    using SectionCoefficients::denominator;

    /** Clears the state of both channels. */
    void reset() noexcept
    {
        s1 = s2 = SamplePair::broadcast (0.0f);
    }

    /** True when the section is an exact pass-through: a design with b0 = 1, b1 = a1 and
        b2 = a2 (a peak or shelf of 0 dB) and a state of +0 in both channels. Such a section
        outputs x + 0, and its state stays zero. */
    bool passesUnchanged() const noexcept
    {
        const auto flat = juce::exactlyEqual (b0, 1.0f) && juce::exactlyEqual (b1, a1) && juce::exactlyEqual (b2, a2);
        return flat && isPositiveZero (s1.left()) && isPositiveZero (s1.right())
                    && isPositiveZero (s2.left()) && isPositiveZero (s2.right());
    }

    /** One stereo frame through the section; audio thread, no allocation. */
    SamplePair process (SamplePair x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    /** One sample of the left channel alone; the right channel's state is kept. */
    float process (float x) noexcept
    {
        const auto y = b0 * x + s1.left();
        const auto left1 = b1 * x - a1 * y + s2.left();
        s2 = s2.withLeft (b2 * x - a2 * y);
        s1 = s1.withLeft (left1);
        return y;
    }

private:
    static bool isPositiveZero (float x) noexcept { return juce::exactlyEqual (x, 0.0f) && ! std::signbit (x); }

    SamplePair s1 = SamplePair::broadcast (0.0f), s2 = SamplePair::broadcast (0.0f);
};

} // namespace tarno
