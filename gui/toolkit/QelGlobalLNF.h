#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui
{
/** The base of the plug-in's look-and-feels: every font they hand out is set in one of the
    embedded typefaces.

    JUCE itself asks only the process-wide default look-and-feel for the typeface of a font that
    names a family, and other plug-ins share that default in the same host process, so it is
    never replaced. Instead this look-and-feel resolves fonts itself: getTypefaceForFont() maps
    any font to an embedded typeface (see findEmbeddedTypeface()), and the font getters JUCE's
    widgets draw with (labels and their editors, slider text boxes, text buttons, combo boxes,
    pop-up menus, alert windows, tabs) return their fonts with that typeface attached.

    Used through its derived classes; message thread only.
*/
class QelGlobalLNF : public juce::LookAndFeel_V4
{
public:
    QelGlobalLNF() = default;

    /** The embedded typeface for the font, or Montserrat Medium when none was found (null
        only when that typeface could not be created either). */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** The font with its typeface replaced by getTypefaceForFont()'s answer, keeping height,
        horizontal scale, kerning, underline and fallback. A font already set in an embedded
        typeface is returned as it is. */
    juce::Font withEmbeddedTypeface (const juce::Font& font);

    /** @internal */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    /** @internal */
    juce::Font getLabelFont (juce::Label&) override;
    /** @internal */
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    /** @internal */
    juce::Font getPopupMenuFont() override;
    /** @internal */
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    /** @internal */
    juce::Font getAlertWindowTitleFont() override;
    /** @internal */
    juce::Font getAlertWindowMessageFont() override;
    /** @internal */
    juce::Font getAlertWindowFont() override;
    /** @internal */
    juce::Font getSliderPopupFont (juce::Slider&) override;
    /** @internal */
    juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QelGlobalLNF)
};

} // namespace tarno::gui
