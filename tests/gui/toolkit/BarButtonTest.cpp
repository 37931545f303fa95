/*
 * Tests a bar button by painting it to an image and checking colours, outline geometry, mouse and
 * key handling, and a text cross-fade. The fixture gives the button a clock that returns `now`, so
 * each test moves time by raising `now` and calling `timerCallback` itself, and the highlight and
 * fade advance only then. The fill is read at pixel (60, 2), which is centred across the 120-pixel
 * width and just below the top edge. Text colour is checked by searching the whole image for a
 * colour. The preset-display tests compare the button against a second button given the
 * already-shortened text.
 */
#include "gui/toolkit/BarButton.h"
#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/TextElision.h"
#include "gui/toolkit/Theme.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    // Same value as the base fill of the "website" and "manual" rows in the colour table; used
    // below as the fill expected from `accentHover`.
    const juce::Colour pink { 0xFFD368AC };

    // Alpha may differ by 1 and each colour channel by 2, for fills that come from blending (half
    // hover, faded disabled fill), where exact equality would depend on rounding.
    void expectNear (juce::Colour actual, juce::Colour expected, const std::string& what)
    {
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 1) << what;
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << what;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << what;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << what;
    }

    // a button of 120 x 28 whose clock the test moves by hand
    struct BarButtonTest : ::testing::Test
    {
        BarButtonTest()
        {
            // Captures `this`, so the button reads the fixture's current `now` at every tick
            // rather than a copy taken here.
            button.clock = [this] { return now; };
            button.setBounds (0, 0, 120, 28);
            button.setVisible (true);
        }

        // 200 is more than the 150 ms the animations take (75 ms is their midpoint), so a single
        // tick always finishes them.
        void settle()  // lets every running animation finish
        {
            now += 200;
            button.timerCallback();
        }

        void hoverFully()
        {
            // Drives the highlight directly, without mouse events, so hover colours can be tested
            // apart from pointer handling.
            button.animateHighlightTo (1.0f);
            settle();
        }

        juce::Colour fillPixel() { return test::paintToImage (button).getPixelAt (60, 2); }

        juce::uint32 now = 5000;
        // Empty text, so only the fill is painted unless a test sets text.
        BarButton button { "", makeMontserratBoldFont (20.0f) };
    };
} // namespace

TEST_F (BarButtonTest, StyledColourTable)
{
    struct Case
    {
        const char* role;
        // With -1 the mode property is left unset, which is not the same as setting mode 0
        // (compare the "clip" and "clean" rows).
        int modeIndex;  // -1: no property
        bool toggled, selected;
        juce::uint32 base, hover, text;
    };

    // Each row gives the idle fill, the fully hovered fill and the text colour. Modes 1 and 2 give
    // red and white fills; mode 0, no mode, or a "shortcut" role give the dark idle fill. Toggled
    // or selected "website" and "manual" buttons go pink, and toggled buttons with other roles go
    // red.
    const Case cases[] = {
        { "clip", 1, false, false, 0xFFBE1E2C, 0xFFC84D5D, 0xFFFFFFFF },
        { "clean", 2, false, false, 0xFFFFFFFF, 0xFFD67A85, 0xFFBE1E2C },
        { "clip", -1, true, false, 0xFF2D2D2D, 0xFF4C4C4C, 0xFFFFFFFF },  // no mode: idle, even toggled
        { "clean", 0, false, false, 0xFF2D2D2D, 0xFF4C4C4C, 0xFFFFFFFF },
        { "website", -1, false, true, 0xFFD368AC, 0xFFDC91C2, 0xFFFFFFFF },
        { "manual", -1, true, false, 0xFFD368AC, 0xFFDC91C2, 0xFFFFFFFF },
        { "shortcut", -1, false, false, 0xFF2D2D2D, 0xFF4C4C4C, 0xFFFFFFFF },
        { "", -1, true, false, 0xFFBE1E2C, 0xFFC84D5D, 0xFFFFFFFF },
        { "", -1, false, true, 0xFF2D2D2D, 0xFF4C4C4C, 0xFFFFFFFF },      // selected alone: off
        { "safe", -1, true, false, 0xFFBE1E2C, 0xFFC84D5D, 0xFFFFFFFF },
    };

    for (const auto& c : cases)
    {
        // A new button for each case, so no highlight from an earlier case carries over; all of
        // them share the fixture's clock.
        BarButton b ("I", makeMontserratBoldFont (22.0f));
        b.setBounds (0, 0, 120, 28);
        b.styled = true;
        b.clock = [this] { return now; };
        b.getProperties().set (BarButton::roleProperty, c.role);
        if (c.modeIndex >= 0)
            b.getProperties().set (BarButton::modeIndexProperty, c.modeIndex);
        b.setToggleState (c.toggled, juce::dontSendNotification);
        b.setSelected (c.selected);

        const auto what = std::string ("role '") + c.role + "' mode " + std::to_string (c.modeIndex);
        auto image = test::paintToImage (b);
        EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (c.base)) << what;
        EXPECT_TRUE (test::containsColour (image, juce::Colour (c.text))) << what << ": text colour";

        // At 75 of 150 ms the fraction is 0.5, and smoothstep 3t² − 2t³ gives 0.75 − 0.25 = 0.5,
        // so the fill should be the midpoint of base and hover.
        b.animateHighlightTo (1.0f);
        now += 75;  // halfway: smoothstep gives 0.5
        b.timerCallback();
        expectNear (test::paintToImage (b).getPixelAt (60, 2), juce::Colour (c.base).interpolatedWith (juce::Colour (c.hover), 0.5f), what + " half hover");

        // 75 + 200 ms is past the end, so the highlight is exactly 1 and the fill must equal the
        // hover colour exactly.
        now += 200;
        b.timerCallback();
        EXPECT_EQ (test::paintToImage (b).getPixelAt (60, 2), juce::Colour (c.hover)) << what << " hovered";
    }
}

TEST_F (BarButtonTest, StyledFlagsOverrideHoverAndText)
{
    button.styled = true;
    button.getProperties().set (BarButton::roleProperty, "clean");
    button.getProperties().set (BarButton::modeIndexProperty, 2);
    button.setButtonText ("I");
    // Without these two flags, mode 2 "clean" would hover to 0xFFD67A85 with red text; with them
    // the test expects a pink fill and white text, with no `Theme::accent` anywhere in the image.
    button.accentHover = true;
    button.lightText = true;

    hoverFully();
    const auto image = test::paintToImage (button);
    EXPECT_EQ (image.getPixelAt (60, 2), pink);
    EXPECT_TRUE (test::containsColour (image, Theme::white));
    EXPECT_FALSE (test::containsColour (image, Theme::accent));
}

TEST_F (BarButtonTest, DisabledStyledButtonNeverHovers)
{
    button.styled = true;
    button.setButtonText ("I");
    button.setToggleState (true, juce::dontSendNotification);
    hoverFully();
    // The button was toggled and fully hovered before being disabled, yet the fill must be the
    // idle fill at alpha 0x8C: neither the hover colour nor the toggled red.
    button.setEnabled (false);

    const auto image = test::paintToImage (button);
    expectNear (image.getPixelAt (60, 2), Theme::controlFill.withAlpha ((juce::uint8) 0x8C), "faded idle fill");
    EXPECT_TRUE (test::containsColour (image, juce::Colour (0xFF8E8E8E)));
}

// The plain (unstyled) look keeps the same fill whether the button is on or off and shows the
// state only through the text colour. Hover uses `Theme::controlFillHover`, and disabling drops
// the hover and the light text.
TEST_F (BarButtonTest, PlainLook)
{
    button.setButtonText ("I");

    auto image = test::paintToImage (button);
    EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (0xFF383838));
    EXPECT_TRUE (test::containsColour (image, Theme::rowSelected)) << "dark text when off";

    button.setToggleState (true, juce::dontSendNotification);
    image = test::paintToImage (button);
    EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (0xFF383838)) << "on changes only the text";
    EXPECT_TRUE (test::containsColour (image, juce::Colour (0xFFF2F0E9)));

    hoverFully();
    EXPECT_EQ (fillPixel(), Theme::controlFillHover);

    button.setEnabled (false);
    image = test::paintToImage (button);
    EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (0xFF383838)) << "no hover when disabled";
    EXPECT_TRUE (test::containsColour (image, Theme::rowSelected)) << "dark text when disabled";
}

TEST_F (BarButtonTest, OutlineRoundsCornersOneByOne)
{
    // Only the first two radii are non-zero, and the checks below find the top corners cut and the
    // bottom corners square, so the first two values belong to the top corners.
    button.setCornerRadii (12.0f, 12.0f, 0.0f, 0.0f);
    const auto bounds = button.getLocalBounds().toFloat();
    const auto* path = &button.getOutlinePath (bounds);

    EXPECT_FALSE (path->contains (1.0f, 1.0f));
    EXPECT_FALSE (path->contains (119.0f, 1.0f));
    EXPECT_TRUE (path->contains (0.5f, 27.5f));
    EXPECT_TRUE (path->contains (119.5f, 27.5f));
    EXPECT_EQ (path->getBounds(), bounds);
    // The path is returned by reference. The same address for the same bounds shows it is cached,
    // and the pointer is fetched again after the radius changes.
    EXPECT_EQ (&button.getOutlinePath (bounds), path) << "cached";

    button.setCornerRadius (0.0f);
    path = &button.getOutlinePath (bounds);
    EXPECT_TRUE (path->contains (0.2f, 0.2f)) << "a plain rectangle";
    EXPECT_TRUE (path->contains (119.8f, 27.8f));
}

TEST_F (BarButtonTest, RightPressReportsButNeverClicks)
{
    // Clicking toggles the state here, so the unchanged toggle state below shows that a right
    // press is not treated as a click.
    button.setClickingTogglesState (true);
    int clicks = 0, rightClicks = 0;
    button.onClick = [&] { ++clicks; };
    button.onRightClick = [&] (const juce::MouseEvent& e)
    {
        ++rightClicks;
        EXPECT_TRUE (e.mods.isRightButtonDown());
    };

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    button.mouseDown (test::makeMouseEvent (button, { 10.0f, 10.0f }, right));
    button.mouseUp (test::makeMouseEvent (button, { 10.0f, 10.0f }, right));
    settle();

    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());
    // After `settle` the right press has raised the highlight to 1 even though no click happened.
    EXPECT_FLOAT_EQ (button.getHighlight(), 1.0f) << "lit by the right press";

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    button.mouseDown (test::makeMouseEvent (button, { 10.0f, 10.0f }, left));
    // The release carries no modifiers. The click still counts, so only the press needs the
    // left-button flag.
    button.mouseUp (test::makeMouseEvent (button, { 10.0f, 10.0f }));
    EXPECT_EQ (clicks, 1) << "a later left click works";
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (rightClicks, 1);

    button.onRightClick = nullptr;
    button.mouseDown (test::makeMouseEvent (button, { 10.0f, 10.0f }, right));
    button.mouseUp (test::makeMouseEvent (button, { 10.0f, 10.0f }, right));
    EXPECT_EQ (clicks, 1) << "without a handler a right press only lights the button";
}

TEST_F (BarButtonTest, KeysPassThrough)
{
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // `keyPressed` returns false for Return, Space and Escape, which leaves those keys for other
    // components and never fires `onClick`.
    for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey, juce::KeyPress::escapeKey })
        EXPECT_FALSE (button.keyPressed (juce::KeyPress (key)));

    EXPECT_EQ (clicks, 0);
}

TEST_F (BarButtonTest, HoverFollowsThePointerUnlessAMenuHoldsIt)
{
    button.mouseEnter (test::makeMouseEvent (button, { 5.0f, 5.0f }));
    now += 75;
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHighlight(), 0.5f);
    settle();
    EXPECT_FLOAT_EQ (button.getHighlight(), 1.0f);

    // While this property is true, leaving the button does not lower the highlight, which stays at
    // 1 after a full settle.
    button.getProperties().set (BarButton::menuHoverLockProperty, true);
    button.mouseExit (test::makeMouseEvent (button, { 500.0f, 5.0f }));
    settle();
    EXPECT_FLOAT_EQ (button.getHighlight(), 1.0f) << "held while the menu shows";

    button.getProperties().set (BarButton::menuHoverLockProperty, false);
    button.mouseEnter (test::makeMouseEvent (button, { 5.0f, 5.0f }));
    // Enter and exit at the same instant. Once the lock is cleared, the exit wins and the
    // highlight settles at 0.
    button.mouseExit (test::makeMouseEvent (button, { 500.0f, 5.0f }));
    settle();
    EXPECT_FLOAT_EQ (button.getHighlight(), 0.0f);
}

TEST_F (BarButtonTest, TextCrossFades)
{
    const auto font = makeMontserratBoldFont (20.0f);
    // Reference buttons that show only the old or only the new text, for comparing paintings
    // during the fade.
    BarButton oldOnly ("OLD", font), newOnly ("NEW", font);
    for (auto* b : { &oldOnly, &newOnly })
        b->setBounds (0, 0, 120, 28);

    button.setText ("OLD");
    EXPECT_FALSE (button.isTextAnimating());

    button.setTextAnimated ("OLD");
    EXPECT_FALSE (button.isTextAnimating()) << "the same text, no fade: nothing";

    button.setTextAnimated ("NEW");
    EXPECT_TRUE (button.isTextAnimating());
    EXPECT_EQ (button.getButtonText(), "NEW");
    EXPECT_EQ (button.getPreviousText(), "OLD");
    // The button text changes at once, but the first painting still matches the old text alone;
    // the new text appears only as the clock moves.
    EXPECT_TRUE (test::sameImages (test::paintToImage (button), test::paintToImage (oldOnly))) << "the fade starts at the old text";

    now += 75;
    button.timerCallback();
    const auto halfway = test::paintToImage (button);
    EXPECT_FALSE (test::sameImages (halfway, test::paintToImage (oldOnly)));
    EXPECT_FALSE (test::sameImages (halfway, test::paintToImage (newOnly)));

    settle();
    EXPECT_FALSE (button.isTextAnimating());
    // Once the fade ends, the previous text is set to the current text, so a later fade starts
    // from what is shown.
    EXPECT_EQ (button.getPreviousText(), "NEW");
    EXPECT_TRUE (test::sameImages (test::paintToImage (button), test::paintToImage (newOnly)));
}

TEST_F (BarButtonTest, FadeRestartsFromTheTextItWasHeadingFor)
{
    button.setText ("A");
    button.setTextAnimated ("B");
    now += 50;
    button.timerCallback();

    // At 50 ms the fade from A to B is not finished, yet the new fade starts from B, the text it
    // was heading for, not from the partly drawn picture.
    button.setTextAnimated ("C");
    EXPECT_EQ (button.getPreviousText(), "B");
    EXPECT_EQ (button.getButtonText(), "C");

    button.setTextAnimated ("C");
    EXPECT_TRUE (button.isTextAnimating()) << "during a fade even the same text restarts it";
    EXPECT_EQ (button.getPreviousText(), "C");
}

// A preset display does not fade. The long name is shortened at once to 120 − 2 × 8 = 104 pixels,
// the width left inside the text indent on both sides.
TEST_F (BarButtonTest, PresetDisplayShortensInsteadOfFading)
{
    const auto font = makeMontserratBoldFont (20.0f);
    const juce::String longName ("Vocals/Bright Lead Vocal Glue");
    button.textIndent = 8;
    button.getProperties().set (BarButton::isPresetDisplayProperty, true);
    button.setText ("Short");
    button.setTextAnimated (longName);

    BarButton expected (elideTextToWidth (longName, font, 120 - 2 * 8), font);
    expected.setBounds (0, 0, 120, 28);
    expected.textIndent = 8;

    EXPECT_TRUE (test::sameImages (test::paintToImage (button), test::paintToImage (expected)));
}

TEST_F (BarButtonTest, PresetDisplayShortensAgainAfterItsTextOrWidthChanges)
{
    const auto font = makeMontserratBoldFont (20.0f);
    button.getProperties().set (BarButton::isPresetDisplayProperty, true);
    button.setText ("Vocals/Bright Lead Vocal Glue");
    // Painted once with the first text, so the checks below show that a shortened string from an
    // earlier painting is not reused after the text or width changes.
    test::paintToImage (button);

    const auto showsShortened = [&] (const juce::String& name, int width)
    {
        BarButton expected (elideTextToWidth (name, font, width), font);
        expected.setBounds (0, 0, width, 28);
        return test::sameImages (test::paintToImage (button), test::paintToImage (expected));
    };

    button.setText ("Drums/Room Crush Parallel Smash");
    EXPECT_TRUE (showsShortened ("Drums/Room Crush Parallel Smash", 120)) << "new text";

    button.setSize (90, 28);
    EXPECT_TRUE (showsShortened ("Drums/Room Crush Parallel Smash", 90)) << "new width";
}

TEST_F (BarButtonTest, PresetDisplayKeepsTheEndItWasGiven)
{
    const auto font = makeMontserratBoldFont (20.0f);
    const juce::String text (" Drums/Room Crush Parallel Smash * ");
    button.getProperties().set (BarButton::isPresetDisplayProperty, true);
    // The second argument is an end that shortening must keep, so the ellipsis goes before " * "
    // rather than cutting it off.
    button.setText (text, " * ");

    const auto shown = elideTextToWidth (text, font, 120, " * ");
    ASSERT_TRUE (shown.endsWith ("... * ")) << shown;
    EXPECT_EQ (button.getShownText(), shown);

    BarButton expected (shown, font);
    expected.setBounds (0, 0, 120, 28);
    EXPECT_TRUE (test::sameImages (test::paintToImage (button), test::paintToImage (expected)));

    // the same text set again without the end: shortened as any other text
    button.setText (text);
    // Without the kept end, the trailing " * " is cut like any other text, and only the ellipsis
    // and the final space remain at the end.
    EXPECT_TRUE (button.getShownText().endsWith ("... ")) << button.getShownText();
}

} // namespace tarno::gui
