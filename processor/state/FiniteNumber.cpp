#include "processor/state/FiniteNumber.h"

#include <cmath>
#include <limits>

namespace tarno
{
namespace
{
    std::optional<float> finiteAsFloat (double value)
    {
        // A double above the float range turns into an infinity once it is a parameter value.
        if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
            return std::nullopt;

        return static_cast<float> (value);
    }
} // namespace

std::optional<float> readFiniteNumber (const juce::String& text)
{
    return finiteAsFloat (text.getDoubleValue());
}

std::optional<float> readFiniteNumber (const juce::var& value)
{
    if (value.isDouble() || value.isInt() || value.isInt64() || value.isBool())
        return finiteAsFloat (static_cast<double> (value));

    return readFiniteNumber (value.toString());
}

bool isFiniteNumber (float value) noexcept
{
    return std::isfinite (value);
}

} // namespace tarno
