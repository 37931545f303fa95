#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace tarno::gui
{
/** The key of a cached shadow image: whole-pixel size, corner radius in hundredths of a pixel,
    blur radius and colour, compared in that order. */
struct ShadowImageKey
{
    int width = 1;
    int height = 1;
    int cornerRadiusHundredths = 0;
    int blurRadius = 2;
    int colour = 0;  // the ARGB value as a signed integer

    bool operator< (const ShadowImageKey& other) const noexcept;
};

/** The process-wide store of pre-blurred card shadows.

    Blurring is the expensive part of painting a card, so each distinct shadow (size, corner
    radius, blur radius, colour) is rendered once and kept for the life of the process; entries
    are never removed or replaced. Created on first use, destroyed when the library unloads,
    shared by every editor in the process. Message thread only (no lock).
*/
class ShadowImageCache
{
public:
    /** The one cache of the process. */
    static ShadowImageCache& getInstance();

    /** The shadow image for these values, rendered with renderShadowImage() on a miss.
        Width and height are raised to at least 1 and the blur radius to at least 2 before the
        look-up; corner radii that differ by less than 0.005 share one image. The reference
        stays valid for the life of the process. */
    const juce::Image& getImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

    /** The number of images held. */
    size_t size() const noexcept { return images.size(); }

private:
    ShadowImageCache() = default;

    std::map<ShadowImageKey, juce::Image> images;

    JUCE_DECLARE_NON_COPYABLE (ShadowImageCache)
};

/** ShadowImageCache::getInstance().getImage (...). */
const juce::Image& getShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

/** A new shadow image: a rounded rectangle of width × height (each at least 1) with the given
    corner radius, filled in the colour, padded by max(6, 2 × blurRadius + 6) pixels on every
    side and blurred with the blur radius clamped to 2..254 (no blur for radii ≤ 0). */
juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

/** The transparent border renderShadowImage() leaves around the shape for a blur radius. */
int shadowImagePadding (int blurRadius);

} // namespace tarno::gui
