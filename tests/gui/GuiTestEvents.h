#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::test
{
/** A mouse event at a position in the given component's coordinates, as JUCE would deliver it
    to that component, so that mouse handlers can be driven without a display. */
inline juce::MouseEvent makeMouseEvent (juce::Component& component,
                                        juce::Point<float> position,
                                        juce::ModifierKeys modifiers = {},
                                        bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             position,
             now,
             1,
             dragged };
}

} // namespace tarno::test
