/*
 * Checks EphemeralOverlay's flash pulses, fades and corner shapes, AdvancedPanel's hit area and
 * card, and ModBackgroundLayer's timed fades and picture. The overlay fixture gives the flash a
 * button inside a window as its target. In that fixture, tick runs the overlay's timer callback n
 * times, each standing for one 16 ms step. The layer fixture replaces the layer's clock with a
 * variable, so at() sets the time and then runs one tick. paintComponent calls paint directly, so
 * the component's alpha is never applied to the pixels.
 */
#include "gui/toolkit/AdvancedPanel.h"
#include "gui/toolkit/EphemeralOverlay.h"
#include "gui/toolkit/ModBackgroundLayer.h"
#include "gui/toolkit/Theme.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    // Paints into a blank image the size of the component.
    juce::Image paintComponent (juce::Component& component)
    {
        auto image = test::blankImage (component.getWidth(), component.getHeight());
        juce::Graphics g (image);
        component.paint (g);  // the component's own drawing, without the alpha of its fades
        return image;
    }

    // Converts the component alpha to a rounded 0..255 byte so checks are exact integers: 0.4
    // becomes 102.
    int alphaByte (const juce::Component& c) { return juce::roundToInt (c.getAlpha() * 255.0f); }

    struct EphemeralOverlayTest : ::testing::Test
    {
        EphemeralOverlayTest()
        {
            window.setSize (300, 200);
            window.addAndMakeVisible (button);
            button.setBounds (40, 30, 80, 24);
        }

        // Each call stands for one 16 ms step of the flash timer.
        void tick (int n)
        {
            for (int i = 0; i < n; ++i)
                overlay.timerCallback();
        }

        juce::Component window;
        juce::Component button;
        EphemeralOverlay overlay;
    };
} // namespace

TEST_F (EphemeralOverlayTest, StartsHiddenAndClickThrough)
{
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    // Both flags start as true, so the test fails unless the overlay writes false into each one.
    bool childClicks = true, selfClicks = true;
    overlay.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_FALSE (childClicks);
}

TEST_F (EphemeralOverlayTest, FlashCoversTheTargetInItsParent)
{
    // The overlay starts under another parent and flash must move it.
    juce::Component elsewhere;
    elsewhere.addAndMakeVisible (overlay);
    juce::Component later;  // another child after the button
    window.addAndMakeVisible (later);

    // The four numbers are corner radii, 0.4 is the peak alpha and 1 is the number of pulses.
    overlay.flash (button, Theme::accentHover, 6.0f, 6.0f, 0.0f, 0.0f, 0.4f, 1);

    EXPECT_EQ (overlay.getParentComponent(), &window);
    EXPECT_EQ (window.getIndexOfChildComponent (&overlay), window.getNumChildComponents() - 1) << "in front";
    EXPECT_EQ (elsewhere.getNumChildComponents(), 0);
    EXPECT_EQ (overlay.getBounds(), button.getBounds());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isTimerRunning());
    // Flash always ticks every 16 ms and sets a 60 ms fade-in and a 260 ms fade-out.
    EXPECT_EQ (overlay.getTimerInterval(), 16);
    EXPECT_EQ (overlay.fillColour, Theme::accentHover);
    EXPECT_EQ (overlay.fadeInMs, 60);
    EXPECT_EQ (overlay.fadeOutMs, 260);
}

TEST_F (EphemeralOverlayTest, PulsesRepeatThenHide)
{
    struct Case { int repeats; int ticksUntilHidden; };
    // One pulse takes 20 ticks, four fading in and sixteen fading out, and two pulses take 40.
    const Case cases[] = { { 1, 4 + 16 }, { 2, 2 * (4 + 16) } };

    for (const auto& c : cases)
    {
        overlay.flash (button, Theme::white, 12.0f, 12.0f, 12.0f, 12.0f, 0.4f, c.repeats);

        // Three ticks, 48 ms, fall short of the 60 ms fade-in.
        tick (3);
        EXPECT_LT (alphaByte (overlay), 102) << "still fading in after three ticks";
        tick (1);
        EXPECT_EQ (alphaByte (overlay), 102) << "a 60 ms fade-in peaks on the fourth tick";
        EXPECT_NE (overlay.phase, 0) << "and turns to the fade-out";

        tick (15);
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_GT (alphaByte (overlay), 0) << "a 260 ms fade-out lasts sixteen ticks";

        // After the 19 ticks already run, the remaining ones finish the last pulse.
        tick (c.ticksUntilHidden - 19);
        EXPECT_FALSE (overlay.isVisible()) << c.repeats << " repeats";
        EXPECT_FALSE (overlay.isTimerRunning());
        EXPECT_EQ (alphaByte (overlay), 0);
    }
}

TEST_F (EphemeralOverlayTest, SecondPulseStartsFromZero)
{
    // Twenty ticks complete the first of two pulses, so the second begins at phase 0 with alpha 0
    // and one repeat left.
    overlay.flash (button, Theme::white, 12.0f, 12.0f, 12.0f, 12.0f, 0.4f, 2);
    tick (20);

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.phase, 0);
    EXPECT_EQ (overlay.repeatsLeft, 1);
    EXPECT_EQ (alphaByte (overlay), 0);
}

TEST_F (EphemeralOverlayTest, FlashDuringAFlashRestarts)
{
    overlay.flash (button, Theme::white, 12.0f, 12.0f, 12.0f, 12.0f, 0.4f, 1);
    tick (6);

    // A new flash resets alpha, phase, repeat count, colour and corners at once, six ticks into
    // the old pulse.
    overlay.flash (button, juce::Colour (0xFFB84444), 6.0f, 6.0f, 0.0f, 0.0f, 0.8f, 2);
    EXPECT_EQ (alphaByte (overlay), 0);
    EXPECT_EQ (overlay.phase, 0);
    EXPECT_EQ (overlay.repeatsLeft, 2);
    EXPECT_EQ (overlay.fillColour, juce::Colour (0xFFB84444));
    EXPECT_EQ (overlay.bottomLeft, 0.0f);

    tick (4);
    // Four ticks reach the new 0.8 peak, 204 as a byte.
    EXPECT_EQ (alphaByte (overlay), juce::roundToInt (0.8f * 255.0f));
}

TEST_F (EphemeralOverlayTest, HoldingFadesStopAtTheirEnd)
{
    // The fields are set by hand here instead of through flash, as a fade-and-hold user of the
    // overlay would set them.
    window.addAndMakeVisible (overlay);

    // fade in and hold, as the bypass dimmer does
    overlay.holdAtPeak = 1;
    overlay.fadeInMs = 0;  // treated as 1 ms: done on the first tick
    overlay.peakAlpha = 0.5f;
    overlay.startAlpha = 0.0f;
    overlay.elapsed = 0.0f;
    overlay.phase = 0;
    overlay.setVisible (true);
    overlay.startTimer (16);

    // A single tick reaches 0.5 (128), stops the timer and keeps the overlay visible.
    tick (1);
    EXPECT_EQ (alphaByte (overlay), 128);
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_TRUE (overlay.isVisible());

    // fade out and hide, even with repeats left over
    overlay.holdAtPeak = 2;
    // The 100 ms fade-out starts from the current alpha of 0.5.
    overlay.fadeOutMs = 100;
    overlay.startAlpha = overlay.getAlpha();
    overlay.elapsed = 0.0f;
    overlay.phase = 2;
    overlay.repeatsLeft = 3;
    overlay.startTimer (16);

    // Five ticks leave it visible; the sixth hides it and stops the timer, and the three repeats
    // left are not played.
    tick (5);
    EXPECT_TRUE (overlay.isVisible());
    tick (1);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST_F (EphemeralOverlayTest, PaintsItsShapeCornerByCorner)
{
    overlay.setSize (60, 30);
    overlay.setFillColour (juce::Colours::red);

    // Rounded top corners with a 6-pixel radius and square bottom corners.
    overlay.setCornerRadii (6.0f, 6.0f, 0.0f, 0.0f);
    auto image = paintComponent (overlay);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "round top left";
    EXPECT_EQ (image.getPixelAt (59, 0).getAlpha(), 0) << "round top right";
    EXPECT_GT (image.getPixelAt (0, 29).getAlpha(), 250) << "square bottom left";
    EXPECT_GT (image.getPixelAt (59, 29).getAlpha(), 250) << "square bottom right";
    // (58, 1) lies inside the curve of the top right corner, so little of it is covered.
    EXPECT_LT (image.getPixelAt (58, 1).getAlpha(), 64);

    overlay.setCornerRadii (6.0f, 3.0f, 0.0f, 0.0f);
    image = paintComponent (overlay);
    EXPECT_LT (image.getPixelAt (58, 1).getAlpha(), 64) << "both top corners use the larger radius";

    // A single radius of 0 sets all four corners.
    overlay.setCornerRadius (0.0f);
    image = paintComponent (overlay);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red) << "a plain rectangle";

    overlay.topLeft = 10.0f;  // written directly: the shape follows
    image = paintComponent (overlay);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST_F (EphemeralOverlayTest, DrawsACardOnlyWithEqualRadii)
{
    overlay.setSize (120, 80);
    overlay.setFillColour (juce::Colours::red);
    overlay.drawAsCard = true;

    // With unequal radii the card is not drawn and the centre is plain red.
    overlay.setCornerRadii (12.0f, 12.0f, 0.0f, 0.0f);
    EXPECT_EQ (paintComponent (overlay).getPixelAt (60, 40), juce::Colours::red) << "unequal radii: the plain shape";

    // With equal radii the card replaces the plain fill, and its centre is dark.
    overlay.setCornerRadius (12.0f);
    const auto centre = paintComponent (overlay).getPixelAt (60, 40);
    EXPECT_NE (centre, juce::Colours::red);
    EXPECT_LT (centre.getBrightness(), 0.2f) << "the dark card";
}

TEST (AdvancedPanelTest, TakesEveryClickAndPaintsACard)
{
    AdvancedPanel panel;
    panel.setSize (200, 100);
    // Both corners of the bounds hit, even though the painted corner is transparent.
    EXPECT_TRUE (panel.hitTest (0, 0));
    EXPECT_TRUE (panel.hitTest (199, 99));

    // The corner pixel is clear, the centre is nearly opaque, and (6, 6) is painted, which fits a
    // radius of 12.
    const auto image = paintComponent (panel);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded by 12";
    EXPECT_GT (image.getPixelAt (100, 50).getAlpha(), 0xD0);
    EXPECT_GT (image.getPixelAt (6, 6).getAlpha(), 0) << "a radius of 12, not the default 18";
}

namespace
{
    struct ModBackgroundLayerTest : ::testing::Test
    {
        ModBackgroundLayerTest()
        {
            // The layer reads time only through this lambda, so now controls every fade.
            layer.clock = [this] { return now; };
        }

        // Sets the time first so the tick sees it.
        void at (juce::uint32 ms)
        {
            now = ms;
            layer.timerCallback();
        }

        // fadeTo takes its start time from now, 1000 ms.
        juce::uint32 now = 1000;
        ModBackgroundLayer layer;
    };
} // namespace

TEST_F (ModBackgroundLayerTest, FadesWithSmoothstepOver150Ms)
{
    layer.fadeTo (true);
    EXPECT_TRUE (layer.isTimerRunning());

    // 75 of 150 ms is t = 0.5, and smoothstep gives 0.5.
    at (1000 + 75);
    EXPECT_FLOAT_EQ (layer.getOpacity(), 0.5f);
    // Going back to 30 ms gives t = 0.2 and 0.04 * 2.6 = 0.104, so the opacity is computed from
    // the start time each tick and not added up.
    at (1000 + 30);
    EXPECT_NEAR (layer.getOpacity(), 0.2f * 0.2f * (3.0f - 0.4f), 1e-6f);
    // At 150 ms the fade ends at exactly 1 and the timer stops.
    at (1000 + 150);
    EXPECT_FLOAT_EQ (layer.getOpacity(), 1.0f);
    EXPECT_FALSE (layer.isTimerRunning());

    // Asking again for the opacity already reached starts no timer.
    layer.fadeTo (true);
    EXPECT_FALSE (layer.isTimerRunning()) << "already shown: no fade";
}

TEST_F (ModBackgroundLayerTest, SecondFadeContinuesFromTheCurrentOpacity)
{
    layer.fadeTo (true);
    at (1075);
    ASSERT_FLOAT_EQ (layer.getOpacity(), 0.5f);

    // This fade starts from 0.5 towards 0, and at 75 ms smoothstep 0.5 leaves 0.25.
    layer.fadeTo (false);
    at (1075 + 75);
    EXPECT_FLOAT_EQ (layer.getOpacity(), 0.25f);

    layer.fadeTo (true);  // restarts from 0.25 towards 1
    at (1150 + 150);
    EXPECT_FLOAT_EQ (layer.getOpacity(), 1.0f);
}

TEST_F (ModBackgroundLayerTest, SetOpacityJumpsAndEndsTheFade)
{
    layer.fadeTo (true);
    // setOpacity limits to 0..1 and cancels the running fade.
    layer.setOpacity (1.7f);
    EXPECT_FLOAT_EQ (layer.getOpacity(), 1.0f);
    EXPECT_FALSE (layer.isTimerRunning());
    layer.setOpacity (-1.0f);
    EXPECT_FLOAT_EQ (layer.getOpacity(), 0.0f);
}

TEST_F (ModBackgroundLayerTest, PaintsThePictureAtHalfScaleWhenVisible)
{
    juce::Image picture (juce::Image::ARGB, 8, 8, false, juce::SoftwareImageType());
    picture.clear (picture.getBounds(), juce::Colours::red);
    layer.setSize (8, 8);
    layer.setImage (picture);

    // The 8 x 8 picture is drawn at half scale, so only the top-left 4 x 4 pixels are red.
    layer.setOpacity (1.0f);
    auto image = paintComponent (layer);
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0) << "8 x 8 pixels cover 4 x 4";

    layer.setOpacity (0.5f);
    // Half opacity gives about half alpha at the same pixel.
    EXPECT_NEAR (paintComponent (layer).getPixelAt (1, 1).getAlpha(), 128, 1);

    // An opacity this small paints nothing at all.
    layer.setOpacity (0.0005f);
    EXPECT_EQ (paintComponent (layer).getPixelAt (1, 1).getAlpha(), 0) << "too faint to paint";

    // An empty image paints nothing even at full opacity.
    layer.setImage ({});
    layer.setOpacity (1.0f);
    EXPECT_EQ (paintComponent (layer).getPixelAt (1, 1).getAlpha(), 0) << "no picture";
}

} // namespace tarno::gui
