#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/QelDialogLookAndFeel.h"
#include "gui/toolkit/QelKnobLookAndFeel.h"
#include "gui/toolkit/TransparentCalloutLaf.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
TEST (FontsTest, TypefacesLoadAndMakersCarryThem)
{
    struct Case { juce::FontOptions options; juce::Typeface::Ptr typeface; bool bold; bool fallback; };
    const Case cases[] = { { makeMontserratMediumFont (14.0f), getMontserratMediumTypeface(), false, false },
                           { makeMontserratBoldFont (14.0f), getMontserratBoldTypeface(), true, false },
                           { makeMontserratLightFont (14.0f), getMontserratLightTypeface(), false, false },
                           { makeJostBlackFont (14.0f), getJostBlackTypeface(), false, false },
                           { makeMontserratMediumFontWithFallback (14.0f), getMontserratMediumTypeface(), false, true },
                           { makeMontserratBoldFontWithFallback (14.0f), getMontserratBoldTypeface(), true, true } };

    for (const auto& c : cases)
    {
        ASSERT_NE (c.typeface, nullptr);
        const juce::Font font (c.options);
        EXPECT_EQ (font.getTypefacePtr(), c.typeface) << c.typeface->getName() << " " << c.typeface->getStyle();
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
        EXPECT_EQ (font.isBold(), c.bold);
        EXPECT_EQ (font.getFallbackEnabled(), c.fallback);
    }

    EXPECT_EQ (getMontserratMediumTypeface(), getMontserratMediumTypeface()) << "one typeface per process";
    EXPECT_EQ (montserratFamilyName(), "Montserrat");
    EXPECT_EQ (montserratLightFamilyName(), "Montserrat Light");
    EXPECT_EQ (jostFamilyName(), "Jost");
}

TEST (FontsTest, FontsResolveToEmbeddedTypefacesByName)
{
    struct Case { juce::Font font; juce::Typeface::Ptr expected; const char* what; };
    const Case cases[] = {
        { juce::FontOptions ("Montserrat Light", 12.0f, juce::Font::bold), getMontserratLightTypeface(), "light before bold" },
        { juce::FontOptions ("montserrat", 12.0f, juce::Font::bold), getMontserratBoldTypeface(), "bold" },
        { juce::FontOptions ("MONTSERRAT", 12.0f, juce::Font::plain), getMontserratMediumTypeface(), "plain" },
        { juce::FontOptions ("Montserrat", "Light", 12.0f), getMontserratLightTypeface(), "light by style" },
        { juce::FontOptions ("Jost", 12.0f, juce::Font::plain), getJostBlackTypeface(), "jost" },
        { juce::FontOptions ("My JOST Display", 12.0f, juce::Font::bold), getJostBlackTypeface(), "contains jost" },
        { juce::FontOptions ("Arial", 12.0f, juce::Font::bold), getMontserratMediumTypeface(), "other family" },
        { juce::FontOptions ("", 12.0f, juce::Font::plain), getMontserratMediumTypeface(), "no family" },
        { makeMontserratLightFont (12.0f), getMontserratLightTypeface(), "light maker" },
        { makeMontserratBoldFont (12.0f), getMontserratBoldTypeface(), "bold maker" },
        { makeJostBlackFont (12.0f), getJostBlackTypeface(), "jost maker" },
    };

    QelDialogLookAndFeel lnf;

    for (const auto& c : cases)
    {
        EXPECT_EQ (findEmbeddedTypeface (c.font), c.expected) << c.what;
        EXPECT_EQ (lnf.getTypefaceForFont (c.font), c.expected) << c.what;
    }
}

TEST (FontsTest, LookAndFeelFontsAreSetInEmbeddedTypefaces)
{
    QelKnobLookAndFeel lnf;
    juce::Label label;

    label.setFont (juce::FontOptions ("Arial", 17.0f, juce::Font::underlined));
    const auto resolved = lnf.getLabelFont (label);
    EXPECT_EQ (resolved.getTypefacePtr(), getMontserratMediumTypeface());
    EXPECT_FLOAT_EQ (resolved.getHeight(), 17.0f);
    EXPECT_TRUE (resolved.isUnderlined());

    label.setFont (juce::FontOptions ("Montserrat Light", 11.0f, juce::Font::plain));
    EXPECT_EQ (lnf.getLabelFont (label).getTypefacePtr(), getMontserratLightTypeface());

    const juce::Font bold (makeMontserratBoldFont (13.0f));
    label.setFont (bold);
    EXPECT_EQ (lnf.getLabelFont (label), bold) << "a font in an embedded typeface stays as it is";

    juce::TextButton button;
    juce::ComboBox box;
    juce::Slider slider;
    for (const auto& font : { lnf.getTextButtonFont (button, 30), lnf.getComboBoxFont (box), lnf.getPopupMenuFont(),
                              lnf.getSliderPopupFont (slider), lnf.getAlertWindowMessageFont(),
                              lnf.getAlertWindowTitleFont() })
        EXPECT_EQ (font.getTypefacePtr(), getMontserratMediumTypeface()) << "JUCE's unnamed fonts";
}

TEST (FontsTest, LabelsDrawInTheEmbeddedTypefaceWithoutTouchingTheDefaultLookAndFeel)
{
    QelDialogLookAndFeel ours;
    juce::LookAndFeel_V4 plain;

    juce::Label asked ("asked", "Tarno 1.5 dB");
    asked.setBounds (0, 0, 220, 40);
    asked.setColour (juce::Label::textColourId, juce::Colours::white);
    asked.setFont (juce::FontOptions ("Arial", 24.0f, juce::Font::plain));
    asked.setLookAndFeel (&ours);

    juce::Label embedded ("embedded", "Tarno 1.5 dB");
    embedded.setBounds (0, 0, 220, 40);
    embedded.setColour (juce::Label::textColourId, juce::Colours::white);
    embedded.setFont (makeMontserratMediumFont (24.0f));
    embedded.setLookAndFeel (&plain);

    const auto image = test::paintToImage (asked);
    EXPECT_TRUE (test::sameImages (image, test::paintToImage (embedded))) << "the label is drawn in Montserrat Medium";

    auto inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inked, 50) << "some text was drawn";

    EXPECT_EQ (dynamic_cast<QelGlobalLNF*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the process-wide default look-and-feel is never replaced";

    asked.setLookAndFeel (nullptr);
    embedded.setLookAndFeel (nullptr);
}

TEST (FontsTest, CalloutLookIsFramelessAndShared)
{
    auto& laf = QelDialog::getTransparentCalloutLaf();
    EXPECT_EQ (&laf, &QelDialog::getTransparentCalloutLaf());

    juce::Component parent;
    parent.setSize (300, 300);
    juce::Label content;
    content.setSize (40, 20);
    juce::CallOutBox box (content, { 100, 100, 20, 20 }, &parent);
    EXPECT_EQ (laf.getCallOutBoxBorderSize (box), 0);
    EXPECT_FLOAT_EQ (laf.getCallOutBoxCornerSize (box), juce::LookAndFeel_V4().getCallOutBoxCornerSize (box));

    auto image = test::blankImage (50, 50);
    juce::Graphics g (image);
    juce::Path shape;
    shape.addRectangle (0.0f, 0.0f, 50.0f, 50.0f);
    juce::Image cached;
    laf.drawCallOutBoxBackground (box, g, shape, cached);
    EXPECT_EQ (image.getPixelAt (25, 25).getAlpha(), 0);
}

} // namespace tarno::gui
