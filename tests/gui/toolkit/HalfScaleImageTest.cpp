// The half-scale picture painter: the cached half-size copy gives the pixels that scaling the
// full picture gives, also when only part of the window is repainted.

#include "gui/toolkit/HalfScaleImage.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::Image noisePicture (int width, int height)
{
    juce::Image picture (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Random random (11);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xFF000000u));

    return picture;
}

/** The whole picture scaled in one go, with only the clip area kept. (Scaling straight into a
    clip can round a pixel differently depending on where the repainted area starts; the copy
    gives every repaint the pixels of the whole picture.) */
juce::Image paintScaledDirectly (const juce::Image& picture, juce::Rectangle<int> clip, float opacity)
{
    auto whole = tarno::test::blankImage (picture.getWidth() / 2, picture.getHeight() / 2);
    {
        juce::Graphics g (whole);
        g.setOpacity (opacity);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (picture, juce::AffineTransform::scale (0.5f));
    }

    auto out = tarno::test::blankImage (whole.getWidth(), whole.getHeight());
    juce::Graphics g (out);
    g.reduceClipRegion (clip);
    g.drawImageAt (whole, 0, 0);
    return out;
}

TEST (HalfScaleImage, CopyGivesThePixelsOfScalingTheFullPicture)
{
    const auto picture = noisePicture (160, 96);
    tarno::gui::HalfScaleImage painter;

    const juce::Rectangle<int> clips[] { { 0, 0, 80, 48 }, { 13, 7, 21, 30 }, { 79, 47, 1, 1 } };

    for (const auto& clip : clips)
    {
        SCOPED_TRACE (clip.toString());
        auto cached = tarno::test::blankImage (80, 48);
        {
            juce::Graphics g (cached);
            g.reduceClipRegion (clip);
            painter.draw (g, picture);
        }

        EXPECT_TRUE (tarno::test::sameImages (cached, paintScaledDirectly (picture, clip, 1.0f)));
    }

    // Half transparent, during a fade.
    auto fading = tarno::test::blankImage (80, 48);
    {
        juce::Graphics g (fading);
        painter.draw (g, picture, 0.35f);
    }
    EXPECT_TRUE (tarno::test::sameImages (fading, paintScaledDirectly (picture, { 0, 0, 80, 48 }, 0.35f)));
}

TEST (HalfScaleImage, FollowsANewPictureAndIgnoresAnInvalidOne)
{
    tarno::gui::HalfScaleImage painter;
    auto out = tarno::test::blankImage (80, 48);

    for (const auto& picture : { noisePicture (160, 96), juce::Image (juce::Image::RGB, 160, 96, true) })
    {
        out.clear (out.getBounds());
        {
            juce::Graphics g (out);
            painter.draw (g, picture);
        }
        EXPECT_TRUE (tarno::test::sameImages (out, paintScaledDirectly (picture, { 0, 0, 80, 48 }, 1.0f)));
    }

    const auto before = out.createCopy();
    {
        juce::Graphics g (out);
        painter.draw (g, juce::Image());
    }
    EXPECT_TRUE (tarno::test::sameImages (out, before));
}

} // namespace
