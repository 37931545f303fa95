#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** Draws a picture made at twice the window's pixel size at half scale, from the top-left.

    On a display with one physical pixel per logical pixel it draws a half-size copy, made once
    with high-quality resampling, one to one: the same pixels as scaling the full picture, at a
    fraction of the cost of every repaint (the meters repaint the window behind them 60 times a
    second). On a high-density display, or while it is drawn half transparent during a fade, it
    scales the full picture.
    Message thread only.
*/
class HalfScaleImage
{
public:
    HalfScaleImage() = default;

    /** Draws the picture at the given opacity; nothing for an invalid picture. The half-size
        copy is made again when a different picture comes in. */
    void draw (juce::Graphics& g, const juce::Image& picture, float opacity = 1.0f);

private:
    juce::Image source, halfSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalfScaleImage)
};

} // namespace tarno::gui
