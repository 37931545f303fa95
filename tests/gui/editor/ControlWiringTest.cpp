// The editor's knobs, fader, ratio label, toggles and sidechain controls, tied to the real
// processor's parameters.

#include "tests/gui/editor/EditorTestSupport.h"

#include "processor/ParameterIds.h"
#include "support/ComponentTestSupport.h"

namespace
{
namespace Ids = tarno::ParamIds;
using tarno::test::EditorTest;
using tarno::gui::BarButton;
using tarno::gui::InteractiveSlider;

using ControlWiring = EditorTest;

// Each case sets the parameter through the processor, lets the attachment move the knob, and then
// formats the knob's own value. The check therefore covers both the attachment and the knob's text
// function.
TEST_F (ControlWiring, KnobsShowTheirParametersInTheirOwnTexts)
{
    auto& e = openEditor();

    // The ratio cases show where the display switches at the top: 50 still reads as a ratio, while
    // 50.01 already reads "ALL". The detail cases read as a share of 12, so 12 gives 100% and 6
    // gives 50%. Attack at 0.02 rounds to one decimal as "0.0ms".
    const struct { const char* id; float value; InteractiveSlider& knob; const char* text; } cases[] {
        { Ids::attack, 0.02f, e.attackKnob, "0.0ms" },
        { Ids::release, 10.0f, e.releaseKnob, "10ms" },
        { Ids::ratio, 50.0f, e.ratioFader, "50.0:1" },
        { Ids::ratio, 50.01f, e.ratioFader, "ALL" },
        { Ids::detail, 12.0f, e.detailKnob, "100%" },
        { Ids::detail, 6.0f, e.detailKnob, "50%" },
        { Ids::mix, 0.25f, e.mixKnob, "25%" },
        { Ids::drive, 0.5f, e.driveKnob, "50%" },
        { Ids::releaseShape, 1.0f, e.releaseShapeKnob, "100%" },
        { Ids::inGain, 3.5f, e.inGainKnob, "3.50" },
        { Ids::depth, 2.0f, e.depthKnob, "2.00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        set (c.id, c.value);
        tarno::test::pumpMessages (5);   // attachments follow the parameter asynchronously
        EXPECT_EQ (c.knob.getTextFromValue (c.knob.getValue()), c.text);
    }
}

// Each case parses typed text with the knob's own parser and sets the result with a synchronous
// notification, so the parameter holds its value at once without pumping messages.
TEST_F (ControlWiring, TypedValuesReachTheParameters)
{
    auto& e = openEditor();

    // The cases cover spaces and a percent sign around the number (" 75 % " gives 0.75), clamping
    // at both ends (150 gives 1.0, -20 gives 0.0), a comma as decimal point ("60,0" gives 0.6) and
    // the detail scale, where a typed 50 gives 6 of 12.
    const struct { InteractiveSlider& knob; const char* id; const char* typed; float expected; } cases[] {
        { e.mixKnob, Ids::mix, " 75 % ", 0.75f },
        { e.mixKnob, Ids::mix, "150", 1.0f },
        { e.mixKnob, Ids::mix, "-20", 0.0f },
        { e.driveKnob, Ids::drive, "60,0", 0.6f },
        { e.detailKnob, Ids::detail, "50", 6.0f },
        { e.releaseShapeKnob, Ids::releaseShape, "30%", 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        c.knob.setValue (c.knob.getValueFromText (c.typed), juce::sendNotificationSync);
        EXPECT_NEAR (get (c.id), c.expected, 1.0e-6f);
    }

    // Text that does not read keeps the value.
    set (Ids::mix, 0.4f);
    // The pump lets the attachment move the knob to 0.4 before the unreadable texts are compared
    // against the knob's current value.
    tarno::test::pumpMessages (5);

    // A text that does not parse returns the knob's current value, so applying it would change
    // nothing.
    for (const auto* typed : { "50%%", "1.5.2", "abc" })
        EXPECT_DOUBLE_EQ (e.mixKnob.getValueFromText (typed), e.mixKnob.getValue()) << typed;
}

TEST_F (ControlWiring, KnobsAreRotaryWithTheirImagesAndTheFaderIgnoresTheWheel)
{
    auto& e = openEditor();

    // The rotary angles span about 4.712 radians (8.6393805 minus 3.9269910). With stopAtEnd set,
    // a drag cannot wrap past either end.
    for (auto* knob : { &e.inGainKnob, &e.attackKnob, &e.driveKnob, &e.mixKnob, &e.devSpeedKnob })
    {
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_FALSE (knob->getWantsKeyboardFocus());
        EXPECT_TRUE (knob->isScrollWheelEnabled());
        EXPECT_NEAR (knob->getRotaryParameters().startAngleRadians, 3.9269910f, 1.0e-6f);
        EXPECT_NEAR (knob->getRotaryParameters().endAngleRadians, 8.6393805f, 1.0e-6f);
        EXPECT_TRUE (knob->getRotaryParameters().stopAtEnd);
    }

    // The knob_type property selects the image each control is drawn with; the ratio fader is
    // marked "slider".
    EXPECT_EQ (e.inGainKnob.getProperties()["knob_type"].toString(), "red");
    EXPECT_EQ (e.driveKnob.getProperties()["knob_type"].toString(), "orange");
    EXPECT_EQ (e.attackKnob.getProperties()["knob_type"].toString(), "black");
    EXPECT_EQ (e.ratioFader.getProperties()["knob_type"].toString(), "slider");
    EXPECT_FALSE (e.ratioFader.isScrollWheelEnabled());
    // A full-travel drag on the fader takes 300 pixels normally and 2500 pixels in fine mode.
    EXPECT_EQ (e.ratioFader.dragPixels, 300);
    EXPECT_EQ (e.ratioFader.dragPixelsFine, 2500);

    // The ratio travels as its parameter does: 8 at half travel.
    EXPECT_NEAR (e.ratioFader.valueToProportionOfLength (8.0), 0.5, 1.0e-3);

    // The two pages hold their own controls.
    EXPECT_EQ (e.releaseShapeKnob.getParentComponent(), &e.advancedPanel);
    EXPECT_EQ (e.mixKnob.getParentComponent(), &e.advancedPanel);
    EXPECT_EQ (e.devDcKnob.getParentComponent(), &e.devPage);
}

// Each case writes the label text directly and calls onEditorHide, which commits it as Return
// would. The cases run in order, so the empty text and "ratio" are expected to keep the 4.5 from
// the case before them.
TEST_F (ControlWiring, RatioLabelCommitsTypedRatios)
{
    auto& e = openEditor();

    // "all" and "inf" both map to 51, one above the 50 that still shows as a ratio.
    const struct { const char* typed; float expected; } cases[] {
        { "all", 51.0f }, { "inf", 51.0f }, { "2:1", 3.0f }, { "4.5", 4.5f }, { "", 4.5f }, { "ratio", 4.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);

        // What Return leaves in the label before the editor closes.
        e.ratioValueLabel.setText (c.typed, juce::dontSendNotification);
        e.ratioValueLabel.onEditorHide();
        EXPECT_FLOAT_EQ (get (Ids::ratio), c.expected);

        // The label shows the result briefly, then goes back to "ratio".
        EXPECT_NE (e.ratioFader.getLabelPhase(), 0);
        // stopValueDisplay ends the brief value display at once, so the caption can be checked
        // without waiting for its timer.
        e.ratioFader.stopValueDisplay();
        EXPECT_EQ (e.ratioValueLabel.getText(), "ratio");
    }
}

TEST_F (ControlWiring, SidechainControlsWorkInHertzOverTheParameterIndices)
{
    auto& e = openEditor();

    set (Ids::hpfSc, 61.0f);
    set (Ids::lpfSc, 191.0f);
    // refresh makes each control read its parameter again before its text is checked.
    e.scHpfControl.refresh();
    e.scLpfControl.refresh();
    // An index of 61 on the high-pass reads as 70 Hz, and 191 on the low-pass reads as OFF.
    EXPECT_EQ (e.scHpfControl.getCurrentText(), "SC HPF: 70hz");
    EXPECT_EQ (e.scLpfControl.getCurrentText(), "SC LPF: OFF");

    // A double-click switches a filter off through the parameter.
    const juce::Point<float> centre { 64.0f, 16.0f };
    // The handler is called directly with a left-button event, so no display or window is needed.
    e.scHpfControl.mouseDoubleClick (tarno::test::makeLeftButtonEvent (e.scHpfControl, centre, centre, {}, 2));
    EXPECT_FLOAT_EQ (get (Ids::hpfSc), 0.0f);

    // One wheel notch moves the low-pass by five steps of 100 Hz.
    set (Ids::lpfSc, 100.0f);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    // A deltaY of 1 is one notch upward; it moves the low-pass index from 100 to 105.
    e.scLpfControl.mouseWheelMove (tarno::test::makeMouseEvent (e.scLpfControl, centre), wheel);
    EXPECT_FLOAT_EQ (get (Ids::lpfSc), 105.0f);
}

TEST_F (ControlWiring, TogglesAreAttachedToTheirParameters)
{
    auto& e = openEditor();

    const struct { BarButton& button; const char* id; } toggles[] {
        { e.modButton, Ids::vintage }, { e.dualMonoButton, Ids::dualMono }, { e.trafoInButton, Ids::inTrafo },
        { e.trafoOutButton, Ids::outTrafo }, { e.bypassButton, Ids::bypass },
    };

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.id);
        const auto before = get (t.id);
        // The pump lets the change reach the parameter. The check compares against the value
        // before the click, so it holds whichever state the toggle started in.
        t.button.triggerClick();
        tarno::test::pumpMessages (5);
        EXPECT_NE (get (t.id), before);
    }

    EXPECT_EQ (e.trafoInButton.getButtonText(), "TRAFO IN");
    EXPECT_EQ (e.trafoOutButton.getButtonText(), "TRAFO OUT");
    EXPECT_TRUE (e.trafoInButton.styled);
    EXPECT_EQ (e.trafoInButton.getParentComponent(), &e.advancedPanel);
}

} // namespace
