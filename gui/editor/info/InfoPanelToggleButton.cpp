/*
 * Eases the hit area's hover amount between 0 and 1: entering or pressing aims it at 1, leaving
 * aims it at 0, and a timer steps it along a smoothstep curve from wherever it stood, repainting
 * on each tick until the fade ends.
 */
#include "gui/editor/info/InfoPanelToggleButton.h"

namespace tarno::gui
{
InfoPanelToggleButton::InfoPanelToggleButton (const juce::String& name)
{
    // Named for lookups only: the name must not become the text screen readers announce.
    setName (name);
}

InfoPanelToggleButton::~InfoPanelToggleButton()
{
    stopTimer();
}

void InfoPanelToggleButton::animateHoverTo (float target)
{
    // Starting from the current hover rather than the old target keeps a reversal in mid-fade from
    // jumping.
    hoverStart = hover;
    hoverTarget = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = clock();
    startTimer (animation::timerIntervalMs);
}

void InfoPanelToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHoverTo (1.0f);
}

void InfoPanelToggleButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    animateHoverTo (0.0f);
}

void InfoPanelToggleButton::mouseDown (const juce::MouseEvent& e)
{
    juce::Button::mouseDown (e);
    animateHoverTo (1.0f);
}

void InfoPanelToggleButton::mouseUp (const juce::MouseEvent& e)
{
    // The darkening stays until the mouse leaves.
    juce::Button::mouseUp (e);
}

void InfoPanelToggleButton::timerCallback()
{
    const auto t = animation::progress (clock(), hoverStartMs, animation::fadeDurationMs);
    hover = hoverStart + (hoverTarget - hoverStart) * animation::smoothstep (t);

    // The repaint below still runs on the last tick, so the final value is drawn.
    if (t >= 1.0f)
        stopTimer();

    repaint();
}

} // namespace tarno::gui
