/*
 * Paints the info hit area as an overlay in the theme's selected-row colour, with alpha 0.8 times
 * the toggle button's eased hover, or full for any other button while it is highlighted or down,
 * and never draws text.
 */
#include "gui/editor/info/QueLIXHitboxLNF.h"

#include "gui/editor/info/InfoPanelToggleButton.h"
#include "gui/toolkit/Theme.h"

namespace tarno::gui
{
namespace
{
    constexpr float darkeningAlpha = 0.8f;   // at full hover
    constexpr float invisibleBelow = 0.001f;
} // namespace

void QueLIXHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    float amount = 0.0f;

    if (auto* toggle = dynamic_cast<InfoPanelToggleButton*> (&button))
        amount = toggle->hover;
    else if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        amount = 1.0f;

    // Amounts this close to zero skip painting, so a fade's tail leaves no faint tint.
    if (amount <= invisibleBelow)
        return;

    g.setColour (Theme::rowSelected.withAlpha (darkeningAlpha * amount));
    g.fillRect (button.getLocalBounds());
}

void QueLIXHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

} // namespace tarno::gui
