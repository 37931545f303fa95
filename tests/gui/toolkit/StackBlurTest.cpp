/*
 * Checks the stack blur for each pixel format against a plain triangle-weighted sum that uses the
 * same multiply-and-shift scaling. Images are filled with seeded noise, copied, blurred both ways
 * and compared byte by byte. Further tests check the multiplier and shift tables at listed radii,
 * the shape of the halo around a block, and that uniform images and radius 0 are left unchanged.
 * Radii above 254 must act as 254.
 */
#include "gui/toolkit/StackBlur.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarno::gui
{
namespace
{
    // Bytes per pixel for each format. An unknown format gives 0, so the per-channel loops below
    // do nothing for it.
    int channelsOf (const juce::Image& image)
    {
        switch (image.getFormat())
        {
            case juce::Image::SingleChannel: return 1;
            case juce::Image::RGB:           return 3;
            case juce::Image::ARGB:          return 4;
            case juce::Image::UnknownFormat:
            default:                         return 0;
        }
    }

    /** The blur written out plainly: each output is the triangle-weighted sum of the inputs,
        with edge pixels repeated, scaled by the multiply-and-shift; rows first, then columns. */
    void referenceBlur (juce::Image& image, int radius)
    {
        const auto channels = channelsOf (image);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        // The weight total is (radius + 1)^2: for radius 2 the weights are 1, 2, 3, 2, 1, which
        // add up to 9. A uniform line of value v therefore sums to 9v before scaling.
        const auto multiplier = static_cast<juce::uint64> (stackBlurMultiplier (radius));
        const auto shift = stackBlurShift (radius);

        auto pass = [&] (int lines, int count, auto pixelAt)
        {
            // Each line is copied before it is written, so every output reads only original inputs
            // and never values already blurred in the same line.
            std::vector<juce::uint8> line ((size_t) (count * channels));

            for (int l = 0; l < lines; ++l)
            {
                for (int i = 0; i < count; ++i)
                    for (int c = 0; c < channels; ++c)
                        line[(size_t) (i * channels + c)] = pixelAt (l, i)[c];

                for (int i = 0; i < count; ++i)
                {
                    for (int c = 0; c < channels; ++c)
                    {
                        juce::uint64 sum = 0;

                        // jlimit repeats the edge pixel for offsets outside the line. With radius
                        // 30 on a 12 px line, most terms come from the two end pixels.
                        for (int k = -radius; k <= radius; ++k)
                            sum += (juce::uint64) (radius + 1 - std::abs (k))
                                   * line[(size_t) (juce::jlimit (0, count - 1, i + k) * channels + c)];

                        // Scaling uses unsigned 64-bit arithmetic, so the weighted sum times the
                        // multiplier cannot wrap for any radius up to 254.
                        pixelAt (l, i)[c] = static_cast<juce::uint8> ((sum * multiplier) >> shift);
                    }
                }
            }
        };

        pass (data.height, data.width, [&] (int y, int x) { return data.getPixelPointer (x, y); });
        // The column pass runs on the output of the row pass. Swapping the lambda's arguments lets
        // the same loop walk down columns.
        pass (data.width, data.height, [&] (int x, int y) { return data.getPixelPointer (x, y); });
    }

    juce::Image noiseImage (juce::Image::PixelFormat format, int width, int height, juce::int64 seed)
    {
        juce::Image image (format, width, height, true, juce::SoftwareImageType());
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        // The fixed seed gives the same noise on every run, so a failure can be reproduced.
        juce::Random random (seed);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channelsOf (image); ++c)
                    data.getPixelPointer (x, y)[c] = static_cast<juce::uint8> (random.nextInt (256));

        return image;
    }

    // Compares only the pixel bytes for the format, pixel by pixel, so padding at the end of lines
    // is ignored. Both images must have the same size.
    bool sameBytes (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < da.height; ++y)
            for (int x = 0; x < da.width; ++x)
                for (int c = 0; c < channelsOf (a); ++c)
                    if (da.getPixelPointer (x, y)[c] != db.getPixelPointer (x, y)[c])
                        return false;

        return true;
    }

} // namespace

TEST (StackBlurTest, DivisionTablesMatchThePublishedValues)
{
    struct Entry { int radius; juce::uint32 multiplier; int shift; };
    const Entry entries[] = { { 0, 512, 9 }, { 1, 512, 11 }, { 2, 456, 12 }, { 4, 328, 13 }, { 9, 328, 15 },
                              { 14, 292, 16 }, { 16, 454, 17 }, { 22, 496, 18 }, { 31, 512, 19 }, { 253, 261, 24 }, { 254, 259, 24 } };

    // Each radius is checked on its own against its listed multiplier and shift.
    for (const auto& e : entries)
    {
        EXPECT_EQ (stackBlurMultiplier (e.radius), e.multiplier) << "radius " << e.radius;
        EXPECT_EQ (stackBlurShift (e.radius), e.shift) << "radius " << e.radius;
    }
}

TEST (StackBlurTest, MatchesThePlainWeightedSumForEveryFormat)
{
    struct Case { juce::Image::PixelFormat format; int width, height, radius; };
    // These include a radius larger than the image and a single pixel, where every term is an edge
    // pixel.
    const Case cases[] = { { juce::Image::ARGB, 37, 23, 2 },
                           { juce::Image::ARGB, 40, 31, 9 },
                           { juce::Image::RGB, 33, 17, 5 },
                           { juce::Image::SingleChannel, 29, 41, 7 },
                           { juce::Image::ARGB, 12, 9, 30 },   // radius beyond the image
                           { juce::Image::SingleChannel, 1, 1, 3 } };

    for (const auto& c : cases)
    {
        auto blurred = noiseImage (c.format, c.width, c.height, 1234);
        auto expected = blurred.createCopy();

        stackBlurByFormat (blurred, c.radius);
        referenceBlur (expected, c.radius);

        EXPECT_TRUE (sameBytes (blurred, expected))
            << "format " << (int) c.format << ", " << c.width << " x " << c.height << ", radius " << c.radius;
    }
}

TEST (StackBlurTest, BlurredBlockIsSymmetricAndStaysWithinTheRadius)
{
    // An 11 x 11 block of 255 in the middle of a clear 41 x 41 image. The block spans 15 to 25 on
    // each axis.
    juce::Image block (juce::Image::SingleChannel, 41, 41, true, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData data (block, juce::Image::BitmapData::readWrite);
        for (int y = 15; y <= 25; ++y)
            for (int x = 15; x <= 25; ++x)
                *data.getPixelPointer (x, y) = 255;
    }

    stackBlurSingleChannel (block, 4);

    const juce::Image::BitmapData data (block, juce::Image::BitmapData::readOnly);
    auto at = [&] (int x, int y) { return (int) *data.getPixelPointer (x, y); };

    // The centre is 5 px from each edge of the block, beyond radius 4, so its whole window reads
    // 255 and must come back exactly as 255.
    EXPECT_EQ (at (20, 20), 255);
    EXPECT_GT (at (12, 20), 0) << "the halo reaches into the radius";
    // x = 10 is 5 px from the block, outside radius 4, so no weight falls on it.
    EXPECT_EQ (at (10, 20), 0) << "nothing beyond the radius";
    EXPECT_EQ (at (30, 20), 0);

    for (int d = 0; d <= 10; ++d)
    {
        EXPECT_EQ (at (15 - d, 20), at (25 + d, 20)) << "left/right at " << d;
        EXPECT_EQ (at (20, 15 - d), at (20, 25 + d)) << "top/bottom at " << d;
        // Both passes use the same weights, so the halo along a row matches the halo along a
        // column.
        EXPECT_EQ (at (15 - d, 20), at (20, 15 - d)) << "rows and columns alike at " << d;
    }

    for (int x = 10; x < 20; ++x)
        EXPECT_LE (at (x, 20), at (x + 1, 20)) << "rises towards the block at " << x;
}

TEST (StackBlurTest, UniformImagesAndTinyRadiiAreKept)
{
    auto uniform = juce::Image (juce::Image::ARGB, 20, 10, false, juce::SoftwareImageType());
    uniform.clear (uniform.getBounds(), juce::Colour (0xC8804020));
    const auto before = uniform.createCopy();

    // A uniform image has to come out exactly unchanged, in every channel. This holds only if the
    // scaling maps v(r + 1)^2 back to v with no rounding loss.
    stackBlurARGB (uniform, 6);
    EXPECT_TRUE (sameBytes (uniform, before)) << "a uniform image stays exactly as it was";

    auto noise = noiseImage (juce::Image::RGB, 16, 16, 99);
    const auto noiseBefore = noise.createCopy();
    stackBlurRGB (noise, 0);
    EXPECT_TRUE (sameBytes (noise, noiseBefore)) << "radius 0 leaves the image alone";
}

TEST (StackBlurTest, RadiiAbove254BlurAs254)
{
    // The image is 300 px wide, so a radius of 400 is not limited by the width and shows the cap
    // at 254 directly.
    auto big = noiseImage (juce::Image::SingleChannel, 300, 3, 7);
    auto capped = big.createCopy();

    stackBlurSingleChannel (big, 400);
    stackBlurSingleChannel (capped, 254);
    EXPECT_TRUE (sameBytes (big, capped));
}

} // namespace tarno::gui
