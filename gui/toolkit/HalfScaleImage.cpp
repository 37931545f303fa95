/*
 * Draws a double-size picture at half scale. For opaque drawing at one physical pixel per logical
 * pixel it keeps a half-size copy and draws that one to one; in every other case it scales the
 * full picture.
 */
#include "gui/toolkit/HalfScaleImage.h"

namespace tarno::gui
{
namespace
{
    constexpr float pictureScale = 0.5f;

    void drawScaled (juce::Graphics& g, const juce::Image& picture)
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (picture, juce::AffineTransform::scale (pictureScale));
    }
} // namespace

void HalfScaleImage::draw (juce::Graphics& g, const juce::Image& picture, float opacity)
{
    if (! picture.isValid())
        return;

    g.setOpacity (opacity);

    // Half-transparent frames (a fade) are short-lived: they scale the full picture, which keeps
    // the blend of the partly covered edge pixels exact.
    if (opacity < 1.0f || ! juce::approximatelyEqual (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f))
    {
        drawScaled (g, picture);
        return;
    }

    // The copy is keyed on the picture's pixel data. Holding source keeps that data alive, so a
    // new picture cannot reuse the old buffer and be taken for the old picture. Copy sizes are
    // rounded and never under one pixel.
    if (picture.getPixelData() != source.getPixelData() || ! halfSize.isValid())
    {
        source = picture;
        halfSize = juce::Image (juce::Image::ARGB,
                                juce::jmax (1, juce::roundToInt ((float) picture.getWidth() * pictureScale)),
                                juce::jmax (1, juce::roundToInt ((float) picture.getHeight() * pictureScale)),
                                true, juce::SoftwareImageType());
        juce::Graphics copy (halfSize);
        drawScaled (copy, picture);
    }

    g.drawImageAt (halfSize, 0, 0);
}

} // namespace tarno::gui
