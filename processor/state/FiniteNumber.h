#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tarno
{
/** The one reader for numbers that reach the plug-in from outside: preset files, the host's
    saved state, old states and pasted states.

    Only a text that, trimmed, is entirely a decimal number counts: an optional sign, digits
    with an optional fraction, an optional exponent ("2.5", "-0", "1.0e-5", "1e-05", every form
    JUCE writes a number in). Anything else counts as no number at all, like "nan": "", "abc",
    "1abc", "0x1p3", "inf". A number is read as JUCE reads a parameter value from a tree (so a
    value that passes here is applied exactly as read), and refused unless it is finite in
    single precision: "1e999" and "1e39" give nothing.
*/
std::optional<float> readFiniteNumber (const juce::String& text);

/** The same for a property of a juce::ValueTree, which holds either text or a number. */
std::optional<float> readFiniteNumber (const juce::var& value);

/** True for a float that is neither NaN nor infinite. */
bool isFiniteNumber (float value) noexcept;

} // namespace tarno
