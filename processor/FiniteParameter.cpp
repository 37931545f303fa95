/*
 * Wraps a JUCE parameter so that no value that is not finite gets into it. setValue() drops NaN,
 * clamps infinities to the ends of the range, and for either one queues a later message that sends
 * the kept value to the listeners. The text conversions put the current value in place of NaN, and
 * of text or results that are not finite. The guarded range sends NaN to the current value before
 * the JUCE range converts it. The explicit instantiations at the end let the template's
 * definitions live here.
 */
#include "processor/FiniteParameter.h"

#include <cmath>

namespace tarno
{
bool readsAsNonFiniteNumber (const juce::String& text)
{
    // getDoubleValue() reads the leading number, so "1e999" overflows to infinity, while text
    // without a number reads as 0, which is finite.
    return ! std::isfinite (text.getDoubleValue());
}

//==============================================================================
template <typename JuceParameter>
void FiniteParameter<JuceParameter>::setValue (float newValue)
{
    // NaN fails every comparison, so jlimit would pass it through unchanged; it is skipped here,
    // and the parameter keeps its value. jlimit maps +inf to 1 and -inf to 0.
    if (! std::isnan (newValue))
        base().setValue (juce::jlimit (0.0f, 1.0f, newValue));

    // The host holds on to what it sent; it is told what was kept instead.
    if (! std::isfinite (newValue))
        keptValueEcho.triggerAsyncUpdate();
}

template <typename JuceParameter>
juce::String FiniteParameter<JuceParameter>::getText (float normalisedValue, int maximumLength) const
{
    return base().getText (std::isnan (normalisedValue) ? getValue() : normalisedValue, maximumLength);
}

template <typename JuceParameter>
float FiniteParameter<JuceParameter>::getValueForText (const juce::String& text) const
{
    if (readsAsNonFiniteNumber (text))
        return getValue();

    const auto value = base().getValueForText (text);
    // A conversion of the base, such as a custom value-from-text function, may itself give NaN or
    // an infinity; the current value stands in for it.
    return std::isfinite (value) ? value : getValue();
}

template <typename JuceParameter>
juce::NormalisableRange<float> FiniteParameter<JuceParameter>::makeGuardedRange() const
{
    // The JUCE parameter's own range does the work; only NaN is replaced, by the current value,
    // before it gets there.
    const auto& own = parameter.getNormalisableRange();

    // Each lambda captures a copy of the JUCE range, so the copies live as long as the guarded
    // range. Only the first lambda needs this, for getValue().
    juce::NormalisableRange<float> guarded (
        own.start, own.end,
        [own, this] (float, float, float normalised)
        {
            return own.convertFrom0to1 (std::isnan (normalised) ? getValue() : normalised);
        },
        [own] (float, float, float plain) { return own.convertTo0to1 (plain); },
        [own] (float, float, float plain) { return own.snapToLegalValue (plain); });

    // Copied so that code reading these fields (an attachment's step size, for one) sees the JUCE
    // range's values.
    guarded.interval = own.interval;
    guarded.skew = own.skew;
    guarded.symmetricSkew = own.symmetricSkew;
    return guarded;
}

// Only these three kinds can be used, since the member definitions are in this file.
template class FiniteParameter<juce::AudioParameterFloat>;
template class FiniteParameter<juce::AudioParameterBool>;
template class FiniteParameter<juce::AudioParameterChoice>;

} // namespace tarno
