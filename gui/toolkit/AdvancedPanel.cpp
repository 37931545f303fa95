/*
 * Paints the panel as a default card with a 12-pixel corner radius over its whole bounds, and
 * claims every point for mouse hits.
 */
#include "gui/toolkit/AdvancedPanel.h"

#include "gui/toolkit/CardPainter.h"

namespace tarno::gui
{
namespace
{
    constexpr float panelCornerRadius = 12.0f;
} // namespace

bool AdvancedPanel::hitTest (int, int)
{
    return true;
}

void AdvancedPanel::paint (juce::Graphics& g)
{
    auto style = makeDefaultCardStyle();
    style.cornerRadius = panelCornerRadius;
    drawCard (g, getLocalBounds().toFloat(), style);
}

} // namespace tarno::gui
