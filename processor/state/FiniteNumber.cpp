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

    bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    /** Whether the whole text is one decimal number: an optional sign, digits with an optional
        fraction (at least one digit in all), then an optional exponent with its own optional
        sign and at least one digit. "1", "-0", "7.829999923706055", "1.0e-5" and "1e-05" are;
        "", "abc", "1abc", "0x1p3", "nan", "inf", "1e" and "1,5" are not. */
    bool isDecimalNumber (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();

        const auto skipSign = [&p] { if (*p == '+' || *p == '-') ++p; };
        const auto skipDigits = [&p] { int n = 0; for (; isDigit (*p); ++p) ++n; return n; };

        skipSign();
        auto digits = skipDigits();

        if (*p == '.')
        {
            ++p;
            digits += skipDigits();
        }

        if (digits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;
            skipSign();

            if (skipDigits() == 0)
                return false;
        }

        return p.isEmpty();
    }
} // namespace

std::optional<float> readFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (! isDecimalNumber (trimmed))
        return std::nullopt;

    return finiteAsFloat (trimmed.getDoubleValue());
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
