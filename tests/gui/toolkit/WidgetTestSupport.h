#pragma once

#include "support/ComponentTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::test
{
/** True when two colours differ by at most tolerance in each of their four channels. */
inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

} // namespace tarno::test
