// Renders the plug-in's artwork: the two editor backgrounds, the three knob images and the fader
// cap. The PNGs are committed under resources/images; run scripts/render-artwork.sh after
// changing this file.
//
// The backgrounds are drawn in window coordinates (896 x 384) at twice the size, so the editor
// shows them pixel-sharp at half scale. Every position below comes from the editor's fixed
// layout; the normal and the vintage look share all geometry and differ only in colour and
// surface, so the editor can cross-fade between them.

#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/LedCells.h"
#include "gui/toolkit/Theme.h"
#include "processor/ParameterLayout.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>
#include <map>

namespace
{
constexpr int windowWidth = 896;
constexpr int windowHeight = 384;
// Multiplies both the background's size (896 x 384 becomes 1792 x 768) and the transform each
// Graphics context applies before painting. Code that works on raw pixels, such as
// applySurfaceTexture, must convert window units by it itself.
constexpr float artScale = 2.0f;              // background pixels per window pixel
constexpr float headerHeight = 64.0f;         // the editor's header band
constexpr float pi = juce::MathConstants<float>::pi;
// Every knob angle is rotaryStart + proportion * 1.5 pi, so proportion 0.5 gives angle 0, straight
// up. The knob images point their pointer there unrotated.
constexpr float rotaryStart = -0.75f * pi;    // knobs turn from 7:30 ...
constexpr float rotaryEnd = 0.75f * pi;       // ... to 4:30, seen from 12 o'clock

//==============================================================================
struct Fonts
{
    // Loaded once in main and shared by both backgrounds, so both looks print with the same faces.
    juce::Typeface::Ptr light, medium, bold, jost;

    Fonts()
        : light (tarno::gui::getMontserratLightTypeface()),
          medium (tarno::gui::getMontserratMediumTypeface()),
          bold (tarno::gui::getMontserratBoldTypeface()),
          jost (tarno::gui::getJostBlackTypeface())
    {
    }

    // The tracking goes in as the kerning factor and widens the letter spacing. Section titles use
    // 0.28; the large logo uses 0.09.
    static juce::Font make (const juce::Typeface::Ptr& face, float height, float tracking = 0.0f)
    {
        return juce::Font (juce::FontOptions (face).withHeight (height).withKerningFactor (tracking));
    }
};

/** Colours and surface of one look of the panel. */
struct Palette
{
    juce::Colour panelTop, panelBottom;        // body gradient
    juce::Colour headerTop, headerBottom;      // header band gradient
    juce::Colour text, textDim, accent;        // printed legends, scales, accents
    juce::Colour engraveDark, engraveLight;    // the two lines of an engraved groove
    juce::Colour wellFill, bezel;              // meter windows and their frames
    juce::Colour screw;                        // screw heads
    // Brush and grain are in 0-255 channel steps. brush scales the random walk's start and each of
    // its per-pixel steps; grain scales an independent per-pixel offset.
    float brush;                               // strength of the brushed streaks (levels)
    float grain;                               // strength of the per-pixel grain (levels)
    juce::uint32 seed;                         // texture seed
};

// Takes its accent from Theme::accent, so the printed accents share the editor's accent colour;
// the vintage look sets its own.
Palette modernPalette()
{
    Palette p;
    p.panelTop     = juce::Colour (0xFF2A2B2F);
    p.panelBottom  = juce::Colour (0xFF18191C);
    p.headerTop    = juce::Colour (0xFF141518);
    p.headerBottom = juce::Colour (0xFF0C0D0F);
    p.text         = juce::Colour (0xFFD9DADD);
    p.textDim      = juce::Colour (0xFF8B8E94);
    p.accent       = tarno::gui::Theme::accent;
    p.engraveDark  = juce::Colour (0xFF08090A);
    p.engraveLight = juce::Colour (0x1CFFFFFF);
    p.wellFill     = juce::Colour (0xFF0B0B0D);
    p.bezel        = juce::Colour (0xFF3A3C41);
    p.screw        = juce::Colour (0xFF8C8F96);
    p.brush        = 5.0f;
    p.grain        = 1.6f;
    p.seed         = 0x5eed0001;
    return p;
}

// Compared with the modern look, the brushed streaks are half as strong (2.5 against 5) and the
// grain nearly twice as strong (3.0 against 1.6). The different seed also gives this look its own
// texture.
Palette vintagePalette()
{
    Palette p;
    p.panelTop     = juce::Colour (0xFF3A3024);
    p.panelBottom  = juce::Colour (0xFF211A12);
    p.headerTop    = juce::Colour (0xFF1B1510);
    p.headerBottom = juce::Colour (0xFF110D09);
    p.text         = juce::Colour (0xFFEADFC6);
    p.textDim      = juce::Colour (0xFFA8977A);
    p.accent       = juce::Colour (0xFFD08A2E);
    p.engraveDark  = juce::Colour (0xFF0C0906);
    p.engraveLight = juce::Colour (0x1EFFE8C0);
    p.wellFill     = juce::Colour (0xFF0E0B08);
    p.bezel        = juce::Colour (0xFF5A4A35);
    p.screw        = juce::Colour (0xFFB59A68);
    p.brush        = 2.5f;
    p.grain        = 3.0f;
    p.seed         = 0x5eed0002;
    return p;
}

//==============================================================================
/** Text with a faint shadow below it, as printed on a slightly raised panel. */
void drawPrintedText (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                      juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour)
{
    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The black copy is drawn first and 0.5 px lower, so the coloured text covers it and only a
    // thin dark edge shows beneath.
    g.drawText (text, area.translated (0.0f, 0.5f), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}

/** A groove cut into the panel: a dark line with a light line just below or right of it. */
void drawGroove (juce::Graphics& g, juce::Line<float> line, const Palette& palette)
{
    const auto vertical = std::abs (line.getStartX() - line.getEndX()) < 0.01f;
    const auto offset = vertical ? juce::Point<float> (0.5f, 0.0f) : juce::Point<float> (0.0f, 0.5f);

    // The light line goes down first so the dark line is painted over any overlap.
    g.setColour (palette.engraveLight);
    g.drawLine ({ line.getStart() + offset, line.getEnd() + offset }, 0.5f);
    g.setColour (palette.engraveDark.withAlpha (0.85f));
    g.drawLine (line, 0.5f);
}

// JUCE measures this angle clockwise from 12 o'clock, which is the convention rotaryStart and
// rotaryEnd assume.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

//==============================================================================
/** Fills the whole window with the body and header gradients. */
void paintPanels (juce::Graphics& g, const Palette& palette)
{
    // The body gradient runs from the header's lower edge at 64 to the window bottom at 384. The
    // two filled rectangles meet at y 64 without overlapping.
    g.setGradientFill (juce::ColourGradient::vertical (palette.panelTop, headerHeight,
                                                       palette.panelBottom, (float) windowHeight));
    g.fillRect (0.0f, headerHeight, (float) windowWidth, windowHeight - headerHeight);

    g.setGradientFill (juce::ColourGradient::vertical (palette.headerTop, 0.0f, palette.headerBottom, headerHeight));
    g.fillRect (0.0f, 0.0f, (float) windowWidth, headerHeight);
}

/** Brushed streaks along x and a fine grain, both deterministic, added to every pixel. The
    streaks vary slowly along a row, so the image stays compact as a PNG. */
void applySurfaceTexture (juce::Image& image, const Palette& palette)
{
    // Seeding from the palette makes every run produce identical pixels, so re-rendering changes
    // the committed PNGs only when the drawing changes. Values are drawn in a fixed order: per
    // row, one start value, then width walk steps, then width grain values. Changing any loop
    // shifts every pixel after it.
    juce::Random random (static_cast<juce::int64> (palette.seed));
    const auto width = image.getWidth();
    const auto height = image.getHeight();
    // The texture works on the unscaled bitmap, so the header's 64 window pixels become 128 image
    // rows here.
    const auto headerRows = juce::roundToInt (headerHeight * artScale);

    // Created only after renderBackground has destroyed its first Graphics context, so nothing
    // else is drawing into the image while these pixels are rewritten.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    std::vector<float> streak (static_cast<size_t> (width));

    for (int y = 0; y < height; ++y)
    {
        // a smooth random walk along the row, pulled back to zero so it never drifts far
        auto level = (random.nextFloat() * 2.0f - 1.0f) * palette.brush;
        // Header rows get 45% of the texture. For example, a raw offset of 4 becomes round(1.8) =
        // 2.
        const auto rowGain = y < headerRows ? 0.45f : 1.0f;

        for (int x = 0; x < width; ++x)
        {
            // Each step keeps 98.5% of the level and adds noise of up to 0.22 * brush. Without
            // noise, a level of 5 would decay to about 1.1 after 100 pixels (0.985^100 is about
            // 0.22), which is what keeps the walk near zero.
            level = level * 0.985f + (random.nextFloat() * 2.0f - 1.0f) * palette.brush * 0.22f;
            streak[(size_t) x] = level;
        }

        for (int x = 0; x < width; ++x)
        {
            const auto grain = (random.nextFloat() * 2.0f - 1.0f) * palette.grain;
            // The sum is scaled for header rows and rounded to whole channel steps. For example, a
            // streak of 3.2 plus grain of -0.9 gives 2.3, so 2 in the body.
            const auto delta = juce::roundToInt ((streak[(size_t) x] + grain) * rowGain);
            auto colour = pixels.getPixelColour (x, y);
            // Clamping to 0..255 stops near-black panel pixels from wrapping round to bright
            // values when delta is negative.
            const auto shift = [delta] (juce::uint8 c) { return (juce::uint8) juce::jlimit (0, 255, (int) c + delta); };
            pixels.setPixelColour (x, y, juce::Colour (shift (colour.getRed()), shift (colour.getGreen()), shift (colour.getBlue())));
        }
    }
}

/** Darkens the corners and lightens the upper middle a little, as if lit from above. */
void paintLighting (juce::Graphics& g)
{
    // A radial gradient centred at (448, 161) whose end point (0, 442) sets a radius of about 529
    // px. The stop at 0.55 keeps roughly the inner 290 px clear, and the darkening reaches 38%
    // black only at that radius.
    juce::ColourGradient vignette (juce::Colours::transparentBlack, windowWidth * 0.5f, windowHeight * 0.42f,
                                   juce::Colours::black.withAlpha (0.38f), 0.0f, windowHeight * 1.15f, true);
    vignette.addColour (0.55, juce::Colours::transparentBlack);
    g.setGradientFill (vignette);
    g.fillRect (0, 0, windowWidth, windowHeight);

    // 5% white at the header's lower edge, fading to nothing 140 px lower. Only that band is
    // filled.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.05f), windowWidth * 0.5f, headerHeight,
                                juce::Colours::transparentWhite, windowWidth * 0.5f, headerHeight + 140.0f, false);
    g.setGradientFill (sheen);
    g.fillRect (0.0f, headerHeight, (float) windowWidth, 140.0f);
}

/** The header's lower edge: a shadow cast onto the body and a lit lip. */
void paintHeaderEdge (juce::Graphics& g, const Palette& palette)
{
    // A 10 px shadow below the header, from 45% black to clear.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.45f), headerHeight,
                                                       juce::Colours::transparentBlack, headerHeight + 10.0f));
    g.fillRect (0.0f, headerHeight, (float) windowWidth, 10.0f);

    g.setColour (juce::Colours::black);
    // A hard black line on the header's last row (63 to 64), with the lit lip, half a pixel high,
    // directly beneath it.
    g.fillRect (0.0f, headerHeight - 1.0f, (float) windowWidth, 1.0f);
    g.setColour (palette.engraveLight.withMultipliedAlpha (1.6f));
    g.fillRect (0.0f, headerHeight, (float) windowWidth, 0.5f);

    // a short accent under the product name
    g.setColour (palette.accent);
    // Spans x 32 to 160, the same range as the logo area in paintLogo, sitting just above the
    // header's edge.
    g.fillRect (32.0f, headerHeight - 1.5f, 128.0f, 1.5f);
}

// A 4.5 px screw head with a shadow 1 px larger and 0.6 px lower. The angle turns the cross slot,
// so each screw can look set differently.
void paintScrew (juce::Graphics& g, juce::Point<float> centre, float angle, const Palette& palette)
{
    constexpr float radius = 4.5f;
    const auto head = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (head.expanded (1.0f).translated (0.0f, 0.6f));

    juce::ColourGradient metal (palette.screw.brighter (0.35f), head.getX(), head.getY(),
                                palette.screw.darker (0.9f), head.getRight(), head.getBottom(), false);
    g.setGradientFill (metal);
    g.fillEllipse (head);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (head, 0.5f);

    // cross slot
    for (const auto a : { angle, angle + pi * 0.5f })
    {
        const auto dir = juce::Point<float> (std::cos (a), std::sin (a)) * (radius * 0.7f);
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        g.drawLine ({ centre - dir, centre + dir }, 1.1f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine ({ centre - dir + juce::Point<float> (0.0f, 0.6f), centre + dir + juce::Point<float> (0.0f, 0.6f) }, 0.4f);
    }
}

void paintLogo (juce::Graphics& g, const Fonts& fonts, const Palette& palette)
{
    // The same 32 to 160 band as the accent bar under the header.
    const juce::Rectangle<float> logoArea (32.0f, 0.0f, 128.0f, headerHeight);

    // The name uses the top 50 px of the header moved down 4 px; the subtitle sits in its own 8 px
    // strip at y 44.
    drawPrintedText (g, "TARNO", Fonts::make (fonts.jost, 31.0f, 0.09f), logoArea.withTrimmedBottom (14.0f).translated (0.0f, 4.0f),
                     juce::Justification::centred, palette.text);
    drawPrintedText (g, "COLOUR COMPRESSOR", Fonts::make (fonts.medium, 6.2f, 0.32f),
                     juce::Rectangle<float> (32.0f, 44.0f, 128.0f, 8.0f), juce::Justification::centred,
                     palette.textDim);
}

/** A section title centred over its controls with grooves running out to either side. */
void paintSectionTitle (juce::Graphics& g, const Fonts& fonts, const Palette& palette,
                        const juce::String& title, float left, float right)
{
    // Titles sit at y 88 to 98, and the grooves run along y 93, the title's middle.
    constexpr float titleY = 88.0f, titleHeight = 10.0f;
    const auto font = Fonts::make (fonts.bold, 7.6f, 0.28f);
    // Measured with the same font that draws the title, so the grooves stop exactly 7 px from its
    // ends. For GAIN over 40 to 328, the centre is 184.
    const auto textWidth = juce::GlyphArrangement::getStringWidth (font, title);
    const auto centreX = (left + right) * 0.5f;
    const auto lineY = titleY + titleHeight * 0.5f;

    drawPrintedText (g, title, font, { left, titleY, right - left, titleHeight }, juce::Justification::centred, palette.textDim);

    constexpr float gap = 7.0f;
    drawGroove (g, { left, lineY, centreX - textWidth * 0.5f - gap, lineY }, palette);
    drawGroove (g, { centreX + textWidth * 0.5f + gap, lineY, right, lineY }, palette);
}

//==============================================================================
/** The recess a knob sits in, its shadow and the tick ring around it. */
void paintKnobSeat (juce::Graphics& g, juce::Rectangle<float> box, float bodyRadius, int ticks,
                    bool centreDetent, const Palette& palette)
{
    // All parts are drawn around the box centre, with bodyRadius giving the size of the knob image
    // that will sit there.
    const auto centre = box.getCentre();

    // soft shadow below the knob
    {
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.55f), centre.x, centre.y + bodyRadius * 0.12f,
                                     juce::Colours::transparentBlack, centre.x, centre.y + bodyRadius * 1.32f, true);
        shadow.addColour (0.68, juce::Colours::black.withAlpha (0.45f));
        g.setGradientFill (shadow);
        // The shadow is 2.7 body radii across and moved down 0.1 radius. Its gradient centre is
        // slightly lower still, so it is darker below the knob than above.
        g.fillEllipse (juce::Rectangle<float> (bodyRadius * 2.7f, bodyRadius * 2.7f).withCentre (centre.translated (0.0f, bodyRadius * 0.1f)));
    }

    // the recessed collar
    const auto collar = juce::Rectangle<float> (bodyRadius * 2.0f + 5.0f, bodyRadius * 2.0f + 5.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.6f), collar.getY(),
                                                       juce::Colours::black.withAlpha (0.15f), collar.getBottom()));
    g.fillEllipse (collar);
    g.setColour (palette.engraveLight.withMultipliedAlpha (1.4f));
    g.drawEllipse (collar.expanded (0.4f), 0.5f);

    // tick ring
    const auto large = box.getWidth() > 100.0f;
    // Large boxes put ticks from 56.7 to 62.5 px (51.2 + 5.5, 64 - 1.5). Small boxes use 28.4 to
    // 31.6 px.
    const auto inner = bodyRadius + (large ? 5.5f : 2.8f);
    const auto outer = box.getWidth() * 0.5f - (large ? 1.5f : 0.4f);

    for (int i = 0; i < ticks; ++i)
    {
        // Spreads ticks evenly from rotaryStart to rotaryEnd, which needs at least two ticks.
        // Callers pass 11, 13 or 15. With 13, tick 6 has proportion 0.5 and so angle 0.
        const auto proportion = (float) i / (float) (ticks - 1);
        const auto angle = rotaryStart + proportion * (rotaryEnd - rotaryStart);
        // The end ticks are always major. With centreDetent, tick ticks / 2 is major too, which is
        // the exact middle only for an odd count, as all callers use.
        const auto major = i == 0 || i == ticks - 1 || (centreDetent && i == ticks / 2);
        // Minor ticks start 35% of the way out, so they are shorter than major ones. On a large
        // knob that is 58.7 px instead of 56.7.
        const auto start = onCircle (centre, major ? inner : inner + (outer - inner) * 0.35f, angle);
        const auto end = onCircle (centre, outer, angle);

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // A 0.5 px lower black copy under each tick, matching the printed-text shadow.
        g.drawLine ({ start.translated (0.0f, 0.5f), end.translated (0.0f, 0.5f) }, major ? 1.4f : 1.0f);
        g.setColour (major ? palette.text.withAlpha (0.85f) : palette.textDim.withAlpha (0.8f));
        g.drawLine ({ start, end }, major ? 1.2f : 0.8f);
    }
}

/** A legend centred under a control. */
void paintLegend (juce::Graphics& g, const Fonts& fonts, const Palette& palette, const juce::String& text,
                  float centreX, float top, float size = 8.6f)
{
    // A 120 px box centred on centreX, size + 3 high, so short legends never clip.
    drawPrintedText (g, text, Fonts::make (fonts.bold, size, 0.2f),
                     { centreX - 60.0f, top, 120.0f, size + 3.0f }, juce::Justification::centredTop, palette.text);
}

/** The value printed at one end of a large knob's scale. */
void paintScaleEnd (juce::Graphics& g, const Fonts& fonts, const Palette& palette, juce::Rectangle<float> box,
                    float radius, bool atStart, const juce::String& text)
{
    // A radius of 66 puts the label just outside the 64 px box half-width. For the input knob
    // centred at (112, 224), the start label centres near (65.3, 270.7).
    const auto point = onCircle (box.getCentre(), radius, atStart ? rotaryStart : rotaryEnd);
    const juce::Rectangle<float> area (point.x - 14.0f, point.y - 4.0f, 28.0f, 8.0f);
    drawPrintedText (g, text, Fonts::make (fonts.medium, 6.8f, 0.05f), area, juce::Justification::centred, palette.textDim);
}

void paintKnobs (juce::Graphics& g, const Fonts& fonts, const Palette& palette)
{
    // large gain knobs: the knob body fills 0.4 of its 128-pixel box (radius 51)
    const juce::Rectangle<float> inGain (48.0f, 160.0f, 128.0f, 128.0f), outGain (192.0f, 160.0f, 128.0f, 128.0f);
    constexpr float largeBody = 51.2f, smallBody = 25.6f;

    paintKnobSeat (g, inGain, largeBody, 15, false, palette);
    // Output gets a centre detent, so with 13 ticks its seventh tick, straight up, is drawn major.
    // The input ring has 15 ticks and none.
    paintKnobSeat (g, outGain, largeBody, 13, true, palette);
    paintScaleEnd (g, fonts, palette, inGain, 66.0f, true, "-10");
    paintScaleEnd (g, fonts, palette, inGain, 66.0f, false, "+60");
    paintScaleEnd (g, fonts, palette, outGain, 66.0f, true, "-30");
    paintScaleEnd (g, fonts, palette, outGain, 66.0f, false, "+30");
    paintLegend (g, fonts, palette, "INPUT", inGain.getCentreX(), 292.0f, 9.6f);
    paintLegend (g, fonts, palette, "OUTPUT", outGain.getCentreX(), 292.0f, 9.6f);

    // bipolar chooses the centre detent; only DEPTH sets it.
    struct SmallKnob { juce::Rectangle<float> box; const char* legend; bool bipolar; };
    const SmallKnob smallKnobs[] = {
        { { 336.0f, 128.0f, 64.0f, 64.0f }, "ATTACK", false },
        { { 336.0f, 256.0f, 64.0f, 64.0f }, "RELEASE", false },
        { { 464.0f, 128.0f, 64.0f, 64.0f }, "DRIVE", false },
        { { 544.0f, 128.0f, 64.0f, 64.0f }, "DETAIL", false },
        { { 624.0f, 128.0f, 64.0f, 64.0f }, "DEPTH", true },
    };

    for (const auto& knob : smallKnobs)
    {
        paintKnobSeat (g, knob.box, smallBody, 11, knob.bipolar, palette);
        // The legend goes 3 px below the box. For ATTACK, whose box ends at 192, its top is at
        // 195.
        paintLegend (g, fonts, palette, knob.legend, knob.box.getCentreX(), knob.box.getBottom() + 3.0f);
    }
}

//==============================================================================
/** The ratio fader's slot and scale. The fader component is (412, 112, 40, 227); its 40 x 24
    cap travels with its centre from y 319 (ratio 3) up to y 132 (ALL). */
void paintRatioFader (juce::Graphics& g, const Fonts& fonts, const Palette& palette)
{
    // slotX is the fader component's centre (412 + 40 / 2). The travel is 187 px.
    constexpr float slotX = 432.0f, travelTop = 132.0f, travelBottom = 319.0f;
    // Builds the parameter only to read its normalisable range, so the printed marks follow the
    // same mapping the fader uses. The marks move only when this tool is run again after the range
    // changes.
    const auto ratio = tarno::makeRatioParameter();
    const auto& range = ratio->getNormalisableRange();
    // Proportion 0 maps to y 319 and proportion 1 to y 132, whatever skew the range applies in
    // between.
    const auto yFor = [&] (float value) { return travelBottom - (travelBottom - travelTop) * range.convertTo0to1 (value); };

    // the slot
    const juce::Rectangle<float> slot (slotX - 2.5f, travelTop - 8.0f, 5.0f, travelBottom - travelTop + 16.0f);
    g.setColour (palette.engraveLight.withMultipliedAlpha (1.5f));
    g.fillRoundedRectangle (slot.expanded (0.8f).translated (0.0f, 0.6f), 3.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (slot, 2.5f);
    g.setGradientFill (juce::ColourGradient::horizontal (juce::Colours::white.withAlpha (0.0f), slot.getX(),
                                                         juce::Colours::white.withAlpha (0.08f), slot.getRight()));
    g.fillRoundedRectangle (slot.reduced (0.8f), 2.0f);

    struct Mark { float value; const char* text; };
    // ALL is placed at the value 51 through the same yFor as the numbered marks.
    const Mark marks[] = { { 51.0f, "ALL" }, { 30.0f, "30" }, { 20.0f, "20" }, { 12.0f, "12" },
                           { 8.0f, "8" }, { 6.0f, "6" }, { 4.0f, "4" }, { 3.0f, "3" } };

    const auto font = Fonts::make (fonts.bold, 6.6f, 0.04f);

    for (const auto& mark : marks)
    {
        const auto y = yFor (mark.value);
        const auto isAll = juce::String (mark.text) == "ALL";
        // The label box ends at x 426, just left of the slot's edge at 429.5. ALL is printed in a
        // brightened accent colour.
        drawPrintedText (g, mark.text, font, { 406.0f, y - 3.6f, 20.0f, 7.2f }, juce::Justification::centredRight,
                         isAll ? palette.accent.brighter (0.25f) : palette.text.withAlpha (0.85f));

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // Mark ticks run from x 437 to 446, right of the slot. A shadow strip 0.3 px lower sits
        // under the 1 px dim line.
        g.fillRect (437.0f, y - 0.2f, 9.0f, 1.2f);
        g.setColour (palette.textDim);
        g.fillRect (437.0f, y - 0.5f, 9.0f, 1.0f);
    }

    // minor ticks between the marks
    for (const auto value : { 3.5f, 5.0f, 7.0f, 10.0f, 16.0f, 25.0f, 40.0f })
    {
        const auto y = yFor (value);
        g.setColour (palette.textDim.withAlpha (0.7f));
        // Minor ticks are 5 px long instead of 9, and thinner, at the same x.
        g.fillRect (437.0f, y - 0.35f, 5.0f, 0.7f);
    }
}

//==============================================================================
/** Window, bezel and scale of one LED meter; the meter component draws its LEDs inside. */
void paintMeterSurround (juce::Graphics& g, const Fonts& fonts, const Palette& palette, juce::Rectangle<float> bounds,
                         const juce::String& title, const juce::StringArray& scale, bool scaleFromTop)
{
    // The glass window lies 1 px inside the meter component and the bezel 3 px outside it. The
    // component later draws its LEDs over the window.
    const auto window = bounds.reduced (1.0f);
    const auto frame = bounds.expanded (3.0f);

    // frame: a raised bezel with its own drop shadow
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (frame.expanded (1.5f).translated (0.0f, 1.5f), 10.0f);
    g.setGradientFill (juce::ColourGradient::vertical (palette.bezel.brighter (0.12f), frame.getY(),
                                                       palette.bezel.darker (0.7f), frame.getBottom()));
    g.fillRoundedRectangle (frame, 8.5f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawRoundedRectangle (frame.reduced (0.4f), 8.2f, 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (frame, 8.5f, 0.6f);

    // window: recessed glass
    g.setColour (palette.wellFill);
    g.fillRoundedRectangle (window, 6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.8f), window.getY(),
                                                       juce::Colours::transparentBlack, window.getY() + 10.0f));
    g.fillRoundedRectangle (window, 6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.0f), window.getCentreY(),
                                                       juce::Colours::white.withAlpha (0.05f), window.getBottom()));
    g.fillRoundedRectangle (window, 6.0f);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (window.expanded (0.5f), 6.5f, 0.5f);

    paintLegend (g, fonts, palette, title, bounds.getCentreX(), bounds.getBottom() + 8.0f, 8.2f);

    // scale, right of the frame, one entry per LED row: the LEDs are 17 px with 1.5 px gaps,
    // centred in the component's height less 2 px
    constexpr auto led = tarno::gui::meterLedSize, gap = tarno::gui::meterLedGap;
    constexpr auto leds = tarno::gui::numMeterLeds;
    // Centres the LED column in the component's height less 2 px and adds half an LED. For
    // example, ten 17 px LEDs with 1.5 px gaps take 183.5 of 190 px, leaving 3.25 above, so the
    // first centre is 116 + 1 + 3.25 + 8.5 = 128.75.
    const auto firstCentre = bounds.getY() + 1.0f + ((bounds.getHeight() - 2.0f) - ((float) leds * led + (float) (leds - 1) * gap)) * 0.5f + led * 0.5f;
    const auto font = Fonts::make (fonts.medium, 6.4f, 0.02f);

    // The number of rows comes from the scale's size, not from numMeterLeds; both meters pass ten
    // entries.
    for (int row = 0; row < scale.size(); ++row)
    {
        const auto y = firstCentre + (float) row * (led + gap);
        // The GR list is read top-down, so 0.5 heads it. The OUT list is reversed, so 0 is at the
        // top and -40 at the bottom.
        const auto& text = scale[scaleFromTop ? row : scale.size() - 1 - row];

        g.setColour (palette.textDim.withAlpha (0.8f));
        g.fillRect (frame.getRight() + 3.0f, y - 0.35f, 3.0f, 0.7f);
        drawPrintedText (g, text, font, { frame.getRight() + 7.5f, y - 3.5f, 24.0f, 7.0f },
                         juce::Justification::centredLeft, palette.textDim.brighter (0.15f));
    }
}

void paintMeters (juce::Graphics& g, const Fonts& fonts, const Palette& palette)
{
    // x 713 and 793 are the same meter positions renderPreview uses for its LED cells.
    paintMeterSurround (g, fonts, palette, { 713.0f, 116.0f, 48.0f, 192.0f }, "GR",
                        { "0.5", "1", "2", "3", "5", "7", "10", "12", "15", "20" }, true);
    paintMeterSurround (g, fonts, palette, { 793.0f, 116.0f, 48.0f, 192.0f }, "OUT",
                        { "-40", "-30", "-22", "-18", "-15", "-12", "-10", "-7", "-3", "0" }, false);
}

//==============================================================================
void paintBadge (juce::Graphics& g, const Fonts& fonts, const Palette& palette)
{
    // The plate spans x 488 to 664 and y 252 to 310, below the character knobs, whose row ends at
    // y 192.
    const juce::Rectangle<float> plate (488.0f, 252.0f, 176.0f, 58.0f);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (plate.translated (0.0f, 1.2f).expanded (0.8f), 5.0f);
    g.setGradientFill (juce::ColourGradient::vertical (palette.panelTop.brighter (0.22f), plate.getY(),
                                                       palette.panelBottom.brighter (0.05f), plate.getBottom()));
    g.fillRoundedRectangle (plate, 4.5f);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.drawRoundedRectangle (plate.reduced (0.5f), 4.0f, 0.5f);

    // Two small screws 9 px in from each end, on the plate's vertical centre.
    for (const auto x : { plate.getX() + 9.0f, plate.getRight() - 9.0f })
    {
        const auto screw = juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ x, plate.getCentreY() });
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (screw.translated (0.0f, 0.4f));
        g.setGradientFill (juce::ColourGradient (palette.screw.brighter (0.3f), screw.getX(), screw.getY(),
                                                 palette.screw.darker (0.8f), screw.getRight(), screw.getBottom(), false));
        g.fillEllipse (screw.reduced (0.4f));
    }

    // The name fills the plate's top 32 px, moved down 4 px. The accent bar sits at plate y + 34
    // and the subtitle at + 40.
    drawPrintedText (g, "queLIX", Fonts::make (fonts.bold, 15.0f, 0.12f), plate.withTrimmedBottom (26.0f).translated (0.0f, 4.0f),
                     juce::Justification::centred, palette.text);
    g.setColour (palette.accent);
    g.fillRect (plate.getCentreX() - 14.0f, plate.getY() + 34.0f, 28.0f, 1.2f);
    drawPrintedText (g, "ANALOGUE MODELLED DYNAMICS", Fonts::make (fonts.medium, 5.6f, 0.3f),
                     { plate.getX(), plate.getY() + 40.0f, plate.getWidth(), 8.0f }, juce::Justification::centred,
                     palette.textDim);
}

// Order matters. The gradients are painted first, the texture is added to those raw pixels, and
// everything after is drawn over the texture untextured. The first Graphics context is scoped so
// it is gone before applySurfaceTexture writes pixels.
juce::Image renderBackground (const Palette& palette, const Fonts& fonts)
{
    // An RGB image cleared on creation, 1792 x 768.
    juce::Image image (juce::Image::RGB, juce::roundToInt (windowWidth * artScale), juce::roundToInt (windowHeight * artScale), true);

    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (artScale));
        paintPanels (g, palette);
    }

    applySurfaceTexture (image, palette);

    juce::Graphics g (image);
    // A fresh context starts with no transform, so the scale is applied again.
    g.addTransform (juce::AffineTransform::scale (artScale));
    paintLighting (g);
    paintHeaderEdge (g, palette);
    paintLogo (g, fonts, palette);

    for (const auto& centre : { juce::Point<float> (14.0f, 32.0f), juce::Point<float> (882.0f, 32.0f),
                                juce::Point<float> (14.0f, 368.0f), juce::Point<float> (882.0f, 368.0f) })
        paintScrew (g, centre, 0.35f + centre.x * 0.01f, palette);

    paintSectionTitle (g, fonts, palette, "GAIN", 40.0f, 328.0f);
    paintSectionTitle (g, fonts, palette, "DYNAMICS", 336.0f, 452.0f);
    paintSectionTitle (g, fonts, palette, "CHARACTER", 464.0f, 688.0f);
    paintSectionTitle (g, fonts, palette, "METERS", 706.0f, 870.0f);

    // Vertical grooves in the gaps between sections. For example, 330 lies between GAIN, ending at
    // 328, and DYNAMICS, starting at 336.
    for (const auto x : { 330.0f, 458.0f, 697.0f })
        drawGroove (g, { x, 84.0f, x, 344.0f }, palette);

    paintKnobs (g, fonts, palette);
    paintRatioFader (g, fonts, palette);
    paintMeters (g, fonts, palette);
    paintBadge (g, fonts, palette);
    return image;
}

//==============================================================================
/** What distinguishes the three knob images. */
struct KnobLook
{
    juce::Colour capCentre, capEdge;      // the cap's radial gradient
    juce::Colour skirt;                   // the knurled outer ring
    juce::Colour pointer;                 // the pointer line on the cap
};

/** A knob seen from above, rotationally symmetric apart from its pointer, which points straight
    up; the look-and-feel turns the whole image. The body fills 0.8 of the image; the rest holds
    a soft contact shadow and stays transparent at the edge. */
juce::Image renderKnob (int size, const KnobLook& look)
{
    // ARGB and cleared, so everything outside the shadow stays transparent.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = (float) size;
    const juce::Point<float> c (s * 0.5f, s * 0.5f);
    const auto circle = [&c] (float radius) { return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c); };

    // For size 256, the skirt radius is 102.4 and the cap radius 78.08.
    const auto skirtRadius = s * 0.40f;
    const auto capRadius = s * 0.305f;

    // contact shadow
    {
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.7f), c.x, c.y, juce::Colours::transparentBlack, c.x, c.y + s * 0.44f, true);
        // The stop sits at skirtRadius / 0.44s, about 0.91, so the shadow is still 50% black at
        // the skirt's edge. It fades out over the last 0.04s, about 10 px at size 256.
        shadow.addColour (skirtRadius / (s * 0.44f), juce::Colours::black.withAlpha (0.5f));
        g.setGradientFill (shadow);
        g.fillEllipse (circle (s * 0.44f));
    }

    // skirt with knurling
    g.setGradientFill (juce::ColourGradient (look.skirt.brighter (0.25f), c.x, c.y, look.skirt.darker (0.4f), c.x, c.y + skirtRadius, true));
    g.fillEllipse (circle (skirtRadius));

    // 48 dark knurl lines, each followed half a step (3.75 degrees) later by a faint light line.
    // Together these form the ridges.
    constexpr int knurls = 48;
    for (int i = 0; i < knurls; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) knurls;
        const auto from = onCircle (c, capRadius + s * 0.02f, angle);
        const auto to = onCircle (c, skirtRadius - s * 0.006f, angle);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawLine ({ from, to }, s * 0.011f);
        const auto offset = juce::MathConstants<float>::twoPi / (float) (knurls * 2);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.drawLine ({ onCircle (c, capRadius + s * 0.02f, angle + offset), onCircle (c, skirtRadius - s * 0.006f, angle + offset) }, s * 0.006f);
    }

    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.drawEllipse (circle (skirtRadius - s * 0.004f), s * 0.008f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (circle (skirtRadius), s * 0.006f);

    // step between skirt and cap
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // A dark disc slightly larger than the cap, so a thin dark step shows between cap and skirt.
    g.fillEllipse (circle (capRadius + s * 0.018f));

    // cap
    {
        // The gradient centre is lifted by 10% of the radius; the extra stop at 0.7 sets the
        // colour between centre and edge.
        juce::ColourGradient cap (look.capCentre, c.x, c.y - capRadius * 0.1f, look.capEdge, c.x, c.y + capRadius, true);
        cap.addColour (0.7, look.capCentre.interpolatedWith (look.capEdge, 0.45f));
        g.setGradientFill (cap);
        g.fillEllipse (circle (capRadius));
    }

    // spun finish: faint concentric rings
    for (float r = capRadius * 0.18f; r < capRadius * 0.95f; r += s * 0.014f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.025f));
        g.drawEllipse (circle (r), s * 0.004f);
    }

    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawEllipse (circle (capRadius - s * 0.006f), s * 0.007f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (circle (capRadius), s * 0.005f);

    // pointer: a line on the cap and a notch through the skirt
    const juce::Line<float> pointer (c.x, c.y - capRadius * 0.38f, c.x, c.y - capRadius + s * 0.03f);
    juce::Path line;
    line.startNewSubPath (pointer.getStart());
    line.lineTo (pointer.getEnd());
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A wider dark stroke under the pointer leaves 0.005s of shadow on each side of the coloured
    // line.
    g.strokePath (line, juce::PathStrokeType (s * 0.028f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (look.pointer);
    g.strokePath (line, juce::PathStrokeType (s * 0.018f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Crosses the skirt from 0.035s outside the cap to 0.012s inside the skirt's edge. At 256 that
    // is y 41.0 up to 28.7.
    const juce::Line<float> notch (c.x, c.y - capRadius - s * 0.035f, c.x, c.y - skirtRadius + s * 0.012f);
    juce::Path notchPath;
    notchPath.startNewSubPath (notch.getStart());
    notchPath.lineTo (notch.getEnd());
    g.setColour (juce::Colours::white.withAlpha (0.92f));
    g.strokePath (notchPath, juce::PathStrokeType (s * 0.02f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    return image;
}

/** The ratio fader's cap, 80 x 48: a dark grooved grip with a light index line across its
    middle, which marks the value. */
juce::Image renderFaderCap()
{
    // Twice the 40 x 24 cap the editor draws, matching the backgrounds' factor of 2.
    constexpr int width = 80, height = 48;
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    const juce::Rectangle<float> body (4.0f, 5.0f, 72.0f, 38.0f);

    // Three layers 3, 2 and 1 px larger, each 16% black. Where they overlap the darkness builds,
    // so the shadow is deepest near the body.
    for (int i = 3; i >= 1; --i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.16f));
        g.fillRoundedRectangle (body.expanded ((float) i).translated (0.0f, 1.5f), 6.0f + (float) i);
    }

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xFF4A4C51), body.getY(), juce::Colour (0xFF141518), body.getBottom()));
    g.fillRoundedRectangle (body, 6.0f);

    // grip grooves above and below the index line
    for (int i = 0; i < 4; ++i)
    {
        for (const auto sign : { -1.0f, 1.0f })
        {
            // Grooves at y 24 plus or minus 7, 11, 15 and 19, that is 5, 9, 13, 17 and 31, 35, 39,
            // 43. The outermost pair lies on the body's edges.
            const auto y = 24.0f + sign * (7.0f + (float) i * 4.0f);
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.fillRect (9.0f, y - 0.75f, 62.0f, 1.5f);
            g.setColour (juce::Colours::white.withAlpha (0.10f));
            g.fillRect (9.0f, y + 0.75f, 62.0f, 1.0f);
        }
    }

    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawRoundedRectangle (body.reduced (0.75f), 5.5f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (body, 6.0f, 1.0f);

    // The index line is centred on y 24, the image's middle, so when the cap is centred on a
    // value's y the line sits on that value.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (6.0f, 22.0f, 68.0f, 4.0f);
    g.setColour (juce::Colour (0xFFF2EEE6));
    g.fillRect (6.0f, 22.75f, 68.0f, 2.5f);

    return image;
}

//==============================================================================
/** A rough picture of the window with its controls on a background, for judging the artwork:
    knobs at a few values, the fader cap, lit LEDs and stand-ins for the header buttons. */
juce::Image renderPreview (const juce::Image& background, const std::map<juce::String, juce::Image>& knobs)
{
    // Draws on a copy, so the background images written as PNGs stay free of controls. The copy is
    // 1792 x 768, like the background.
    auto preview = background.createCopy();
    juce::Graphics g (preview);
    g.addTransform (juce::AffineTransform::scale (artScale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto drawKnob = [&] (const juce::String& type, juce::Rectangle<float> box, float proportion)
    {
        const auto& image = knobs.at (type);
        // Fits the image to its box. Both the 256 image in a 128 box and the 128 images in 64
        // boxes come out at 0.5.
        const auto scale = juce::jmin (box.getWidth() / (float) image.getWidth(), box.getHeight() / (float) image.getHeight());
        const auto angle = rotaryStart + proportion * (rotaryEnd - rotaryStart);
        // Moves the image centre to the origin, scales, rotates about it, then moves it to the box
        // centre. Proportion 0.5 leaves the pointer straight up.
        g.drawImageTransformed (image, juce::AffineTransform::translation (-image.getWidth() * 0.5f, -image.getHeight() * 0.5f)
                                           .scaled (scale).rotated (angle).translated (box.getCentreX(), box.getCentreY()));
    };

    drawKnob ("red", { 48, 160, 128, 128 }, 0.3f);
    drawKnob ("red", { 192, 160, 128, 128 }, 0.5f);
    drawKnob ("black", { 336, 128, 64, 64 }, 0.5f);
    drawKnob ("black", { 336, 256, 64, 64 }, 0.1f);
    drawKnob ("orange", { 464, 128, 64, 64 }, 0.2f);
    drawKnob ("orange", { 544, 128, 64, 64 }, 0.0f);
    drawKnob ("orange", { 624, 128, 64, 64 }, 0.5f);

    const auto& cap = knobs.at ("slider");
    // 319 - 187 * 0.305 is about 262. The proportion is written out here rather than taken from
    // the ratio range.
    const auto capCentre = 319.0f - 187.0f * 0.305f;   // ratio 4
    // The 80 x 48 cap image is drawn into the 40 x 24 component area, centred on that y.
    g.drawImage (cap, { 412.0f, capCentre - 12.0f, 40.0f, 24.0f });

    g.setFont (Fonts::make (tarno::gui::getMontserratLightTypeface(), 18.0f));
    g.setColour (juce::Colour (0xFFE6E7E8));
    g.drawText ("ratio", juce::Rectangle<float> (409.0f, 330.0f, 48.0f, 18.0f), juce::Justification::centred);

    for (const auto& meterX : { 713.0f, 793.0f })
    {
        for (int j = 0; j < tarno::gui::numMeterLeds; ++j)
        {
            for (const auto column : { 6.25f, 24.75f })
            {
                constexpr auto led = tarno::gui::meterLedSize, step = tarno::gui::meterLedSize + tarno::gui::meterLedGap;
                // Two columns at x + 6.25 and x + 24.75, with each 17 px cell shrunk by 1.36 px
                // per side. The first row's top at 120.25 agrees with paintMeterSurround's first
                // centre at 128.75.
                const auto cell = juce::Rectangle<float> (meterX + column, 116.0f + 4.25f + step * (float) j, led, led).reduced (led * 0.08f);
                g.setColour (tarno::gui::Theme::ledOff.withAlpha ((juce::uint8) 0xE6));
                g.fillEllipse (cell);
                // The GR meter lights its top three rows; the OUT meter lights rows 5 and below.
                const auto lit = meterX < 750.0f ? j < 3 : j > 4;
                const auto colour = meterX < 750.0f ? juce::Colour (0xFFF5BF4D) : (j < 3 ? juce::Colour (0xFFEC6020) : juce::Colour (0xFFF1EEE7));
                if (lit)
                {
                    g.setColour (colour);
                    g.fillEllipse (cell);
                }
            }
        }
    }

    // Rounded shapes across the header at y 15 to 49, filled with the editor's control colour.
    for (const auto& button : { juce::Rectangle<float> (172, 15, 34, 34), juce::Rectangle<float> (206, 15, 420, 34),
                                juce::Rectangle<float> (626, 15, 34, 34), juce::Rectangle<float> (672, 15, 68, 34),
                                juce::Rectangle<float> (752, 15, 34, 34), juce::Rectangle<float> (798, 15, 50, 34) })
    {
        g.setColour (tarno::gui::Theme::controlFill);
        g.fillRoundedRectangle (button, 12.0f);
    }

    return preview;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Deleted first because juce::FileOutputStream appends to an existing file; without this a
    // second run would leave the old PNG's bytes in front.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    // A file that cannot be opened or encoded is reported and gives false, and main turns that
    // into exit code 1.
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "could not write " << file.getFullPathName() << std::endl;
        return false;
    }

    std::cout << file.getFileName() << ": " << image.getWidth() << " x " << image.getHeight() << std::endl;
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    // Exactly one folder, or a folder followed by --preview and a second folder. Anything else
    // prints usage and returns 2.
    if (argc != 2 && ! (argc == 4 && juce::String (argv[2]) == "--preview"))
    {
        std::cerr << "usage: TarnoArtworkRenderer <output folder> [--preview <preview folder>]" << std::endl;
        return 2;
    }

    // Graphics and the embedded typefaces need JUCE's GUI side initialised for the whole run.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // Relative paths resolve against the working directory. If the folder cannot be created,
    // writePng fails and reports it.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    const KnobLook red    { juce::Colour (0xFFD0303C), juce::Colour (0xFF7E111B), juce::Colour (0xFF1B1B1E), juce::Colour (0xFFF4EFE6) };
    const KnobLook orange { juce::Colour (0xFFF08A3A), juce::Colour (0xFFA9480F), juce::Colour (0xFF1B1B1E), juce::Colour (0xFF1A1512) };
    const KnobLook black  { juce::Colour (0xFF3A3B40), juce::Colour (0xFF111215), juce::Colour (0xFF26272B), juce::Colour (0xFFF4EFE6) };

    const Fonts fonts;
    // The red knob is rendered at 256 for the 128 px gain boxes and the others at 128 for the 64
    // px boxes, both at twice their editor size.
    const std::map<juce::String, juce::Image> knobs { { "red", renderKnob (256, red) }, { "orange", renderKnob (128, orange) },
                                                      { "black", renderKnob (128, black) }, { "slider", renderFaderCap() } };
    const auto modern = renderBackground (modernPalette(), fonts);
    const auto vintage = renderBackground (vintagePalette(), fonts);

    // Each write runs before "&& ok", so every file is attempted even after one fails, and ok ends
    // false if any did.
    auto ok = writePng (knobs.at ("red"), folder.getChildFile ("TARNO_KNOB_RED.png"));
    ok = writePng (knobs.at ("orange"), folder.getChildFile ("TARNO_KNOB_ORANGE.png")) && ok;
    ok = writePng (knobs.at ("black"), folder.getChildFile ("TARNO_KNOB_BLACK.png")) && ok;
    ok = writePng (knobs.at ("slider"), folder.getChildFile ("TARNO_SLIDER.png")) && ok;
    ok = writePng (modern, folder.getChildFile ("TARNO_BG.png")) && ok;
    ok = writePng (vintage, folder.getChildFile ("Tarno_BG_MOD.png")) && ok;

    if (argc == 4)
    {
        const auto previews = juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]);
        previews.createDirectory();
        // One preview per look, each drawn with the same knob images.
        for (const auto& [name, background] : { std::pair<juce::String, juce::Image> { "preview", modern }, { "preview_mod", vintage } })
        {
            const auto preview = renderPreview (background, knobs);
            ok = writePng (preview, previews.getChildFile (name + ".png")) && ok;
            // The preview is 1792 px wide, so the two 896 px clips are its left and right halves.
            ok = writePng (preview.getClippedImage ({ 0, 0, 896, 768 }), previews.getChildFile (name + "_left.png")) && ok;
            ok = writePng (preview.getClippedImage ({ 896, 0, 896, 768 }), previews.getChildFile (name + "_right.png")) && ok;
        }
    }

    return ok ? 0 : 1;
}
