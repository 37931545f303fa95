#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::test
{
/** A left-button mouse event on a component, pressed at downPos and now at pos (local
    coordinates), as JUCE's mouse handling would hand it to the component. */
inline juce::MouseEvent makeMouseEvent (juce::Component& target,
                                        juce::Point<float> downPos,
                                        juce::Point<float> pos,
                                        juce::ModifierKeys extraMods = {},
                                        int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const auto mods = extraMods.withFlags (juce::ModifierKeys::leftButtonModifier);

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &target, &target, now, downPos, now, clicks, pos != downPos);
}

/** The component painted alone into a transparent ARGB image of its own size. */
inline juce::Image renderComponent (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

/** True when two colours differ by at most tolerance in each of their four channels. */
inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

} // namespace tarno::test
