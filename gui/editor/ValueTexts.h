#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tarno::gui
{
class InteractiveSlider;

/** The value texts the editor's knobs show and the parsers of what the user types into them.
    Rounding to an integer is juce::roundToInt (nearest, ties to even). */

/** "5.0ms": one decimal and "ms" (Attack). */
juce::String formatMillisecondsOneDecimal (double value);

/** "138ms": the rounded value and "ms" (Release). */
juce::String formatWholeMilliseconds (double value);

/** "ALL" above 50, else one decimal and ":1" (the ratio fader). */
juce::String formatRatio (double value);

/** "50%" for 0.5 (Drive, ReleaseShape, Mix). */
juce::String formatPercent (double value);

/** value / rangeEnd as a whole percentage, limited to 0..100; "0%" when rangeEnd <= 0 (Detail). */
juce::String formatPercentOfEnd (double rangeEnd, double value);

/** "75%": the rounded value and "%" (the developer knobs). */
juce::String formatWholePercent (double value);

/** A number typed loosely: optional sign first, digits, one '.' or one ',' as the decimal
    mark. "1,5" reads 1.5 and "+5" reads 5; "1e3", "5+", "1.5,2" and "5 %" read nothing. */
std::optional<double> parseLooseNumber (const juce::String& text);

/** A percentage with an optional trailing '%', as a fraction limited to 0..1; the current
    value for text that does not read. */
double parsePercentText (const juce::String& text, double currentValue);

/** As parsePercentText(), scaled to 0..rangeEnd; the current value when rangeEnd <= 0. */
double parsePercentOfEndText (double rangeEnd, const juce::String& text, double currentValue);

/** A typed ratio: "ALL", "∞", "INF", "INFINITY" or "INFINITE" (any case) give rangeEnd;
    otherwise the leading number before an optional ':' ("4:1", "10 : 1", "4.5x"), always with
    '.' as the decimal mark whatever the C locale, limited to rangeStart..rangeEnd. Text that
    holds no leading number goes to the fader's own strict parser; a number that is not finite
    counts as unreadable and keeps the current value. */
double parseRatioText (const juce::String& text, double currentValue, double rangeStart, double rangeEnd,
                       InteractiveSlider& fader);

} // namespace tarno::gui
