/*
 * A rounded field that edits a filter frequency through the four callbacks given to configure. It
 * shows the value as text, or as OFF when the value lies outside minimum..maximum. Each change is
 * snapped to step and written through setValue, and all reads go back through getValue, so the
 * display follows the stored value. The timer repaints while not dragging. Each paint calls
 * refresh, which advances the colour and text cross-fades and starts new ones when hover, range or
 * text change.
 */
#include "gui/toolkit/ScFilterControl.h"

#include "gui/toolkit/Animation.h"
#include "gui/toolkit/EmbeddedFonts.h"

#include <cmath>

namespace tarno::gui
{
namespace
{
    // Drag rate in steps per pixel: 10 pixels move 4 steps, or 2 with Shift held.
    constexpr float dragStepsPerPixel = 0.4f;
    constexpr float fineDragStepsPerPixel = 0.2f;
    constexpr int wheelSteps = 5;
    constexpr int fineWheelSteps = 1;
    constexpr float cornerRadius = 12.0f;
    constexpr float fontHeight = 15.0f;
}

ScFilterControl::~ScFilterControl()
{
    stopTimer();
    getValue = nullptr;
    setValue = nullptr;
    beginGesture = nullptr;
    endGesture = nullptr;
}

double ScFilterControl::currentTimeMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

void ScFilterControl::configure (std::function<float()> getValueFn, std::function<void (float)> setValueFn,
                                 std::function<void()> beginGestureFn, std::function<void()> endGestureFn)
{
    getValue = std::move (getValueFn);
    setValue = std::move (setValueFn);
    beginGesture = std::move (beginGestureFn);
    endGesture = std::move (endGestureFn);
    setWantsKeyboardFocus (false);

    // Colour and text start at their targets so nothing fades in when the control first appears.
    currentColour = fromColour = targetColour = chooseColour();
    outgoingText = currentText = makeText (readValue());

    startTimer (animation::timerIntervalMs);
}

//==============================================================================
float ScFilterControl::readValue() const
{
    return getValue ? getValue() : 0.0f;
}

bool ScFilterControl::isInRange (float v) const noexcept
{
    return minimum <= v && v <= maximum;
}

void ScFilterControl::callBeginGesture()
{
    if (beginGesture)
        beginGesture();
}

void ScFilterControl::callEndGesture()
{
    if (endGesture)
        endGesture();
}

juce::Colour ScFilterControl::chooseColour() const
{
    const auto inRange = isInRange (readValue());

    if (isMouseOverOrDragging())
        return inRange ? Theme::accentHover : Theme::controlFillHover;

    return inRange ? Theme::accent : Theme::controlFill;
}

juce::String ScFilterControl::makeText (float v) const
{
    if (! isInRange (v))
        return name + ": OFF";

    // Example: 1500 shows as the name followed by ": 1.5khz" with showKilohertz, otherwise ":
    // 1500hz". Rounding to one decimal means 1460 also shows 1.5.
    if (showKilohertz)
        return name + ": " + juce::String (v / 1000.0f, 1) + "khz";

    return name + ": " + juce::String (juce::roundToInt (v)) + "hz";
}

//==============================================================================
void ScFilterControl::refresh()
{
    advanceFades();

    const auto colour = chooseColour();

    // A new target fades from the colour shown now, so a change in the middle of a fade continues
    // without a jump.
    if (colour != targetColour)
    {
        fromColour = currentColour;
        targetColour = colour;
        colourFadeStartMs = currentTimeMs();
        colourFading = true;
        repaint();
    }

    const auto text = makeText (readValue());

    if (text != currentText)
    {
        // The previous text fades out while the new one fades in; a second change during a fade
        // drops the older outgoing text.
        outgoingText = currentText;
        currentText = text;
        textFadeProgress = 0.0f;
        textFadeStartMs = currentTimeMs();
        textFading = true;
        repaint();
    }
}

void ScFilterControl::advanceFades()
{
    const auto now = currentTimeMs();
    // Progress is clamped to 0..1 before easing, so a late tick ends the fade exactly at its
    // target.
    const auto eased = [now] (double startMs)
    {
        // progress in double: the clock is a high-resolution double counter
        return animation::smoothstep ((float) juce::jlimit (0.0, 1.0, (now - startMs) / (double) animation::fadeDurationMs));
    };

    if (colourFading)
    {
        const auto s = eased (colourFadeStartMs);
        currentColour = fromColour.interpolatedWith (targetColour, s);

        if (s >= 1.0f)
        {
            colourFading = false;
            currentColour = targetColour;
        }
    }
    else
    {
        currentColour = targetColour;
    }

    if (textFading)
    {
        const auto s = eased (textFadeStartMs);
        textFadeProgress = s;

        if (s >= 1.0f)
        {
            textFadeProgress = 1.0f;
            outgoingText = {};
            textFading = false;
        }
    }
    else
    {
        textFadeProgress = 1.0f;
    }
}

//==============================================================================
void ScFilterControl::setValueSnapped (float x)
{
    // offAboveMaximum decides which side counts as OFF. A value past that side turns the filter
    // off, and one past the other end is clamped.
    if (offAboveMaximum ? x > maximum : x < minimum)
    {
        setOff();
        return;
    }

    const auto c = juce::jlimit (minimum, maximum, x);
    // Snaps to a grid anchored at minimum: with minimum 20 and step 10, x 47 is 2.7 steps, rounded
    // to 3, which gives 50.
    const auto v = juce::jlimit (minimum, maximum, std::round ((c - minimum) / step) * step + minimum);

    if (setValue)
        setValue (v);

    refresh();
    repaint();
}

void ScFilterControl::setOff()
{
    // Writes 0, which reads as OFF only while 0 lies outside the range.
    if (setValue)
        setValue (0.0f);

    refresh();
    repaint();
}

float ScFilterControl::startValueForChange (float base) const noexcept
{
    // A change from OFF starts at the end next to OFF.
    if (isInRange (base))
        return base;

    return offAboveMaximum ? maximum : minimum;
}

//==============================================================================
void ScFilterControl::mouseEnter (const juce::MouseEvent&)
{
    refresh();
}

void ScFilterControl::mouseExit (const juce::MouseEvent&)
{
    refresh();
}

void ScFilterControl::mouseDown (const juce::MouseEvent&)
{
    dragging = true;
    // The value at the press is kept so each drag event recomputes from it with the total
    // distance, rather than adding up small moves.
    dragStartValue = readValue();
    callBeginGesture();
    refresh();
}

void ScFilterControl::mouseDrag (const juce::MouseEvent& e)
{
    const auto base = startValueForChange (dragStartValue);
    // Moving right or up both raise the value, since screen y grows downward. Example: base 100,
    // step 10 and 25 pixels to the right give 100 + 25 × 0.4 × 10 = 200.
    const auto pixels = (float) (e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY());
    const auto rate = e.mods.isShiftDown() ? fineDragStepsPerPixel : dragStepsPerPixel;
    setValueSnapped (base + pixels * rate * step);
}

void ScFilterControl::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    callEndGesture();
    refresh();
    repaint();
}

void ScFilterControl::mouseDoubleClick (const juce::MouseEvent&)
{
    // The switch to OFF is bracketed by its own gesture calls.
    callBeginGesture();
    setOff();
    callEndGesture();
}

void ScFilterControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Sideways scrolling must not move the value.
    if (juce::exactlyEqual (wheel.deltaY, 0.0f))
        return;

    callBeginGesture();
    const auto base = startValueForChange (readValue());
    // The sign of deltaY picks the direction; each event moves a fixed number of steps, whatever
    // its size.
    const auto notches = (e.mods.isShiftDown() ? fineWheelSteps : wheelSteps) * (wheel.deltaY < 0.0f ? -1 : 1);
    setValueSnapped (base + (float) notches * step);
    callEndGesture();
}

//==============================================================================
void ScFilterControl::timerCallback()
{
    // While dragging, setValueSnapped already repaints on every move.
    if (! dragging)
        repaint();
}

void ScFilterControl::paint (juce::Graphics& g)
{
    refresh();   // advances the fades first

    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (currentColour);
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2), cornerRadius);

    g.setFont (juce::Font (makeMontserratMediumFont (fontHeight)));
    const juce::Rectangle<int> textArea (3, 0, juce::jmax (0, w - 6), juce::jmax (0, h));

    // During a text fade both texts are drawn in the same area, the old one's alpha falling as the
    // new one's rises.
    if (textFading && outgoingText.isNotEmpty())
    {
        g.setColour (Theme::white.withAlpha (1.0f - textFadeProgress));
        g.drawFittedText (outgoingText, textArea, juce::Justification::centred, 1);
    }

    g.setColour (textFading ? Theme::white.withAlpha (textFadeProgress) : Theme::white);
    g.drawFittedText (currentText, textArea, juce::Justification::centred, 1);
}

} // namespace tarno::gui
