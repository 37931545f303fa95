#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** One blurred shadow under a card. */
struct CardShadow
{
    /** Shadow colour; its alpha sets the strength, and alpha 0 disables the shadow. */
    juce::Colour colour { 0x00000000 };

    /** Stack Blur radius in pixels; 0 and 1 are treated as 2. */
    int blurRadius = 0;

    /** Pixels by which the shadow shape extends beyond the card on every side. */
    float spread = 0.0f;

    /** Pixels by which the shadow shape is moved down. */
    float offsetY = 0.0f;
};

/** The look of a card: a translucent rounded body with a vertical gradient, a top sheen, a
    darkened bottom band, an outline and two blurred shadows showing through the body.

    A bare record draws nothing visible (all colours transparent); start from
    makeDefaultCardStyle() or makeTintedCardStyle() and change what differs.
*/
struct CardStyle
{
    CardShadow shadow1 { juce::Colour (0x00000000), 52, 8.0f, 16.0f };
    CardShadow shadow2 { juce::Colour (0x00000000), 28, 2.0f, 3.0f };
    juce::Colour bodyTop { 0x00000000 };          // body gradient at the top edge
    juce::Colour bodyBottom { 0x00000000 };       // body gradient at the bottom edge
    juce::Colour outline { 0x00000000 };
    juce::Colour highlightTop { 0x00000000 };     // top of the top sheen
    juce::Colour highlightBottom { 0x00000000 };  // bottom of the bottom band
    float cornerRadius = 18.0f;                   // pixels, body, outline, clip and shadows
    float outlineWidth = 1.0f;                    // pixels
};

/** The dark glass card of the panels, overlays and dialogs (corner radius 18; callers usually
    change only the radius). */
CardStyle makeDefaultCardStyle();

/** A lighter card whose body and second shadow derive from a base colour (the preset menu
    uses Theme::controlFillHover). */
CardStyle makeTintedCardStyle (juce::Colour base);

} // namespace tarno::gui
