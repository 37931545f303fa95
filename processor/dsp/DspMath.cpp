/*
 * Builds the release-shape powers, and maps control values to coefficient-table slots and
 * sidechain filter frequencies.
 */
#include "processor/dsp/DspMath.h"

namespace tarno
{
ShapeMorph shapeMorph (float value) noexcept
{
    ShapeMorph m;
    m.bipolar = (value - 0.5f) * 2.0f;
    m.isCentre = std::abs (m.bipolar) <= 0.00001f;

    // The 0.00001 dead band around the centre leaves every power at its default 0, so the middle
    // setting makes no pow calls.
    if (m.bipolar > 0.00001f)
    {
        m.positivePow13 = std::pow (m.bipolar, 1.3f);
        m.positivePow16 = std::pow (m.bipolar, 1.6f);
    }
    else if (m.bipolar < -0.00001f)
    {
        m.negative = std::abs (m.bipolar);
        m.negativePow13 = std::pow (m.negative, 1.3f);
        m.negativePow16 = std::pow (m.negative, 1.6f);
    }

    return m;
}

int coefficientTableIndex (float value, float low, float high) noexcept
{
    const auto position = high <= low ? 0.0f : (value - low) / (high - low);
    return juce::jlimit (0, 255, juce::roundToInt (position * 255.0f));
}

int hpfScIndexToHz (int index) noexcept
{
    if (index <= 0)
        return 0;

    // Index 241 already gives 250, so the cap from 242 on continues the ramp without a jump.
    return index < 242 ? index + 9 : 250;
}

float lpfScIndexToHz (int index) noexcept
{
    if (index < 0)
        return 1000.0f;

    index = juce::jmin (index, 191);
    // Index 190 gives 20000 Hz, the last frequency before 191 switches the filter off.
    return index < 191 ? 1000.0f + 100.0f * (float) index : 0.0f;
}

} // namespace tarno
