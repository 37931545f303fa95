#pragma once

#include "gui/toolkit/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::gui
{
/** The pill-shaped control for one sidechain filter frequency, with an OFF state beyond one end
    of its range. It reads, for example, "SC HPF: 120hz" or "SC LPF: OFF" on a rounded fill
    whose colour shows whether the filter is on and whether the mouse is over it.

    Dragging right or up raises the frequency (0.4 steps per pixel, 0.2 with Shift), each wheel
    notch moves it by five steps (one with Shift), a double-click switches the filter off.
    Values snap to whole steps counted from the minimum; a move past the OFF end switches the
    filter off, a move past the other end stops there.

    The control does not know the parameter: configure() hands it functions that read and write
    the frequency and open and close the host's change gesture. Each user action opens and
    closes exactly one gesture. A 16 ms timer repaints it, and every paint follows the current
    value, so changes made elsewhere show within one tick, with 150 ms colour and text fades.
    Message thread only.
*/
class ScFilterControl : public juce::Component,
                        public juce::Timer
{
public:
    ScFilterControl() = default;
    ~ScFilterControl() override;

    juce::String name;              // text before the colon
    float minimum = 10.0f;          // lowest frequency in Hz that counts as on
    float maximum = 250.0f;         // highest frequency in Hz that counts as on
    float step = 1.0f;              // snapping step in Hz, counted from minimum
    bool offAboveMaximum = false;   // OFF lies above maximum (low-pass) instead of below minimum
    bool showKilohertz = false;     // "5.5khz" instead of whole hertz

    /** Stores the four functions (empty ones read as 0 or do nothing), takes the current colour
        and text without a fade and starts the 16 ms repaint timer.

        @param getValue      the current frequency in Hz; anything outside minimum..maximum is OFF
        @param setValue      requests a frequency in Hz; 0 requests OFF
        @param beginGesture  opens a host change gesture
        @param endGesture    closes it
    */
    void configure (std::function<float()> getValue, std::function<void (float)> setValue,
                    std::function<void()> beginGesture, std::function<void()> endGesture);

    /** The text shown for a frequency: "SC HPF: 120hz", "SC LPF: 5.5khz" or "SC HPF: OFF". */
    juce::String makeText (float v) const;

    /** The text the control shows now (the one fading in during a cross-fade). */
    const juce::String& getCurrentText() const noexcept   { return currentText; }

    /** The fill colour painted now. */
    juce::Colour getCurrentColour() const noexcept        { return currentColour; }

    /** Follows the current value and hover state: starts a colour fade or text cross-fade when
        either has changed. */
    void refresh();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** One wheel event moves the value by five steps (one with Shift) in one gesture. Wheel
        events without vertical movement (sideways scrolling) are ignored. */
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

protected:
    /** The clock of the fades: juce::Time::getMillisecondCounterHiRes(). */
    virtual double currentTimeMs() const;

private:
    float readValue() const;
    bool isInRange (float v) const noexcept;
    juce::Colour chooseColour() const;
    void advanceFades();
    void setValueSnapped (float x);
    void setOff();
    float startValueForChange (float base) const noexcept;
    void callBeginGesture();
    void callEndGesture();

    std::function<float()> getValue;
    std::function<void (float)> setValue;
    std::function<void()> beginGesture;
    std::function<void()> endGesture;

    bool dragging = false;
    float dragStartValue = 0.0f;
    juce::Colour currentColour { Theme::controlFill };
    juce::Colour fromColour { Theme::controlFill };
    juce::Colour targetColour { Theme::controlFill };
    juce::String outgoingText;
    juce::String currentText;
    double colourFadeStartMs = 0.0;
    double textFadeStartMs = 0.0;
    float textFadeProgress = 1.0f;
    bool colourFading = false;
    bool textFading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScFilterControl)
};

} // namespace tarno::gui
