/*
 * Tests for the card painter and its shadow-image cache. The style makers are checked for exact
 * colours and sizes. The cache is checked by its entry count and by the addresses of the images it
 * returns, which show whether two requests share one entry. ShadowImageCache is a process-wide
 * singleton that keeps entries across tests, so counts are always compared with a value read just
 * before the paint. Rendered pixels then confirm the shadow's padding, blur and placement, and
 * that drawCard clips to the rounded outline, restores the Graphics state and draws nothing for an
 * empty rectangle.
 */
#include "gui/toolkit/CardPainter.h"
#include "gui/toolkit/ShadowImageCache.h"
#include "gui/toolkit/Theme.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    // Reads the shared cache's entry count; tests use differences, never absolute sizes, since
    // earlier tests leave their entries behind.
    size_t cacheSize() { return ShadowImageCache::getInstance().size(); }
} // namespace

TEST (CardStyleTest, DefaultAndTintedStylesHaveTheirExactColours)
{
    const auto card = makeDefaultCardStyle();
    EXPECT_EQ (card.bodyTop.getARGB(), 0xDE0F0F12u);
    EXPECT_EQ (card.bodyBottom.getARGB(), 0xD1030305u);
    EXPECT_EQ (card.outline.getARGB(), 0x33FFFFFFu);
    EXPECT_EQ (card.highlightTop.getARGB(), 0x1AFFFFFFu);
    EXPECT_EQ (card.highlightBottom.getARGB(), 0x3D000000u);
    EXPECT_EQ (card.shadow1.colour.getARGB(), 0x7A000000u);
    EXPECT_EQ (card.shadow1.blurRadius, 52);
    EXPECT_EQ (card.shadow2.colour.getARGB(), 0x3B000000u);
    EXPECT_EQ (card.shadow2.blurRadius, 32);
    EXPECT_FLOAT_EQ (card.shadow2.spread, 4.0f);
    EXPECT_FLOAT_EQ (card.shadow2.offsetY, 5.0f);
    EXPECT_FLOAT_EQ (card.cornerRadius, 18.0f);

    // The tinted maker changes the body, outline and both shadow colours, and its first shadow
    // blurs by 36 instead of 52.
    const auto tinted = makeTintedCardStyle (Theme::controlFillHover);
    EXPECT_EQ (tinted.shadow2.colour.getARGB(), 0x246E6E6Eu);
    EXPECT_EQ (tinted.bodyTop.getARGB(), 0xE6646464u);
    EXPECT_EQ (tinted.bodyBottom.getARGB(), 0xD63D3D3Du);
    EXPECT_EQ (tinted.outline.getARGB(), 0x2EFFFFFFu);
    EXPECT_EQ (tinted.shadow1.colour.getARGB(), 0x4C000000u);
    EXPECT_EQ (tinted.shadow1.blurRadius, 36);

    // A default-constructed CardStyle is not the default card: its second shadow blurs by 28
    // rather than 32 and its body top is fully transparent, so makeDefaultCardStyle sets these
    // members itself.
    const CardStyle bare;
    EXPECT_EQ (bare.shadow1.blurRadius, 52);
    EXPECT_EQ (bare.shadow2.blurRadius, 28);
    EXPECT_EQ (bare.bodyTop.getAlpha(), 0);
}

TEST (ShadowImageCacheTest, RendersEachShadowOnce)
{
    auto image = test::blankImage (300, 200);
    juce::Graphics g (image);
    auto style = makeDefaultCardStyle();
    style.cornerRadius = 13.0f;  // a radius no other test uses, so the entries are new

    const auto before = cacheSize();
    drawCard (g, { 20.0f, 20.0f, 211.0f, 117.0f }, style);
    // One new entry per shadow layer: the default style has two, shadow1 and shadow2, and neither
    // colour is transparent.
    EXPECT_EQ (cacheSize(), before + 2);

    // The rectangle keeps its 211 x 117 size and moves by under a pixel; the count staying put
    // shows the key does not depend on the fractional position.
    drawCard (g, { 20.3f, 19.8f, 211.0f, 117.0f }, style);
    EXPECT_EQ (cacheSize(), before + 2) << "a second paint, even off by a fraction of a pixel, finds both";
}

TEST (ShadowImageCacheTest, TransparentShadowsNeverTouchTheCache)
{
    auto image = test::blankImage (100, 100);
    juce::Graphics g (image);
    auto style = makeDefaultCardStyle();
    style.shadow1.colour = style.shadow1.colour.withAlpha ((juce::uint8) 0);
    style.shadow2.colour = style.shadow2.colour.withAlpha ((juce::uint8) 0);

    const auto before = cacheSize();
    drawCard (g, { 10.0f, 10.0f, 73.0f, 41.0f }, style);
    EXPECT_EQ (cacheSize(), before);
}

TEST (ShadowImageCacheTest, KeysRaiseSmallValuesAndRoundTheRadius)
{
    const auto colour = juce::Colour (0x80000000);

    // getShadowImage returns a reference into the cache, so equal addresses mean the same entry;
    // blur radii 0 and 1 both land on the entry for 2.
    EXPECT_EQ (&getShadowImage (31, 17, 5.0f, colour, 0), &getShadowImage (31, 17, 5.0f, colour, 2))
        << "blur radius 0 is keyed as 2";
    EXPECT_EQ (&getShadowImage (31, 17, 5.0f, colour, 1), &getShadowImage (31, 17, 5.0f, colour, 2));
    // Width 0 and height -4 are both raised to 1, giving the entry for a 1 x 1 shape.
    EXPECT_EQ (&getShadowImage (0, -4, 5.0f, colour, 3), &getShadowImage (1, 1, 5.0f, colour, 3))
        << "sizes are raised to 1";
    // The corner radius is rounded to hundredths: 5.001 and 5.004 both key as 5.00, while 5.01
    // below keys apart.
    EXPECT_EQ (&getShadowImage (31, 17, 5.001f, colour, 3), &getShadowImage (31, 17, 5.004f, colour, 3))
        << "radii within a hundredth share an image";
    EXPECT_NE (&getShadowImage (31, 17, 5.0f, colour, 3), &getShadowImage (31, 17, 5.01f, colour, 3));
    // The colour is part of the key, so alpha 0.4 yields a separate image.
    EXPECT_NE (&getShadowImage (31, 17, 5.0f, colour, 3), &getShadowImage (31, 17, 5.0f, colour.withAlpha (0.4f), 3));

    // Blur 0 is raised to 2, so the padding is 2 x 2 + 6 = 10 and the 1-pixel width becomes 1 + 20
    // = 21.
    const auto& minimal = getShadowImage (0, 0, 0.0f, colour, 0);
    EXPECT_EQ (minimal.getWidth(), 1 + 2 * 10) << "1 pixel plus a padding of 2 x 2 + 6 on each side";

    // Blur 300 gives a padding of 2 x 300 + 6 = 606 per side, so the width is 10 + 1212 = 1222.
    const auto& wide = getShadowImage (10, 10, 2.0f, colour, 300);
    EXPECT_EQ (wide.getWidth(), 10 + 2 * (2 * 300 + 6)) << "large radii are padded with their own value";
}

TEST (ShadowImageCacheTest, ShadowImageIsABlurredShapeInItsPadding)
{
    // With blur 4 the padding is 2 x 4 + 6 = 14, so the image is 68 x 48 with the shape at (14,
    // 14).
    const auto image = renderShadowImage (40, 20, 4.0f, juce::Colours::black, 4);
    const auto pad = shadowImagePadding (4);
    ASSERT_EQ (pad, 14);
    ASSERT_EQ (image.getWidth(), 40 + 2 * pad);
    ASSERT_EQ (image.getHeight(), 20 + 2 * pad);

    // (34, 24) is the centre of the 40 x 20 shape, far enough from every edge for the blur to
    // leave it opaque.
    EXPECT_EQ (image.getPixelAt (pad + 20, pad + 10).getAlpha(), 255) << "solid in the middle";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "transparent padding";
    // Column pad is the shape's left edge, where the blur mixes inside and outside, so its alpha
    // sits between the two limits below.
    const auto edge = image.getPixelAt (pad, pad + 10).getAlpha();
    EXPECT_GT (edge, 60);
    EXPECT_LT (edge, 200) << "soft at the shape's edge";
    EXPECT_GT (image.getPixelAt (pad - 3, pad + 10).getAlpha(), 0) << "the blur spills outwards";
}

TEST (CardPainterTest, ShadowSitsUnderTheExpandedAndLoweredShape)
{
    auto image = test::blankImage (120, 120);
    {
        juce::Graphics g (image);
        // shape (40.3, 40, 40, 20) grown by 2 on every side and moved down by 10: x 38..81, y 48..71
        drawCardShadow (g, { 40.3f, 40.0f, 40.0f, 20.0f }, 3.0f, juce::Colours::black, 3, 2.0f, 10.0f);
    }

    auto alpha = [&] (int x, int y) { return (int) image.getPixelAt (x, y).getAlpha(); };

    // (60, 59) lies well inside the 38..81 by 48..71 area, so it is fully opaque.
    EXPECT_EQ (alpha (60, 59), 255);
    // y 42 is six pixels above the lowered top at 48, beyond a blur of 3; y 46, two pixels above,
    // still gets some alpha.
    EXPECT_EQ (alpha (60, 42), 0) << "nothing beyond the blur above the lowered shape";
    EXPECT_GT (alpha (60, 46), 0);

    // Columns 38 + d and 81 - d mirror about 59.5, which holds only if the 44-pixel-wide grown
    // shape lands on whole columns 38..81 although its left edge is at 38.3; rows 48..71 mirror
    // the same way.
    for (int d = 0; d < 8; ++d)
    {
        EXPECT_EQ (alpha (38 + d, 59), alpha (81 - d, 59)) << "left/right symmetric at " << d;
        EXPECT_EQ (alpha (60, 48 + d), alpha (60, 71 - d)) << "top/bottom symmetric at " << d;
    }
}

TEST (CardPainterTest, CardIsClippedToItsRoundedOutline)
{
    auto image = test::blankImage (240, 140);
    {
        juce::Graphics g (image);
        drawCard (g, { 20.0f, 20.0f, 200.0f, 100.0f }, makeDefaultCardStyle());
    }

    // (21, 21) is inside the card's bounds but outside its 18-pixel corner arc, so nothing, shadow
    // included, is drawn there.
    EXPECT_EQ (image.getPixelAt (21, 21).getAlpha(), 0) << "rounded corner";
    EXPECT_EQ (image.getPixelAt (218, 118).getAlpha(), 0);
    // (10, 70) is left of the card and (120, 130) below it, where the spread and lowered shadows
    // would fall; zero alpha there shows they are clipped to the card's outline.
    EXPECT_EQ (image.getPixelAt (10, 70).getAlpha(), 0) << "the shadows never leave the card";
    EXPECT_EQ (image.getPixelAt (120, 130).getAlpha(), 0);

    const auto centre = image.getPixelAt (120, 70);
    EXPECT_GT (centre.getAlpha(), 0xD0);
    EXPECT_LT (centre.getBrightness(), 0.15f) << "dark glass";

    // Row 20 is the card's top edge, where the outline is stroked; row 23 is just inside it.
    const auto outline = image.getPixelAt (120, 20);
    const auto inside = image.getPixelAt (120, 23);
    EXPECT_GT (outline.getBrightness(), inside.getBrightness() + 0.05f) << "the light outline";

    const auto top = image.getPixelAt (120, 25);
    const auto bottom = image.getPixelAt (120, 115);
    EXPECT_GT (top.getBrightness(), bottom.getBrightness()) << "sheen above, shade below";
}

TEST (CardPainterTest, LeavesTheGraphicsStateAsItFoundIt)
{
    auto image = test::blankImage (80, 60);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::transparentBlack);
        drawCard (g, { 10.0f, 10.0f, 60.0f, 40.0f }, makeDefaultCardStyle());
        // The clip must again cover the whole image, and the red fill below must reach a pixel
        // outside the card and one inside it.
        EXPECT_EQ (g.getClipBounds(), image.getBounds());

        g.setColour (juce::Colours::red);
        g.fillAll();
    }

    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (40, 30), juce::Colours::red);
}

// A rectangle of zero width or zero height is skipped whole, shadows included, so every pixel
// stays transparent.
TEST (CardPainterTest, EmptyCardsPaintNothing)
{
    auto image = test::blankImage (50, 50);
    {
        juce::Graphics g (image);
        drawCard (g, { 10.0f, 10.0f, 0.0f, 30.0f }, makeDefaultCardStyle());
        drawCard (g, { 10.0f, 10.0f, 30.0f, 0.0f }, makeDefaultCardStyle());
    }

    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

} // namespace tarno::gui
