/*
 * Checks InteractiveSlider's text parser and formatter, its Shift-controlled drag sensitivity, the
 * value readout that fades after release, and the value label that swaps its caption for the
 * value. ClockedSlider overrides both clock reads so the tests set the time themselves. Each
 * advance call moves both clocks by the same step and then runs exactly one timer tick, so every
 * phase check below follows from the milliseconds added. Mouse handlers are called directly with
 * events from makeLeftButtonEvent. The value-label tests share a fixture whose SetUp attaches a
 * label twice, so every test there starts with the caption "ATTACK" and a value of 25.
 */
#include "gui/toolkit/InteractiveSlider.h"
#include "tests/gui/toolkit/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using tarno::gui::InteractiveSlider;
using tarno::test::makeLeftButtonEvent;

/** A knob whose two clocks the test moves by hand; advance() then runs one timer tick. */
struct ClockedSlider : public InteractiveSlider
{
    // The tests only move these clocks forward through advance, so the expectations depend on the
    // amounts added and not on these starting values.
    juce::int64 wallMs = 1'000'000;
    juce::uint32 counterMs = 5'000;

    juce::int64 currentTimeMs() const override       { return wallMs; }
    juce::uint32 millisecondCounter() const override { return counterMs; }

    // One call is one timer tick: advance (1500) followed by advance (499) is two ticks, 1999 ms
    // apart in total.
    void advance (int ms)
    {
        wallMs += ms;
        // The millisecond counter is unsigned 32-bit, so the step is cast to that type and wraps
        // modulo 2^32 like the counter it stands for.
        counterMs += (juce::uint32) ms;
        timerCallback();
    }
};

//==============================================================================
TEST (InteractiveSliderText, DefaultParserRoundsToTwoDecimalsAndLimitsToTheRange)
{
    // The default parser applies because valueFromText is left unset.
    InteractiveSlider slider;
    slider.setRange (0.0, 100.0);
    slider.setValue (50.0);

    // Each case is either accepted (parsed, rounded to two decimals, limited to 0..100) or
    // refused, and a refused text returns the current value of 50.
    struct Case { const char* text; double expected; };
    // "150" and "-5" show the range limit, "1e1" and ".5" show that exponent and bare-fraction
    // forms parse, and surrounding spaces are ignored.
    const Case cases[] {
        { "2.3", 2.3 },          // 2.3 * 100 is 229.99999999999997: rounding, not truncation
        { "12.346", 12.35 },
        { "12.344", 12.34 },
        { "0.125", 0.12 },       // an exact tie goes to even, as the two-decimal text shows it
        { "150", 100.0 },
        { "-5", 0.0 },
        { "1e1", 10.0 },
        { "  7  ", 7.0 },
        { "+4.5", 4.5 },
        { ".5", 0.5 },
        // Refused: the value stays at 50.
        { "", 50.0 },
        { "   ", 50.0 },
        { "abc", 50.0 },
        { "12abc", 50.0 },
        { "12 34", 50.0 },
        { "1,5", 50.0 },         // no locale decimal comma
        { "0x10", 50.0 },
        { "+-3", 50.0 },
        { "inf", 50.0 },
        { "-infinity", 50.0 },
        { "nan", 50.0 },
        { "1e400", 50.0 },       // overflows a double
    };

    // The failure message quotes the input so a failing case can be found in the table.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (slider.getValueFromText (c.text), c.expected) << "\"" << c.text << "\"";

    // A range that straddles zero checks the rounding of negatives: -3.999 gives -399.9
    // hundredths, which rounds to -400 and so -4.00, while -3.994 gives -399.4, which rounds to
    // -399 and so -3.99.
    slider.setRange (-10.0, 10.0);
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("-3.999"), -4.0);
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("-3.994"), -3.99);
}

TEST (InteractiveSliderText, CustomParserIsLimitedAndNonFiniteResultsAreRefused)
{
    InteractiveSlider slider;
    slider.setRange (0.0, 10.0);
    slider.setValue (4.0);

    juce::String seenText;
    double seenCurrent = -1.0;
    double result = 0.0;
    // The lambda records the text and current value it is handed and returns whatever result holds
    // at the moment of the call.
    slider.valueFromText = [&] (const juce::String& t, double current)
    {
        seenText = t;
        seenCurrent = current;
        return result;
    };

    result = 7.777;
    // The parser receives the text with its outer spaces trimmed, as seenText shows, together with
    // the current value 4; its 7.777 comes back unrounded because it lies inside 0..10.
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("  7.777 ms "), 7.777) << "no rounding of custom results";
    EXPECT_EQ (seenText, "7.777 ms");
    EXPECT_DOUBLE_EQ (seenCurrent, 4.0);

    // A custom result is still limited to the range: 99 becomes 10.
    result = 99.0;
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("x"), 10.0);

    // NaN and both infinities from the custom parser are refused, so the current value 4 comes
    // back each time.
    for (auto bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity() })
    {
        result = bad;
        EXPECT_DOUBLE_EQ (slider.getValueFromText ("x"), 4.0) << bad;
    }
}

TEST (InteractiveSliderText, FormatterDefaultsToTwoDecimalsWithoutNegativeZero)
{
    InteractiveSlider slider;
    // -0.001 rounds to zero at two decimals and prints without a minus sign.
    EXPECT_EQ (slider.getTextFromValue (-0.001), "0.00");
    EXPECT_EQ (slider.getTextFromValue (2.5), "2.50");
    // -1.256 rounds away from zero at two decimals to -1.26.
    EXPECT_EQ (slider.getTextFromValue (-1.256), "-1.26");

    // A custom formatter replaces the default text entirely, including its number of decimals.
    slider.textFromValue = [] (double v) { return juce::String (v, 1) + " dB"; };
    EXPECT_EQ (slider.getTextFromValue (2.5), "2.5 dB");
}

//==============================================================================
TEST (InteractiveSliderDrag, ShiftSelectsTheFineSensitivityOnEveryEvent)
{
    // The drag runs 50 pixels upward, from y 80 to y 30, on a range of 0..1. That gives 50 / 500 =
    // 0.1 without Shift and 50 / 4000 = 0.0125 with Shift.
    struct Case { bool shift; double expected; };
    const Case cases[] {
        { false, 50.0 / 500.0 },
        { true, 50.0 / 4000.0 },   // eight times finer
    };

    for (const auto& c : cases)
    {
        // Each case builds a new slider so the value moved in one case cannot carry over to the
        // next.
        InteractiveSlider slider;
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setRange (0.0, 1.0);
        slider.setBounds (0, 0, 100, 100);

        // The same modifiers go to mouseDown and the first mouseDrag, so the sensitivity chosen at
        // the press is the one the value check below measures.
        const auto mods = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        const juce::Point<float> down { 50.0f, 80.0f }, up { 50.0f, 30.0f };
        slider.mouseDown (makeLeftButtonEvent (slider, down, down, mods));
        // The sensitivity is already set at mouseDown, before any movement.
        EXPECT_EQ (slider.getMouseDragSensitivity(), c.shift ? 4000 : 500);

        slider.mouseDrag (makeLeftButtonEvent (slider, down, up, mods));
        EXPECT_NEAR (slider.getValue(), c.expected, 1.0e-9) << "shift " << c.shift;

        // Releasing or pressing Shift mid-drag changes the figure from the next event on.
        slider.mouseDrag (makeLeftButtonEvent (slider, down, up, c.shift ? juce::ModifierKeys() : juce::ModifierKeys (juce::ModifierKeys::shiftModifier)));
        // The second drag event carries the opposite Shift state, and the sensitivity swaps to
        // match it.
        EXPECT_EQ (slider.getMouseDragSensitivity(), c.shift ? 500 : 4000);
        // The release carries no modifiers and ends the drag, so the next case starts without a
        // drag in progress.
        slider.mouseUp (makeLeftButtonEvent (slider, down, up));
    }
}

//==============================================================================
TEST (InteractiveSliderReadout, ShowsWhilePressedHoldsThenFadesOut)
{
    // The readout alpha starts at 0, goes to 1 on press, holds for 1500 ms after release, then
    // falls linearly: 0.5 after 250 ms and 0 at 500 ms, as the checks below show.
    ClockedSlider slider;
    slider.setBounds (0, 0, 80, 80);
    const juce::Point<float> p { 40.0f, 40.0f };

    EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 0.0f);
    slider.mouseDown (makeLeftButtonEvent (slider, p, p));
    EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 1.0f);
    // While the button is down no timer runs, so nothing can fade the readout away.
    EXPECT_FALSE (slider.isTimerRunning()) << "the readout stays while the button is held";

    slider.mouseUp (makeLeftButtonEvent (slider, p, p));
    // The release arms the 1500 ms hold as a single timer interval.
    EXPECT_EQ (slider.getTimerInterval(), 1500);

    slider.advance (1500);
    EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 1.0f) << "the fade only begins now";
    // Once the hold ends, the timer switches to 33 ms ticks that drive the fade.
    EXPECT_EQ (slider.getTimerInterval(), 33);

    // Halfway through the 500 ms fade the alpha is 0.5.
    slider.advance (250);
    EXPECT_NEAR (slider.getValueTextAlpha(), 0.5f, 1.0e-6f);

    // A new press during the fade shows the readout again.
    slider.mouseDown (makeLeftButtonEvent (slider, p, p));
    EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 1.0f);
    slider.mouseUp (makeLeftButtonEvent (slider, p, p));
    // A new release restarts the full 1500 ms hold even though the previous fade was half done.
    slider.advance (1500);
    slider.advance (499);
    EXPECT_GT (slider.getValueTextAlpha(), 0.0f);
    // The fade ends at exactly 500 ms, 499 + 1, and the timer stops with it.
    slider.advance (1);
    EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 0.0f);
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST (InteractiveSliderReadout, PaintsTheValueOnlyWhileShown)
{
    // Transparent track, background and outline colours with white text leave the value text as
    // the only source of pixels with alpha above 128.
    InteractiveSlider slider;
    slider.setSliderStyle (juce::Slider::LinearBarVertical);   // nothing drawn in the middle band
    slider.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    slider.setRange (0.0, 100.0);
    slider.setValue (88.0);
    slider.setBounds (0, 0, 120, 60);

    // Counts pixels with alpha above 128 in a fresh paint of the slider.
    const auto litPixels = [&]
    {
        const auto image = tarno::test::paintToImage (slider, true);
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return count;
    };

    // With the readout hidden nothing is painted.
    EXPECT_EQ (litPixels(), 0);
    // showValueText alone makes the text paint, with no mouse press; more than 20 lit pixels shows
    // that real glyphs were drawn.
    slider.showValueText();
    EXPECT_GT (litPixels(), 20);

    // drawValueText set to false suppresses the text even while the readout is shown.
    slider.drawValueText = false;
    EXPECT_EQ (litPixels(), 0);
}

//==============================================================================
struct ValueLabelTest : public ::testing::Test
{
    // ClockedSlider is used so the label phases can be stepped by advance.
    ClockedSlider slider;
    juce::Label label { {}, "ATTACK" };
    const juce::Point<float> p { 40.0f, 40.0f };

    void SetUp() override
    {
        // A rotary drag style keeps a press without movement from changing the value, so the label
        // shows 25.00.
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);   // a click does not move it
        slider.setRange (0.0, 100.0);
        slider.setValue (25.0);
        slider.setBounds (0, 0, 80, 80);
        // The first attachment stores "ATTACK" as the caption.
        slider.setValueLabel (&label);
        label.setText ("something else", juce::dontSendNotification);
        // The second attachment finds the label already attached and leaves the stored caption as
        // it is; SetUp's text change is replaced by the caption before any test runs, as the texts
        // checked below show.
        slider.setValueLabel (&label);   // the caption is taken at the first attachment only
    }
};

TEST_F (ValueLabelTest, QuickClickShowsHoldsAndRestoresTheCaption)
{
    // Phases seen below: 1 fades the caption out over 100 ms (alpha 0.5 at 50 ms), 2 fades the
    // value in over 50 ms, 4 holds for 1500 ms once the button is up, 5 fades the value out over
    // 100 ms, 6 fades the caption back in over 50 ms, and 0 is idle.
    slider.mouseDown (makeLeftButtonEvent (slider, p, p));
    slider.mouseUp (makeLeftButtonEvent (slider, p, p));
    EXPECT_EQ (label.getText(), "ATTACK");
    EXPECT_EQ (slider.getLabelPhase(), 1);

    // Fifty milliseconds into phase 1 the label alpha is about 0.5.
    slider.advance (50);
    EXPECT_NEAR (label.getAlpha(), 0.5f, 0.01f) << "the caption fades out";
    slider.advance (50);
    EXPECT_EQ (label.getText(), "25.00");
    EXPECT_EQ (slider.getLabelPhase(), 2);

    // Phase 2 goes to 4 rather than 3 because the button is already up.
    slider.advance (50);
    EXPECT_EQ (slider.getLabelPhase(), 4) << "the button is up: hold";
    EXPECT_FLOAT_EQ (label.getAlpha(), 1.0f);

    // The hold ends at exactly 1500 ms, 1499 + 1.
    slider.advance (1499);
    EXPECT_EQ (slider.getLabelPhase(), 4);
    slider.advance (1);
    EXPECT_EQ (slider.getLabelPhase(), 5);

    // After the 100 ms phase 5 the caption text is back and the readout alpha is 0.
    slider.advance (100);
    EXPECT_EQ (label.getText(), "ATTACK");
    EXPECT_EQ (slider.getLabelPhase(), 6);
    EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 0.0f);

    // The 50 ms caption fade-in ends in phase 0 at full alpha, with the timer stopped.
    slider.advance (50);
    EXPECT_EQ (slider.getLabelPhase(), 0);
    EXPECT_FLOAT_EQ (label.getAlpha(), 1.0f);
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST_F (ValueLabelTest, HeldButtonKeepsTheValueAndTheLabelFollowsChanges)
{
    // A held button leads to phase 3 instead of phase 4.
    slider.mouseDown (makeLeftButtonEvent (slider, p, p));
    slider.setValue (30.0);
    EXPECT_EQ (label.getText(), "ATTACK") << "the caption does not follow the value";

    // Two ticks of 100 and 50 ms pass through phases 1 and 2, and phase 3 then stops the timer
    // until the release.
    slider.advance (100);
    slider.advance (50);
    EXPECT_EQ (slider.getLabelPhase(), 3);
    EXPECT_FALSE (slider.isTimerRunning());

    // In phase 3 the label text follows each value change.
    slider.setValue (42.5);
    EXPECT_EQ (label.getText(), "42.50");

    // The release moves from 3 to 4, and 1500 + 100 + 50 ms later the caption is back in phase 0.
    slider.mouseUp (makeLeftButtonEvent (slider, p, p));
    EXPECT_EQ (slider.getLabelPhase(), 4);
    slider.advance (1500);
    slider.advance (100);
    slider.advance (50);
    EXPECT_EQ (slider.getLabelPhase(), 0);
    EXPECT_EQ (label.getText(), "ATTACK");
}

TEST_F (ValueLabelTest, DoubleClickOpensTheLabelsOwnEditorAndDestructionLeavesTheLabelAlone)
{
    {
        // The inner scope destroys this second slider before the final check, which verifies that
        // its destructor leaves the shared label's text alone.
        ClockedSlider other;
        other.setValueLabel (&label);
        // The last argument, 2, makes this a double click.
        other.mouseDoubleClick (makeLeftButtonEvent (other, p, p, {}, 2));
        EXPECT_TRUE (label.isBeingEdited());
        // The label's own editor opens and the slider creates no inline editor of its own.
        EXPECT_EQ (other.getInlineEditor(), nullptr);
        label.hideEditor (true);
        label.setText ("kept", juce::dontSendNotification);
    }

    // The text set while the slider was attached survives its destruction; the caption "ATTACK" is
    // not written back.
    EXPECT_EQ (label.getText(), "kept");
}

} // namespace
