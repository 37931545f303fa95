/*
 * Checks the knob look-and-feel, which picks artwork by the string a slider stores under
 * knobTypeProperty. A rotary knob image is scaled to the smaller side of the area, centred and
 * turned by the slider's angle. The "slider" type draws a fader cap moving up and down the area
 * instead. Types with no image fall back to the JUCE drawing. The fixture builds the look-and-feel
 * from test images in plain colours, so the tests can check geometry by where those colours land.
 */
#include "gui/toolkit/QelKnobLookAndFeel.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    // Opaque pure colours, so a sampled pixel shows without doubt whether the dot or the cap
    // covers it.
    const juce::Colour marker { 0xFFFF0000 };
    const juce::Colour capColour { 0xFF00FF00 };

    // A 128 x 128 knob, transparent but for a red dot near the top (its pointer), and a solid
    // 80 x 48 fader cap: the geometry shows in where these colours land.
    juce::Image makeKnobImage()
    {
        juce::Image image (juce::Image::ARGB, 128, 128, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (marker);
        g.fillEllipse (56.0f, 4.0f, 16.0f, 16.0f);  // centred on (64, 12)
        return image;
    }

    juce::Image makeCapImage()
    {
        // An opaque image, so every pixel of the drawn cap carries capColour.
        juce::Image image (juce::Image::ARGB, 80, 48, false, juce::SoftwareImageType());
        image.clear (image.getBounds(), capColour);
        return image;
    }

    struct QelKnobLookAndFeelTest : ::testing::Test
    {
        QelKnobLookAndFeelTest()
        {
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setSize (60, 200);
        }

        void setKnobType (const juce::String& type)
        {
            slider.getProperties().set (QelKnobLookAndFeel::knobTypeProperty, type);
        }

        // The image is x + w by y + h, so an area drawn at an offset still lies fully inside it.
        // The angles run from 0 to 1.5 pi, so the proportion maps straight onto that sweep.
        juce::Image drawRotary (int w, int h, float proportion, int x = 0, int y = 0)
        {
            auto image = test::blankImage (x + w, y + h);
            juce::Graphics g (image);
            lnf.drawRotarySlider (g, x, y, w, h, proportion, 0.0f, 1.5f * juce::MathConstants<float>::pi, slider);
            return image;
        }

        // Maps type names to images: "red" is the marked knob and "slider" is the fader cap.
        QelKnobLookAndFeel lnf { { { "red", makeKnobImage() }, { "slider", makeCapImage() } } };
        juce::Slider slider;
    };
} // namespace

TEST_F (QelKnobLookAndFeelTest, KnobImageTurnsAboutItsCentre)
{
    setKnobType ("red");

    // 128 px drawn into 64 px: the dot, 52 px above the centre, lands 26 px from (32, 32)
    struct Case { float proportion; int x, y; };
    // Proportion 1/3 turns the knob by 0.5 pi, and the dot moves from straight above the centre,
    // at (32, 6), to its right, at (58, 32). Each further third turns it another quarter,
    // clockwise on screen.
    const Case cases[] = { { 0.0f, 32, 6 }, { 1.0f / 3.0f, 58, 32 }, { 2.0f / 3.0f, 32, 58 }, { 1.0f, 6, 32 } };

    for (const auto& c : cases)
    {
        const auto image = drawRotary (64, 64, c.proportion);
        EXPECT_EQ (image.getPixelAt (c.x, c.y), marker) << "at proportion " << c.proportion;
        EXPECT_EQ (image.getPixelAt (32, 32).getAlpha(), 0) << "nothing but the image is drawn";

        for (const auto& other : cases)
        {
            if (&other != &c)
            {
                // At each angle the dot sits only at its own place, so the image is turned rather
                // than copied again.
                EXPECT_EQ (image.getPixelAt (other.x, other.y).getAlpha(), 0) << c.proportion << " vs " << other.proportion;
            }
        }
    }

    const auto wide = drawRotary (100, 64, 0.0f, 10, 20);
    // The area is 100 x 64 at (10, 20), so the knob is 64 px with its centre at (60, 52), and the
    // dot lands 26 px above, at (60, 26).
    EXPECT_EQ (wide.getPixelAt (60, 26), marker) << "scaled to the smaller side, centred in the area";
}

TEST_F (QelKnobLookAndFeelTest, UnknownKnobTypesFallBackToJuceDrawing)
{
    juce::LookAndFeel_V4 juceLook;

    // The empty string, a type that is not in the map, and a name the default artwork would know
    // but this fixture does not: each draws exactly like LookAndFeel_V4.
    for (const auto* type : { "", "purple", "orange" })  // "orange" has no image here
    {
        setKnobType (type);
        auto expected = test::blankImage (64, 64);
        {
            juce::Graphics g (expected);
            juceLook.drawRotarySlider (g, 0, 0, 64, 64, 0.4f, 0.0f, 1.5f * juce::MathConstants<float>::pi, slider);
        }

        EXPECT_TRUE (test::sameImages (drawRotary (64, 64, 0.4f), expected)) << "knob_type '" << type << "'";
    }
}

TEST_F (QelKnobLookAndFeelTest, FaderCapTravelsBetweenThumbRadiusMarginsAndStaysInside)
{
    setKnobType ("slider");
    // With the 80 x 48 cap the thumb radius is 20, and the cap is drawn at 40 x 24.
    ASSERT_EQ (lnf.getSliderThumbRadius (slider), 20);

    // area (10, 5, 60, 200); the cap is 40 x 24, centred horizontally at x 20..59
    struct Case { float proportion; int capTop; };
    // The cap's centre moves from 20 px above the bottom to 20 px below the top. At proportion 0
    // the centre is at 5 + 200 - 20 = 185, so the top is 185 - 12 = 173. At 1 the centre is at 25
    // and the top at 13. At 0.5 the centre is at 105 and the top at 93.
    const Case cases[] = { { 0.0f, 5 + 200 - 20 - 12 }, { 1.0f, 5 + 20 - 12 }, { 0.5f, 5 + 100 - 12 } };

    for (const auto& c : cases)
    {
        const auto image = drawRotary (60, 200, c.proportion, 10, 5);
        EXPECT_EQ (image.getPixelAt (40, c.capTop), capColour) << "top row at " << c.proportion;
        EXPECT_EQ (image.getPixelAt (40, c.capTop + 23), capColour) << "bottom row at " << c.proportion;
        EXPECT_EQ (image.getPixelAt (40, c.capTop - 1).getAlpha(), 0) << "no track above at " << c.proportion;
        EXPECT_EQ (image.getPixelAt (40, c.capTop + 24).getAlpha(), 0) << "no track below at " << c.proportion;
        EXPECT_EQ (image.getPixelAt (20, c.capTop + 12), capColour);
        EXPECT_EQ (image.getPixelAt (59, c.capTop + 12), capColour);
        EXPECT_EQ (image.getPixelAt (19, c.capTop + 12).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (60, c.capTop + 12).getAlpha(), 0);
    }

    struct Clamp { float sliderPos; int capTop; };
    // Positions outside the area are limited by the area itself, not by the thumb margins: 500
    // puts the cap's bottom on the area's bottom (top 181), and -100 puts its top at 5.
    const Clamp clamps[] = { { 500.0f, 5 + 200 - 24 }, { -100.0f, 5 } };

    for (const auto& c : clamps)
    {
        auto image = test::blankImage (70, 205);
        {
            juce::Graphics g (image);
            // The slider keeps its rotary style, yet drawLinearSlider still draws the cap for the
            // "slider" type.
            lnf.drawLinearSlider (g, 10, 5, 60, 200, c.sliderPos, 185.0f, 25.0f, juce::Slider::LinearVertical, slider);
        }
        EXPECT_EQ (image.getPixelAt (40, c.capTop), capColour) << "clamped for " << c.sliderPos;
        EXPECT_EQ (image.getPixelAt (40, c.capTop + 23), capColour) << "clamped for " << c.sliderPos;
    }
}

TEST_F (QelKnobLookAndFeelTest, ThumbRadiusFollowsJuceForOtherSliders)
{
    setKnobType ("red");
    slider.setSize (60, 200);
    // These match the JUCE rule of half the width, or half the height for a horizontal slider,
    // capped at 12: 60 gives 12, 20 gives 10, and a 16 px high horizontal slider gives 8.
    EXPECT_EQ (lnf.getSliderThumbRadius (slider), 12);
    slider.setSize (20, 200);
    EXPECT_EQ (lnf.getSliderThumbRadius (slider), 10);

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setSize (200, 16);
    EXPECT_EQ (lnf.getSliderThumbRadius (slider), 8);
}

TEST_F (QelKnobLookAndFeelTest, MissingCapDrawsNoFader)
{
    // An empty cap image counts as no cap, so the thumb radius follows JUCE and the fader draws
    // nothing.
    QelKnobLookAndFeel noCap { { { "red", makeKnobImage() }, { "slider", juce::Image() } } };
    setKnobType ("slider");
    slider.setSize (20, 200);
    EXPECT_EQ (noCap.getSliderThumbRadius (slider), 10);

    auto image = test::blankImage (60, 200);
    {
        juce::Graphics g (image);
        noCap.drawLinearSlider (g, 0, 0, 60, 200, 100.0f, 180.0f, 20.0f, juce::Slider::LinearVertical, slider);
    }
    EXPECT_TRUE (test::sameImages (image, test::blankImage (60, 200)));
}

TEST (QelKnobLookAndFeelEmbeddedTest, LoadsTheEmbeddedArtwork)
{
    // Built without a map, the look-and-feel uses its embedded artwork. The loop checks only that
    // the centre of each knob is nearly opaque.
    QelKnobLookAndFeel lnf;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);

    slider.getProperties().set (QelKnobLookAndFeel::knobTypeProperty, "slider");
    EXPECT_EQ (lnf.getSliderThumbRadius (slider), 20) << "the 80 x 48 cap";

    for (const auto* type : { "red", "orange", "black" })
    {
        slider.getProperties().set (QelKnobLookAndFeel::knobTypeProperty, type);
        auto image = test::blankImage (64, 64);
        {
            juce::Graphics g (image);
            lnf.drawRotarySlider (g, 0, 0, 64, 64, 0.5f, -2.0f, 2.0f, slider);
        }
        EXPECT_GT (image.getPixelAt (32, 32).getAlpha(), 200) << type << " knob drawn";
    }
}

} // namespace tarno::gui
