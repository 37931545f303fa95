/*
 * Tests the embedded typefaces and the look-and-feels that put them in place of whatever family a
 * font asks for. The makers are checked for typeface, height, bold flag and fallback flag.
 * findEmbeddedTypeface and QelDialogLookAndFeel must map family names, styles and flags to the
 * same typeface, and QelKnobLookAndFeel must swap the typeface while keeping height and underline.
 * Pixel comparisons show that labels drawn through the look-and-feel match labels drawn in
 * Montserrat Medium. Glyph layouts show that the fallback makers reach system typefaces only for
 * text the embedded ones cannot draw, and a last test covers the shared frameless callout
 * look-and-feel.
 */
#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/QelDialogLookAndFeel.h"
#include "gui/toolkit/QelKnobLookAndFeel.h"
#include "gui/toolkit/TransparentCalloutLaf.h"
#include "support/ScriptSamples.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
TEST (FontsTest, TypefacesLoadAndMakersCarryThem)
{
    // Each case pairs a maker's options with the typeface it must carry and with the bold and
    // fallback flags the resulting Font must report.
    struct Case { juce::FontOptions options; juce::Typeface::Ptr typeface; bool bold; bool fallback; };
    // Only the two WithFallback makers enable fallback, and only the two bold makers set the bold
    // flag; the Light and Jost makers carry their own typefaces without it.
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
        // Typeface pointers are compared, so the font must hold the very object the getter
        // returns, not another typeface with the same name.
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
    // The cases fix the matching rules: the family is matched without regard to case, and "light"
    // in the family or style wins over a bold flag. Bold on a Montserrat family selects the bold
    // typeface, and any family containing "jost" maps to Jost Black. An unknown or empty family
    // falls back to Montserrat Medium.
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
        // The free function and the look-and-feel's override must agree for every case.
        EXPECT_EQ (findEmbeddedTypeface (c.font), c.expected) << c.what;
        EXPECT_EQ (lnf.getTypefaceForFont (c.font), c.expected) << c.what;
    }
}

TEST (FontsTest, LookAndFeelFontsAreSetInEmbeddedTypefaces)
{
    QelKnobLookAndFeel lnf;
    juce::Label label;

    // A font asking for Arial at 17 with underline: the look-and-feel swaps only the typeface,
    // keeping the height and the underline.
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
    // These getters build fonts without naming a family, and each must still come back in
    // Montserrat Medium.
    for (const auto& font : { lnf.getTextButtonFont (button, 30), lnf.getComboBoxFont (box), lnf.getPopupMenuFont(),
                              lnf.getSliderPopupFont (slider), lnf.getAlertWindowMessageFont(),
                              lnf.getAlertWindowTitleFont() })
        EXPECT_EQ (font.getTypefacePtr(), getMontserratMediumTypeface()) << "JUCE's unnamed fonts";
}

// Two labels with the same text and size are painted. One asks for Arial through
// QelDialogLookAndFeel, the other names Montserrat Medium directly under a plain LookAndFeel_V4.
// Identical pixels show that the substitution is done by the component's own look-and-feel.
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

    // Counts pixels with any alpha; without it, a pair of blank images would pass the comparison
    // above.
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

namespace
{
    // True only for the four embedded typefaces, compared by pointer.
    bool isEmbedded (const juce::Typeface::Ptr& typeface)
    {
        return typeface == getMontserratMediumTypeface() || typeface == getMontserratBoldTypeface()
            || typeface == getMontserratLightTypeface() || typeface == getJostBlackTypeface();
    }

    // Parameterised over the script samples, with one test instance per script.
    class FallbackFonts : public ::testing::TestWithParam<test::ScriptSample>
    {
    };
} // namespace

// Text in a script the embedded typefaces lack must lay out through both fallback makers with no
// zero glyph code, and each glyph must come from a typeface other than the four embedded ones. The
// test is skipped when no installed font can draw the sample, since then there is nothing to fall
// back to.
TEST_P (FallbackFonts, DrawWhatTheEmbeddedTypefacesLackFromASystemTypeface)
{
    const auto& sample = GetParam();
    const auto text = sample.text();

    if (! test::systemTypefaceDraws (text))
        GTEST_SKIP() << "no installed font has glyphs for the " << sample.script << " sample; install the Debian package "
                     << sample.debianFontPackage << " (scripts/install-deps.sh does)";

    for (const auto& options : { makeMontserratMediumFontWithFallback (17.0f), makeMontserratBoldFontWithFallback (17.0f) })
    {
        const auto glyphs = test::layOutGlyphs (text, juce::Font (options));
        ASSERT_FALSE (glyphs.empty());

        for (const auto& glyph : glyphs)
        {
            EXPECT_NE (glyph.glyphCode, 0) << "a missing-glyph box";
            ASSERT_NE (glyph.typeface, nullptr);
            EXPECT_FALSE (isEmbedded (glyph.typeface)) << glyph.typeface->getName();
        }
    }
}

// Each instance is named after the sample's script field.
INSTANTIATE_TEST_SUITE_P (Scripts, FallbackFonts, ::testing::ValuesIn (test::scriptSamples()),
                          [] (const auto& testParam) { return std::string (testParam.param.script); });

// The reverse of the fallback test: for text the embedded typefaces cover, enabling fallback must
// not change any glyph code, typeface or anchor.
TEST (FontsTest, FallbackLeavesTextTheEmbeddedTypefacesDrawAsItIs)
{
    // Latin with accents, digits, signs and a dirty mark, all of which the embedded typefaces have
    const juce::String text (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f\xc3\xa9 Pi\xc3\xb1" "a 1.5 dB -12 <> + * \"\xc3\x86\""));

    struct Case { juce::FontOptions plain, withFallback; };
    const Case cases[] = { { makeMontserratMediumFont (17.0f), makeMontserratMediumFontWithFallback (17.0f) },
                           { makeMontserratBoldFont (18.0f), makeMontserratBoldFontWithFallback (18.0f) } };

    for (const auto& c : cases)
    {
        const auto expected = test::layOutGlyphs (text, juce::Font (c.plain));
        const auto actual = test::layOutGlyphs (text, juce::Font (c.withFallback));
        // Equal lengths are asserted first, since the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_NE (actual[i].glyphCode, 0) << i;
            EXPECT_EQ (actual[i].glyphCode, expected[i].glyphCode) << i;
            EXPECT_EQ (actual[i].typeface, expected[i].typeface) << i;
            EXPECT_EQ (actual[i].anchor, expected[i].anchor) << i;
        }
    }
}

// getTransparentCalloutLaf returns one shared object. Its callout has no border, keeps
// LookAndFeel_V4's corner size and paints no background.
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
    // An empty cached image is passed; the centre pixel left at alpha 0 shows the full rectangular
    // path was not filled.
    juce::Image cached;
    laf.drawCallOutBoxBackground (box, g, shape, cached);
    EXPECT_EQ (image.getPixelAt (25, 25).getAlpha(), 0);
}

} // namespace tarno::gui
