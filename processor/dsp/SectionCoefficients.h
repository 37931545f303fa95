#pragma once

#include <juce_dsp/juce_dsp.h>

namespace tarno
{
/** The denominator 1 + a1 z^-1 + a2 z^-2 of a second-order section, exactly as the section
    runs it (float coefficients convert to double without loss). */
struct SectionDenominator
{
    double a1 = 0.0, a2 = 0.0;
};

/** The five normalised coefficients of a second-order section, copied out of one of JUCE's
    coefficient objects, so that swapping designs (a table entry, say) never allocates and the
    section stays plain data. Value is the precision the section works in. */
template <typename Value>
struct SectionCoefficients
{
    using Coefficients = juce::dsp::IIR::Coefficients<Value>;

    /** Takes a second-order design. */
    void setCoefficients (const typename Coefficients::Ptr& design) noexcept
    {
        jassert (design != nullptr && design->getFilterOrder() == 2);
        const auto* c = design->getRawCoefficients();
        b0 = c[0];
        b1 = c[1];
        b2 = c[2];
        a1 = c[3];
        a2 = c[4];
    }

    /** The denominator as the section runs it. */
    SectionDenominator denominator() const noexcept { return { (double) a1, (double) a2 }; }

    Value b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;   // a pass-through until set
};

} // namespace tarno
