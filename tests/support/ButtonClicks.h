#pragma once

#include "support/ComponentTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::test
{
/** A left click as the mouse gives it, without a display: press and release over the middle
    of the button (a disabled button ignores it, as it ignores a real click). */
inline void click (juce::Component& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    button.mouseDown (makeLeftButtonEvent (button, centre, centre));
    button.mouseUp (makeMouseEvent (button, centre));
}

/** A right press and release over the middle of the button. */
inline void rightClick (juce::Component& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
    button.mouseDown (makeMouseEvent (button, centre, right));
    button.mouseUp (makeMouseEvent (button, centre));
}

} // namespace tarno::test
