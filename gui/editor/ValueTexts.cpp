#include "gui/editor/ValueTexts.h"

#include "gui/toolkit/InteractiveSlider.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tarno::gui
{
juce::String formatMillisecondsOneDecimal (double value)
{
    return juce::String (value, 1) + "ms";
}

juce::String formatWholeMilliseconds (double value)
{
    return juce::String (juce::roundToInt (value)) + "ms";
}

juce::String formatRatio (double value)
{
    // The ratio parameter's top setting, above 50:1, is the "ALL" mode.
    return value > 50.0 ? juce::String ("ALL") : juce::String (value, 1) + ":1";
}

juce::String formatPercent (double value)
{
    return juce::String (juce::roundToInt (value * 100.0)) + "%";
}

juce::String formatPercentOfEnd (double rangeEnd, double value)
{
    if (rangeEnd <= 0.0)
        return "0%";

    return juce::String (juce::roundToInt (juce::jlimit (0.0, 100.0, value / rangeEnd * 100.0))) + "%";
}

juce::String formatWholePercent (double value)
{
    return juce::String (juce::roundToInt (value)) + "%";
}

//==============================================================================
std::optional<double> parseLooseNumber (const juce::String& text)
{
    auto t = text.trim();

    if (t.isEmpty())
        return std::nullopt;

    bool sawDigit = false, sawDot = false, sawComma = false;
    int index = 0;

    for (auto p = t.getCharPointer(); ! p.isEmpty(); ++index)
    {
        const auto c = p.getAndAdvance();

        if (juce::CharacterFunctions::isDigit (c))
            sawDigit = true;
        else if (c == '.' && ! sawDot)
            sawDot = true;
        else if (c == ',' && ! sawComma)
            sawComma = true;
        else if ((c == '+' || c == '-') && index == 0)
            continue;
        else
            return std::nullopt;
    }

    if (! sawDigit || (sawDot && sawComma))
        return std::nullopt;

    if (sawComma)
        t = t.replaceCharacter (',', '.');

    const auto value = t.getDoubleValue();

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

double parsePercentText (const juce::String& text, double currentValue)
{
    auto t = text.trim();

    if (t.isEmpty())
        return currentValue;

    if (t.endsWithChar ('%'))
        t = t.dropLastCharacters (1).trim();

    const auto number = parseLooseNumber (t);

    if (! number.has_value())
        return currentValue;

    return juce::jlimit (0.0, 100.0, *number) / 100.0;
}

double parsePercentOfEndText (double rangeEnd, const juce::String& text, double currentValue)
{
    if (rangeEnd <= 0.0)
        return currentValue;

    // Parsed as a plain percentage first; "no number" comes back as the marker -1.
    const auto fraction = parsePercentText (text, -1.0);
    return fraction < 0.0 ? currentValue : fraction * rangeEnd;
}

//==============================================================================
namespace
{
    /** The leading number of a text as C's strtod reads it (white space, sign, decimal or
        hexadecimal number, inf, nan), but always with '.' as the decimal mark, whatever locale
        the host has set. Empty when no character is read or the number is out of range. */
    std::optional<double> readLeadingNumber (const std::string& s)
    {
        const auto* p = s.data();
        const auto* end = p + s.size();

        while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;

        bool negative = false;

        if (p < end && (*p == '+' || *p == '-'))
        {
            negative = (*p++ == '-');

            // strtod takes one sign: after a second one it reads no number.
            if (p < end && (*p == '+' || *p == '-'))
                return std::nullopt;
        }

        auto format = std::chars_format::general;

        if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')
            && (std::isxdigit ((unsigned char) p[2]) || (p[2] == '.' && end - p > 3 && std::isxdigit ((unsigned char) p[3]))))
        {
            p += 2;
            format = std::chars_format::hex;
        }

        double value = 0.0;
        const auto result = std::from_chars (p, end, value, format);

        if (result.ec != std::errc())
            return std::nullopt;

        return negative ? -value : value;
    }
} // namespace

double parseRatioText (const juce::String& text, double currentValue, double rangeStart, double rangeEnd,
                       InteractiveSlider& fader)
{
    if (text.isEmpty())
        return currentValue;

    const auto upper = text.toUpperCase();

    for (const auto* word : { "ALL", "INF", "INFINITY", "INFINITE" })
        if (upper == word)
            return rangeEnd;

    if (upper == juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"))) // the infinity sign
        return rangeEnd;

    auto s = text.upToFirstOccurrenceOf (":", false, false).trim();

    if (s.isEmpty())
        s = text;

    const auto number = readLeadingNumber (s.toStdString());

    if (! number.has_value())
        return fader.getValueFromText (text);

    // "nan" and "inf" read as numbers, but neither may reach the fader.
    if (! std::isfinite (*number))
        return currentValue;

    return *number < rangeStart ? rangeStart : juce::jmin (rangeEnd, *number);
}

} // namespace tarno::gui
