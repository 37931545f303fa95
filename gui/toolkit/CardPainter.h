#pragma once

#include "gui/toolkit/CardStyle.h"

namespace tarno::gui
{
/** Paints a card into the bounds: the two shadows, the body gradient, the top sheen, the bottom
    band and the outline, all clipped to the card's rounded outline, so the shadows show only
    through the translucent body. Leaves the Graphics state as it found it. Empty bounds are
    allowed. Message thread (it uses the shadow cache). */
void drawCard (juce::Graphics& g, juce::Rectangle<float> bounds, const CardStyle& style);

/** Draws one cached, blurred shadow of a card: the card expanded by `spread` pixels on every
    side and moved down by `offsetY`, at whole-pixel positions. Nothing for a transparent
    colour. Used by drawCard(). */
void drawCardShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius,
                     juce::Colour colour, int blurRadius, float spread, float offsetY);

} // namespace tarno::gui
