/*
 * Makes the fonts handed out by JUCE's widget font getters use one of the embedded typefaces. Each
 * getter takes LookAndFeel_V4's font and passes it through withEmbeddedTypeface. That method keeps
 * a font already set in an embedded typeface and otherwise rebuilds it around the typeface
 * getTypefaceForFont picks. When findEmbeddedTypeface finds nothing, getTypefaceForFont falls back
 * to the medium typeface.
 */
#include "gui/toolkit/QelGlobalLNF.h"

#include "gui/toolkit/EmbeddedFonts.h"

namespace tarno::gui
{
namespace
{
    // Compares typeface pointers by identity against the four embedded typefaces; a null pointer
    // never counts as embedded, so a font without a typeface goes on to be rebuilt.
    bool isEmbeddedTypeface (const juce::Typeface::Ptr& typeface)
    {
        return typeface != nullptr
            && (typeface == getMontserratMediumTypeface() || typeface == getMontserratBoldTypeface()
                || typeface == getMontserratLightTypeface() || typeface == getJostBlackTypeface());
    }
} // namespace

juce::Typeface::Ptr QelGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = findEmbeddedTypeface (font))
        return typeface;

    return getMontserratMediumTypeface();
}

juce::Font QelGlobalLNF::withEmbeddedTypeface (const juce::Font& font)
{
    // Returning early leaves already converted fonts untouched, so passing a font through a second
    // time keeps it as it is.
    if (isEmbeddedTypeface (font.getTypefacePtr()))
        return font;

    const auto typeface = getTypefaceForFont (font);

    // Reached only when even the fallback typeface could not be created; the original font is then
    // kept rather than one built without a typeface.
    if (typeface == nullptr)
        return font;

    // Every attribute except the typeface is copied from the original, including the metrics kind,
    // so the new font keeps its size and spacing settings.
    return juce::Font (juce::FontOptions (typeface)
                           .withHeight (font.getHeight())
                           .withHorizontalScale (font.getHorizontalScale())
                           .withKerningFactor (font.getExtraKerningFactor())
                           .withUnderline (font.isUnderlined())
                           .withFallbackEnabled (font.getFallbackEnabled())
                           .withMetricsKind (font.getMetricsKind()));
}

juce::Font QelGlobalLNF::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getTextButtonFont (button, buttonHeight));
}

juce::Font QelGlobalLNF::getLabelFont (juce::Label& label)
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getLabelFont (label));
}

juce::Font QelGlobalLNF::getComboBoxFont (juce::ComboBox& box)
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getComboBoxFont (box));
}

juce::Font QelGlobalLNF::getPopupMenuFont()
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getPopupMenuFont());
}

juce::Font QelGlobalLNF::getMenuBarFont (juce::MenuBarComponent& bar, int itemIndex, const juce::String& itemText)
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getMenuBarFont (bar, itemIndex, itemText));
}

juce::Font QelGlobalLNF::getAlertWindowTitleFont()
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getAlertWindowTitleFont());
}

juce::Font QelGlobalLNF::getAlertWindowMessageFont()
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getAlertWindowMessageFont());
}

juce::Font QelGlobalLNF::getAlertWindowFont()
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getAlertWindowFont());
}

juce::Font QelGlobalLNF::getSliderPopupFont (juce::Slider& slider)
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getSliderPopupFont (slider));
}

juce::Font QelGlobalLNF::getTabButtonFont (juce::TabBarButton& button, float height)
{
    return withEmbeddedTypeface (juce::LookAndFeel_V4::getTabButtonFont (button, height));
}

} // namespace tarno::gui
