// The info panel (its hit area, fades and auto-close rule, SHORTCUTS) and the developer page's
// settings, on a real editor without a display.

#include "gui/editor/info/InfoPanelToggleButton.h"
#include "gui/editor/info/QueLIXHitboxLNF.h"
#include "support/ButtonClicks.h"
#include "tests/gui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
namespace
{
    using InfoPanelTest = EditorTest;
    using DeveloperPageTest = EditorTest;

    /** The hit area's darkening at full hover: Theme::rowSelected at alpha 0.8. */
    const juce::Colour fullDarkening = juce::Colour (0xFF1C1C1C).withAlpha (0.8f);

    // Each channel may differ by one step, since painting and alpha blending round their results.
    void expectColourNear (juce::Colour actual, juce::Colour expected)
    {
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 1);
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 1);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1);
    }
} // namespace

TEST_F (InfoPanelTest, HitAreaToggleFadesThePanelInAndHidesItAgain)
{
    auto& e = openEditor();
    ASSERT_FALSE (e.infoPanel.isVisible());

    for (int round = 0; round < 2; ++round)
    {
        // Runs the hit area's click handler directly.
        e.infoToggleButton.onClick();
        EXPECT_TRUE (e.infoPanel.isVisible());
        // The alpha is near zero even on the very first opening, so the panel never appears at
        // full strength.
        EXPECT_LT (e.infoPanel.getAlpha(), 0.01f) << "the fade starts from nothing, also the first time";
        EXPECT_TRUE (pumpUntil ([&] { return e.infoPanel.getAlpha() >= 1.0f; }));

        e.infoToggleButton.onClick();
        // Hiding takes effect at once, with no fade-out.
        EXPECT_FALSE (e.infoPanel.isVisible());
    }
}

TEST_F (InfoPanelTest, AutoCloseRuleForPressesAround)
{
    auto& e = openEditor();

    // Each case names a component pressed while the panel is open and whether the panel must stay
    // open.
    struct Case
    {
        const char* what;
        juce::Component& pressed;
        bool panelStaysOpen;
    };

    const Case cases[] = {
        { "a knob", e.attackKnob, false },
        { "a header button", e.bypassButton, false },
        { "the empty window", e, false },
        { "the panel", e.infoPanel, true },
        { "a button in the panel", e.shortcutsButton, true },
        { "the hit area (its own click toggles)", e.infoToggleButton, true },
    };

    for (const auto& c : cases)
    {
        // Reopens the panel if the previous case closed it.
        if (! e.infoPanel.isVisible())
            e.toggleInfoPanel();

        // A point of the pressed component that no other tested component covers.
        const auto local = &c.pressed == &e ? juce::Point<float> (300.0f, 370.0f) : juce::Point<float> (5.0f, 5.0f);
        // The press goes straight to the auto-close listener, with the pressed component as the
        // event's source.
        e.infoPanelAutoCloseListener.mouseDown (makeLeftButtonEvent (c.pressed, local, local));
        EXPECT_EQ (e.infoPanel.isVisible(), c.panelStaysOpen) << c.what;
    }

    // A hidden panel is never opened by a press.
    e.toggleInfoPanel();
    ASSERT_FALSE (e.infoPanel.isVisible());
    e.infoPanelAutoCloseListener.mouseDown (makeLeftButtonEvent (e.attackKnob, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
    EXPECT_FALSE (e.infoPanel.isVisible());
}

TEST_F (InfoPanelTest, OpenDialogKeepsThePanelAndStaysInFront)
{
    auto& e = openEditor();
    e.toggleInfoPanel();

    // A plain component stands in for a dialog. addOverlay takes ownership, and the raw pointer is
    // kept to find the dialog and remove it later.
    auto dialog = std::make_unique<juce::Component>();
    auto* open = dialog.get();
    e.addOverlay (std::move (dialog));

    // While an overlay is open, a press leaves the panel as it is.
    e.infoPanelAutoCloseListener.mouseDown (makeLeftButtonEvent (*open, { 500.0f, 200.0f }, { 500.0f, 200.0f }));
    EXPECT_TRUE (e.infoPanel.isVisible()) << "presses while a dialog is open close nothing";

    // Closes and then reopens the panel; neither step may bring it in front of the dialog.
    for (int i = 0; i < 2; ++i)
    {
        e.toggleInfoPanel();
        EXPECT_EQ (e.getIndexOfChildComponent (open), e.getNumChildComponents() - 1) << "the dialog stays in front";
    }

    // Removes the overlay before the fixture tears the editor down.
    e.removeOverlay (open);
}

TEST_F (InfoPanelTest, ShortcutsButtonMirrorsTheSavedSetting)
{
    auto& e = openEditor();
    EXPECT_TRUE (e.shortcutsButton.getToggleState()) << "on by default";

    // The click stores the setting in the processor and turns the button off.
    e.buttonClicked (&e.shortcutsButton);
    EXPECT_FALSE (processor->getUiShortcutsEnabled());
    EXPECT_FALSE (e.shortcutsButton.getToggleState());

    // A new editor, and one on a processor restored from the saved state, show it off.
    EXPECT_FALSE (openEditor().shortcutsButton.getToggleState());

    // The setting is part of the saved processor state, so a fresh processor loaded from it still
    // has shortcuts off.
    const auto saved = saveState (*processor);
    closeEditor();
    processor = std::make_unique<TarnoAudioProcessor>();
    loadState (*processor, saved);
    EXPECT_FALSE (openEditor().shortcutsButton.getToggleState());

    // A second click turns the setting back on in both the processor and the button.
    editor().buttonClicked (&editor().shortcutsButton);
    EXPECT_TRUE (processor->getUiShortcutsEnabled());
    EXPECT_TRUE (editor().shortcutsButton.getToggleState());
}

TEST_F (InfoPanelTest, HitAreaDarkensSmoothlyWhileTheMouseIsOver)
{
    auto& e = openEditor();
    auto& toggle = e.infoToggleButton;
    const auto centre = toggle.getLocalBounds().getCentre().toFloat();

    // Named, but without a text for screen readers to announce.
    EXPECT_EQ (toggle.getName(), "InfoToggle");
    EXPECT_TRUE (toggle.getButtonText().isEmpty());

    // Without hover, the hit area paints nothing.
    expectColourNear (paintToImage (toggle).getPixelAt (10, 10), juce::Colours::transparentBlack);

    // The darkening follows a clock stepped by hand, a timer tick at a time, until its last
    // step, which the button's own timer takes.
    juce::uint32 nowMs = 1000;
    // The injected clock lets the test set the fade's progress by hand instead of using real time.
    toggle.clock = [&nowMs] { return nowMs; };
    const auto runFadeFor = [&] (float target)
    {
        std::vector<float> seen;

        // Nine 16 ms ticks reach 144 ms, just short of the 150 ms fade. The step to 160 ms below
        // passes the end of the fade.
        for (int tick = 0; tick < 9; ++tick)   // 9 x 16 ms of the 150 ms fade
        {
            nowMs += 16;
            toggle.timerCallback();
            seen.push_back (toggle.hover);
        }

        // A fade up must rise at every tick and a fade down must fall; the target decides which
        // order is checked.
        EXPECT_TRUE (std::is_sorted (seen.begin(), seen.end(), [target] (float a, float b) { return target > 0.5f ? a < b : a > b; }))
            << "no step back";
        EXPECT_TRUE (std::any_of (seen.begin(), seen.end(), [] (float h) { return h > 0.05f && h < 0.95f; }))
            << "it eases instead of jumping";

        nowMs += 16;
        // After the last step, pumping lets the button's own timer finish the fade. The timer must
        // then stop with hover exactly at the target.
        return pumpUntil ([&] { return ! toggle.isTimerRunning(); }) && juce::exactlyEqual (toggle.hover, target);
    };

    toggle.mouseEnter (makeMouseEvent (toggle, centre));
    EXPECT_TRUE (runFadeFor (1.0f));

    // The whole area darkens evenly: no text is drawn, whatever the button's name.
    const auto darkened = paintToImage (toggle);
    expectColourNear (darkened.getPixelAt (10, 10), fullDarkening);
    expectColourNear (darkened.getPixelAt (toggle.getWidth() / 2, toggle.getHeight() / 2), fullDarkening);

    // A mouse-up is not a mouse-exit, so even 1000 ms later hover stays at 1.
    toggle.mouseUp (makeMouseEvent (toggle, centre));
    nowMs += 1000;
    toggle.timerCallback();
    EXPECT_FLOAT_EQ (toggle.hover, 1.0f) << "a release keeps it";

    toggle.mouseExit (makeMouseEvent (toggle, centre));
    EXPECT_TRUE (runFadeFor (0.0f));
    expectColourNear (paintToImage (toggle).getPixelAt (10, 10), juce::Colours::transparentBlack);
}

TEST (QueLIXHitboxLNF, OtherButtonsDarkenFullyOnlyWhileHighlightedOrDown)
{
    // Other buttons drawn with this look-and-feel get no hover fade: they are either transparent
    // or fully darkened.
    gui::QueLIXHitboxLNF laf;
    juce::TextButton button ("text");
    button.setSize (40, 20);

    for (const auto& [highlighted, down, expected] : { std::tuple { false, false, juce::Colours::transparentBlack },
                                                      std::tuple { true, false, fullDarkening },
                                                      std::tuple { false, true, fullDarkening } })
    {
        auto image = blankImage (40, 20);
        juce::Graphics g (image);
        // The label is drawn over the background, yet the centre pixel shows only the expected
        // darkening. Neither the red colour passed in nor the label is painted there.
        laf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        laf.drawButtonText (g, button, highlighted, down);
        expectColourNear (image.getPixelAt (20, 10), expected);
    }
}

// The reset at opening is the editor window's (see its tests); here, what the page's controls do.
TEST_F (DeveloperPageTest, ControlsWriteTheSettingsAndANewEditorPutsTheKnobsBack)
{
    auto& e = openEditor();

    // sendNotificationSync runs the knobs' listeners before the call returns, so the processor's
    // values have already changed on the next line.
    e.devSpeedKnob.setValue (75.0, juce::sendNotificationSync);
    e.devTailKnob.setValue (0.0, juce::sendNotificationSync);
    e.devDcKnob.setValue (100.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->devSpeedPercent.load(), 75.0f) << "at once";
    EXPECT_FLOAT_EQ (processor->devTailPercent.load(), 0.0f);
    EXPECT_FLOAT_EQ (processor->devDcPercent.load(), 100.0f);

    click (e.relAltButton);
    // A click leaves REL ALT off, and the processor's release mode stays false.
    EXPECT_FALSE (e.relAltButton.getToggleState()) << "REL ALT cannot be switched";
    EXPECT_FALSE (processor->devReleaseMode.load());

    click (e.v3Button);
    EXPECT_TRUE (e.v3Button.getToggleState());
    EXPECT_TRUE (processor->devV3.load());

    // A new editor sets speed, tail and DC back to 50 but keeps v3 on.
    auto& reopened = openEditor();
    EXPECT_FLOAT_EQ (processor->devSpeedPercent.load(), 50.0f);
    EXPECT_FLOAT_EQ (processor->devTailPercent.load(), 50.0f);
    EXPECT_FLOAT_EQ (processor->devDcPercent.load(), 50.0f);
    EXPECT_TRUE (reopened.v3Button.getToggleState()) << "v3 is kept";

    click (reopened.v3Button);
    // Clicking v3 on the new editor turns it off in the processor.
    EXPECT_FALSE (processor->devV3.load());
}

} // namespace tarno::test
