/*
 * Turns each shadow request into a key, looks it up in a process-wide map, and renders and stores
 * the image on a miss. renderShadowImage() draws a padded rounded rectangle, then blurs it with
 * the blur routine that matches the image's format. The key is normalised before the look-up, so
 * requests that differ only below the key's resolution share one entry.
 */
#include "gui/toolkit/ShadowImageCache.h"

#include "gui/toolkit/StackBlur.h"

#include <tuple>

namespace tarno::gui
{
namespace
{
    constexpr int minBlurRadius = 2;
} // namespace

bool ShadowImageKey::operator< (const ShadowImageKey& other) const noexcept
{
    // Compares the five fields in order, which is all std::map needs; keys equal in every field
    // find the same entry.
    return std::tie (width, height, cornerRadiusHundredths, blurRadius, colour)
         < std::tie (other.width, other.height, other.cornerRadiusHundredths, other.blurRadius, other.colour);
}

ShadowImageCache& ShadowImageCache::getInstance()
{
    static ShadowImageCache cache;
    return cache;
}

const juce::Image& ShadowImageCache::getImage (int width, int height, float cornerRadius,
                                               juce::Colour colour, int blurRadius)
{
    // A corner radius of 3.456 is stored as 346. A radius of 3.4551 (345.51, rounding to 346)
    // therefore shares that image, and the first caller's unrounded radius decides how it is
    // drawn.
    const ShadowImageKey key { juce::jmax (1, width),
                               juce::jmax (1, height),
                               juce::roundToInt (cornerRadius * 100.0f),
                               juce::jmax (minBlurRadius, blurRadius),
                               static_cast<int> (colour.getARGB()) };

    if (const auto found = images.find (key); found != images.end())
        return found->second;

    auto image = renderShadowImage (key.width, key.height, cornerRadius, colour, key.blurRadius);
    // std::map nodes do not move when later entries are inserted, so the returned reference stays
    // valid while the cache lives.
    return images.emplace (key, std::move (image)).first->second;
}

const juce::Image& getShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    return ShadowImageCache::getInstance().getImage (width, height, cornerRadius, colour, blurRadius);
}

int shadowImagePadding (int blurRadius)
{
    // A blur radius of 2 gives 10 pixels on each side; radii of 0 or below give the minimum of 6.
    return juce::jmax (6, 2 * blurRadius + 6);
}

juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const auto w = juce::jmax (1, width);
    const auto h = juce::jmax (1, height);
    const auto pad = shadowImagePadding (blurRadius);

    // The image starts cleared to transparent, so the padding is empty until the blur spreads the
    // shape into it.
    juce::Image image (juce::Image::ARGB, w + 2 * pad, h + 2 * pad, true, juce::NativeImageType());

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) pad, (float) pad, (float) w, (float) h, cornerRadius);
    }

    // A radius of 1 is raised to 2, and anything above stackBlurMaxRadius is lowered to it; a
    // radius of 0 or below skips the blur.
    if (image.isValid() && image.getWidth() > 0 && image.getHeight() > 0 && blurRadius > 0)
        stackBlurByFormat (image, juce::jlimit (minBlurRadius, stackBlurMaxRadius, blurRadius));

    return image;
}

} // namespace tarno::gui
