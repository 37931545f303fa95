#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::test
{
/** A mouse event on a component as JUCE's mouse handling would hand it over, so that mouse
    handlers can be driven without a display: pressed at downPos and now at pos (both in the
    component's coordinates). */
inline juce::MouseEvent makeMouseEvent (juce::Component& target,
                                        juce::Point<float> downPos,
                                        juce::Point<float> pos,
                                        juce::ModifierKeys modifiers,
                                        int clicks,
                                        bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             pos,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             downPos,
             now,
             clicks,
             dragged };
}

/** A single-click event at one position with exactly the given modifiers (hover, press,
    release, or a drag when dragged is set). */
inline juce::MouseEvent makeMouseEvent (juce::Component& target,
                                        juce::Point<float> position,
                                        juce::ModifierKeys modifiers = {},
                                        bool dragged = false)
{
    return makeMouseEvent (target, position, position, modifiers, 1, dragged);
}

/** A left-button event pressed at downPos and now at pos, plus extraMods; a drag when the two
    positions differ. */
inline juce::MouseEvent makeLeftButtonEvent (juce::Component& target,
                                             juce::Point<float> downPos,
                                             juce::Point<float> pos,
                                             juce::ModifierKeys extraMods = {},
                                             int clicks = 1)
{
    return makeMouseEvent (target, downPos, pos,
                           extraMods.withFlags (juce::ModifierKeys::leftButtonModifier),
                           clicks, pos != downPos);
}

/** A transparent ARGB image in memory, painted without a display. */
inline juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

/** The component with its children painted into a transparent image of its size (at least
    1 x 1). ignoreAlphaLevel is passed on to paintEntireComponent: when true, the component's
    own alpha is not applied. */
inline juce::Image paintToImage (juce::Component& component, bool ignoreAlphaLevel = false)
{
    auto image = blankImage (juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()));
    juce::Graphics g (image);
    component.paintEntireComponent (g, ignoreAlphaLevel);
    return image;
}

} // namespace tarno::test
