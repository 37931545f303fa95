#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tarno
{
/** The one reader for numbers that reach the plug-in from outside: preset files, the host's
    saved state, old states and pasted states.

    The text's leading number is read as JUCE reads a parameter value from a tree (so a value
    that passes here is applied exactly as read), and refused unless it is a finite number in
    single precision: "nan", "inf", "-inf" and anything beyond the float range such as "1e999"
    or "1e39" give nothing. Text without a number reads as 0, as JUCE reads it.
*/
std::optional<float> readFiniteNumber (const juce::String& text);

/** The same for a property of a juce::ValueTree, which holds either text or a number. */
std::optional<float> readFiniteNumber (const juce::var& value);

/** True for a float that is neither NaN nor infinite. */
bool isFiniteNumber (float value) noexcept;

} // namespace tarno
