/*
 * Paints a rounded card in layers: drawCard clips to the card's rounded outline, draws both
 * shadows through drawCardShadow, then fills the body gradient, the top sheen and the bottom band
 * inside an inset rectangle, and strokes the outline last. drawCardShadow asks the shadow cache
 * for a pre-blurred image of the expanded shape and blits it at whole-pixel positions. Each
 * function saves and restores the Graphics state, so its clip and opacity changes end when it
 * returns.
 */
#include "gui/toolkit/CardPainter.h"

#include "gui/toolkit/ShadowImageCache.h"

namespace tarno::gui
{
namespace
{
    constexpr float innerInset = 1.5f;         // the sheens keep clear of the outline
    constexpr float topSheenShare = 0.46f;     // of the card height
    constexpr float bottomBandShare = 0.52f;   // of the card height; overlaps the sheen
} // namespace

void drawCardShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius,
                     juce::Colour colour, int blurRadius, float spread, float offsetY)
{
    // Returns before the cache lookup, so a disabled shadow costs nothing.
    if (colour.getAlpha() == 0)
        return;

    // The shadow shape is the card grown by spread on each side and never under one pixel: a 200
    // px wide card with spread 8 gives 216 px.
    const auto shapeWidth = juce::jmax (1, juce::roundToInt (juce::jmax (0.0f, bounds.getWidth() + 2.0f * spread)));
    const auto shapeHeight = juce::jmax (1, juce::roundToInt (juce::jmax (0.0f, bounds.getHeight() + 2.0f * spread)));
    const auto& image = getShadowImage (shapeWidth, shapeHeight, cornerRadius, colour, blurRadius);

    if (! image.isValid() || g.isClipEmpty())
        return;

    // the image is the shape padded equally on every side
    const auto pad = (image.getWidth() - shapeWidth) / 2;

    // the image carries its own colour: draw it at full opacity whatever colour is set
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    // Rounding the shape's corner before subtracting the padding keeps the blit on whole pixels.
    g.drawImageAt (image,
                   juce::roundToInt (bounds.getX() - spread) - pad,
                   juce::roundToInt (bounds.getY() - spread + offsetY) - pad);
}

void drawCard (juce::Graphics& g, juce::Rectangle<float> bounds, const CardStyle& style)
{
    const auto r = style.cornerRadius;
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    juce::Path outlineShape;
    outlineShape.addRoundedRectangle (bounds, r);

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (outlineShape);

    for (const auto* shadow : { &style.shadow1, &style.shadow2 })
        drawCardShadow (g, bounds, r, shadow->colour, shadow->blurRadius, shadow->spread, shadow->offsetY);

    g.setGradientFill (juce::ColourGradient::vertical (style.bodyTop, y, style.bodyBottom, y + h));
    g.fillRoundedRectangle (bounds, r);

    // The sheens sit in a rectangle inset from the edge, with width and height held at zero or
    // more for cards narrower than the inset.
    const auto ix = x + innerInset, iy = y + innerInset;
    const auto iw = juce::jmax (w - 2.0f * innerInset, 0.0f);
    const auto ih = juce::jmax (h - 2.0f * innerInset, 0.0f);
    const auto cx = ix + iw / 2.0f;

    // Heights are shares of the full card height, capped to the inset height: for h = 100 the
    // inset height is 97, the sheen 46 and the band 52, so the two overlap by one pixel.
    const auto topHeight = juce::jmin (ih, topSheenShare * h);
    g.setGradientFill (juce::ColourGradient (style.highlightTop, cx, iy,
                                             style.highlightTop.withAlpha ((juce::uint8) 0), cx, iy + topHeight, false));
    g.fillRect (juce::Rectangle<float> (ix, iy, iw, topHeight));

    const auto bottomHeight = juce::jmin (ih, bottomBandShare * h);
    const auto bandY = iy + ih - bottomHeight;
    g.setGradientFill (juce::ColourGradient (style.highlightBottom.withAlpha ((juce::uint8) 0), cx, bandY,
                                             style.highlightBottom, cx, bandY + bottomHeight, false));
    g.fillRect (juce::Rectangle<float> (ix, bandY, iw, bottomHeight));

    g.setColour (style.outline);
    // The half-pixel inset keeps a 1 px stroke, which is centred on the path, inside the clip.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), r, style.outlineWidth);
}

} // namespace tarno::gui
