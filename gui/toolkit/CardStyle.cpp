/*
 * Builds the two ready-made card looks. Each sets every colour and both shadows of a CardStyle and
 * keeps the record's corner radius and outline width.
 */
#include "gui/toolkit/CardStyle.h"

#include "gui/toolkit/Theme.h"

namespace tarno::gui
{
CardStyle makeDefaultCardStyle()
{
    CardStyle style;
    style.shadow1 = { Theme::black.withAlpha ((juce::uint8) 0x7A), 52, 8.0f, 16.0f };
    style.shadow2 = { Theme::black.withAlpha ((juce::uint8) 0x3B), 32, 4.0f, 5.0f };
    style.bodyTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    style.bodyBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    style.outline = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.2f);
    style.highlightTop = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.1f);
    style.highlightBottom = Theme::black.withAlpha ((juce::uint8) 0x3D);
    return style;
}

// The body and the second shadow follow the base colour, brightened at the top and darkened at the
// bottom, so any base gives a vertical gradient; the first shadow, the outline and the sheens stay
// black or white.
CardStyle makeTintedCardStyle (juce::Colour base)
{
    CardStyle style;
    style.shadow1 = { Theme::black.withAlpha ((juce::uint8) 0x4C), 36, 5.0f, 10.0f };
    style.shadow2 = { base.brighter (0.24f).withAlpha ((juce::uint8) 0x24), 24, 2.0f, 2.0f };
    style.bodyTop = base.brighter (0.16f).withAlpha ((juce::uint8) 0xE6);
    style.bodyBottom = base.darker (0.24f).withAlpha ((juce::uint8) 0xD6);
    style.outline = Theme::white.withAlpha ((juce::uint8) 0x2E);
    style.highlightTop = Theme::white.withAlpha ((juce::uint8) 0x08);
    style.highlightBottom = Theme::black.withAlpha ((juce::uint8) 0x2E);
    return style;
}

} // namespace tarno::gui
