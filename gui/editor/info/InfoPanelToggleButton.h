#pragma once

#include "gui/toolkit/Animation.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui
{
/** The invisible hit area at the top left of the editor that opens and closes the info panel.

    It draws nothing but a darkening while the mouse is over it (see QueLIXHitboxLNF); the
    darkening eases in and out over 150 ms (smoothstep), and a new target starts from the
    current amount. It has no text, so assistive technology reads none. Message thread only.
*/
class InfoPanelToggleButton : public juce::TextButton,
                              public juce::Timer
{
public:
    /** A button with the component name given and an empty text. */
    explicit InfoPanelToggleButton (const juce::String& name);
    ~InfoPanelToggleButton() override;

    /** Eases hover from its current value towards the target (clamped to 0..1) in 150 ms. */
    void animateHoverTo (float target);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;

    float hover = 0.0f;        // darkening amount 0..1, read by the look-and-feel
    float hoverStart = 0.0f;   // hover when the running animation began
    float hoverTarget = 0.0f;  // where the running animation goes
    juce::uint32 hoverStartMs = 0;

    /** The clock the darkening reads (juce::Time::getMillisecondCounter); tests step it by hand. */
    animation::Clock clock = animation::systemClock();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelToggleButton)
};

} // namespace tarno::gui
