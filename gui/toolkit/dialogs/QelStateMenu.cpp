/*
 * Builds the slot menu as four BarButtons stacked from the top. The constructor styles each one
 * through addItem(), which rounds only the outer corners of the column. addItem() also wraps the
 * item's action in an onClick that runs it and then dismisses the enclosing call-out box.
 * resized() hands out 32-pixel rows until the height runs out.
 */
#include "gui/toolkit/dialogs/QelStateMenu.h"

#include "gui/toolkit/EmbeddedFonts.h"

namespace tarno::gui::QelDialog
{
namespace
{
    constexpr float itemFontHeight = 18.0f;
    constexpr int rowHeight = 32;
    constexpr int textIndent = 16;
    constexpr float cornerRadius = 12.0f;

    juce::Font itemFont() { return juce::Font (makeMontserratMediumFont (itemFontHeight)); }
} // namespace

const juce::Identifier QelStateMenu::stateMenuButtonProperty ("qelStateMenuButton");

QelStateMenu::QelStateMenu (const juce::String& headerText, bool pasteEnabled,
                            std::function<void()> headerAction, std::function<void()> copyAction,
                            std::function<void()> pasteAction, std::function<void()> resetAction)
    : headerButton (headerText, itemFont()),
      copyButton ("Copy state", itemFont()),
      pasteButton ("Paste state", itemFont()),
      resetButton ("Reset to default", itemFont())
{
    setOpaque (false);

    addItem (headerButton, std::move (headerAction), true, true, false, false);
    addItem (copyButton, std::move (copyAction), false, false, false, false);
    addItem (pasteButton, std::move (pasteAction), false, false, false, false);
    addItem (resetButton, std::move (resetAction), false, false, true, true);

    pasteButton.setEnabled (pasteEnabled);
}

void QelStateMenu::addItem (BarButton& button, std::function<void()> action,
                            bool roundTopLeft, bool roundTopRight, bool roundBottomLeft, bool roundBottomRight)
{
    addAndMakeVisible (button);

    button.lightText = true;
    button.textJustification = juce::Justification::centredLeft;
    button.textIndent = textIndent;

    // Example: the header gets radii 12, 12, 0, 0 and the reset item 0, 0, 12, 12. The middle rows
    // keep square corners, so the column reads as one rounded block.
    const auto radius = [] (bool rounded) { return rounded ? cornerRadius : 0.0f; };
    button.setCornerRadii (radius (roundTopLeft), radius (roundTopRight), radius (roundBottomLeft),
                           radius (roundBottomRight));
    button.repaint();

    button.getProperties().set (stateMenuButtonProperty, true);

    button.onClick = [safeMenu = juce::Component::SafePointer<QelStateMenu> (this), action = std::move (action)]
    {
        // The action may delete the menu, and this function object with it: only locals are
        // touched once it has run.
        const auto menu = safeMenu;
        const auto run = action;

        if (run)
            run();

        if (menu == nullptr)
            return;

        // findParentComponentOfClass searches every ancestor, so the box is found even when the
        // menu sits inside other components within it.
        if (auto* box = menu->findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };
}

void QelStateMenu::paint (juce::Graphics&) {}

void QelStateMenu::resized()
{
    auto area = getLocalBounds();

    // Example: a 128-high menu gets four full 32-pixel rows. At 80 high the third row is 16 pixels
    // and the reset row 0.
    for (auto* button : { &headerButton, &copyButton, &pasteButton, &resetButton })
        button->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), rowHeight)));
}

} // namespace tarno::gui::QelDialog
