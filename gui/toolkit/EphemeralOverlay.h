#pragma once

#include "gui/toolkit/RoundedOutline.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui
{
/** A click-through coloured shape that fades in and out on a timer: the editor flashes pressed
    buttons with it, flashes an A/B slot button twice after a copy, dims the window while bypass
    is on, and uses one as a card-painted backdrop.

    The fades are linear in the component alpha. Time advances by a fixed 1/60 s per timer tick
    (the timer runs every 16 ms), so a 60 ms fade-in takes four ticks whatever the real tick
    interval. All fields are public: flash() sets them for a pulse, and the editor writes them
    directly for a fade that holds at its peak or ends hidden (holdAtPeak, fadeInMs / fadeOutMs,
    peakAlpha, startAlpha = current alpha, elapsed = 0, phase, then visible, to front, timer).

    Message thread only.
*/
class EphemeralOverlay : public juce::Component,
                         public juce::Timer
{
public:
    /** Invisible, alpha 0, click-through. */
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    /** Sets the fill colour and repaints. */
    void setFillColour (juce::Colour);

    /** Rounds all four corners by r pixels and repaints. */
    void setCornerRadius (float r);

    /** Rounds the corners one by one (≤ 0 = square) and repaints. */
    void setCornerRadii (float topLeftRadius, float topRightRadius, float bottomLeftRadius, float bottomRightRadius);

    /** One or more quick pulses (60 ms in, 260 ms out) over the target component, in the
        target's parent (or, for a target without one, the editor this overlay lives in),
        covering the target's bounds and in front of it. Restarts from alpha 0 when a flash is
        already running. peakAlpha is the component alpha at the top of each pulse; repeats is
        the number of pulses. */
    void flash (juce::Component& target, juce::Colour colour,
                float topLeftRadius, float topRightRadius, float bottomLeftRadius, float bottomRightRadius,
                float peakAlpha, int repeats);

    /** Advances the running fade by 1/60 s. */
    void timerCallback() override;

    /** @internal */
    void paint (juce::Graphics&) override;

    /** 0: pulse (after the fade-in fade out, and repeat while repeats remain). Non-zero: stop at
        the end of the running fade, at the peak after a fade-in, hidden after a fade-out. */
    int holdAtPeak = 0;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakAlpha = 0.2f;
    float startAlpha = 0.0f;     // alpha at the start of the running fade
    float elapsed = 0.0f;        // seconds since the running fade began
    int phase = 0;               // 0 = fading in, other values = fading out
    int repeatsLeft = 0;         // fade cycles still to run, the running one included
    float topLeft = 8.0f, topRight = 8.0f, bottomLeft = 8.0f, bottomRight = 8.0f;
    juce::Colour fillColour { 0x33FFFFFF };
    bool drawAsCard = false;     // paint a default card instead of the coloured shape (equal radii only)

    /** The time one tick advances a fade, in seconds. */
    static constexpr float tickSeconds = 1.0f / 60.0f;

private:
    CornerRadii radii() const noexcept { return { topLeft, topRight, bottomLeft, bottomRight }; }

    RoundedOutline outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};

} // namespace tarno::gui
