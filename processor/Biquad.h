#pragma once

#include <juce_dsp/juce_dsp.h>

namespace tarno
{
/** A second-order IIR section for JUCE's IIR coefficient objects, processed sample by sample.

    It computes exactly what juce::dsp::IIR::Filter<float> computes for a second-order design
    (transposed direct form II, the same operations in the same order), but keeps its five
    coefficients in the object and inlines into the engine's sample loops, where the generic
    filter's out-of-line call and order loop cost more than the arithmetic.

    The coefficient object is shared by reference count, so filters of a pair (or a whole table
    entry) share one design; swapping designs copies five floats and never allocates.
*/
class Biquad
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    /** Takes a second-order design (five normalised coefficients). Keeps the state. */
    void setCoefficients (const Coefficients::Ptr& newCoefficients) noexcept
    {
        jassert (newCoefficients != nullptr && newCoefficients->getFilterOrder() == 2);
        coefficients = newCoefficients;
        const auto* c = coefficients->getRawCoefficients();
        b0 = c[0];
        b1 = c[1];
        b2 = c[2];
        a1 = c[3];
        a2 = c[4];
    }

    /** The design in use (null before the first setCoefficients). */
    const Coefficients::Ptr& getCoefficients() const noexcept { return coefficients; }

    /** Clears the state. */
    void reset() noexcept { s1 = s2 = 0.0f; }

    /** One sample through the section; audio thread, no allocation. */
    float processSample (float x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

private:
    Coefficients::Ptr coefficients;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;   // a pass-through until set
    float s1 = 0.0f, s2 = 0.0f;
};

} // namespace tarno
