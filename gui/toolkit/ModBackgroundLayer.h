#pragma once

#include "gui/toolkit/Animation.h"
#include "gui/toolkit/HalfScaleImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui
{
/** A second full-window background image drawn over the normal one with an animated opacity:
    the vintage ("MOD") look. The picture has twice the window's size in pixels and is drawn at
    half scale. Fades last 150 ms with smoothstep easing; a fade started during another continues
    from the current opacity. The editor makes it click-through and drives it from the "MOD"
    parameter. Message thread only.
*/
class ModBackgroundLayer : public juce::Component,
                           public juce::Timer
{
public:
    ModBackgroundLayer() = default;
    ~ModBackgroundLayer() override;

    /** Replaces the picture and repaints. */
    void setImage (juce::Image);

    /** Jumps to the opacity (clamped to 0..1), ending any fade. */
    void setOpacity (float);

    /** Fades towards fully shown (true) or hidden (false); nothing when already there. */
    void fadeTo (bool visible);

    /** The current opacity, 0..1. */
    float getOpacity() const noexcept { return opacity; }

    /** Advances the running fade by the clock. */
    void timerCallback() override;

    /** @internal */
    void paint (juce::Graphics&) override;

    /** The clock the fades read (juce::Time::getMillisecondCounter); tests step it by hand. */
    animation::Clock clock = animation::systemClock();

private:
    juce::Image image;
    HalfScaleImage painter;
    float opacity = 0.0f;
    float startOpacity = 0.0f;
    float targetOpacity = 0.0f;
    juce::uint32 startTimeMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModBackgroundLayer)
};

} // namespace tarno::gui
