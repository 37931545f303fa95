#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** Stack Blur (Mario Klingemann's published algorithm, 2004): a fast approximation of a
    Gaussian blur. One horizontal pass over every row is followed by one vertical pass over
    every column; each pass weights the 2 × radius + 1 pixels around a
    pixel with a triangle (1, 2, ..., radius + 1, ..., 2, 1), repeats edge pixels beyond the
    image, and divides by (radius + 1)² through a multiply and shift.

    The functions blur in place and allocate nothing beyond a fixed stack buffer. Radii below 1
    leave the image unchanged, radii above 254 are treated as 254. Any thread, one image at a
    time.
*/

/** Blurs the one byte of each pixel of a single-channel image. */
void stackBlurSingleChannel (juce::Image& image, int radius);

/** Blurs the three colour bytes of each pixel of an RGB image. */
void stackBlurRGB (juce::Image& image, int radius);

/** Blurs all four bytes of each pixel of an ARGB image (the premultiplied data as stored). */
void stackBlurARGB (juce::Image& image, int radius);

/** Blurs the image with the variant for its pixel format; an unknown format is left alone. */
void stackBlurByFormat (juce::Image& image, int radius);

/** The largest radius the blur supports. */
constexpr int stackBlurMaxRadius = 254;

/** The multiplier and shift that divide a weighted sum of the given radius (0..254) by
    (radius + 1)²: sum / (radius + 1)² ≈ (sum × multiplier) >> shift. */
juce::uint32 stackBlurMultiplier (int radius);
int stackBlurShift (int radius);

} // namespace tarno::gui
