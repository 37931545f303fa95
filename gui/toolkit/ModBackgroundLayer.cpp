/*
 * Draws an image over its bounds at an opacity that either jumps with setOpacity or eases from its
 * current value to 0 or 1 with fadeTo. The timer advances the fade from the clock and stops itself
 * once smoothstep reaches 1. Painting is skipped while no image is set or the layer is practically
 * invisible.
 */
#include "gui/toolkit/ModBackgroundLayer.h"

namespace tarno::gui
{
namespace
{
    constexpr float invisibleOpacity = 0.001f;
} // namespace

ModBackgroundLayer::~ModBackgroundLayer()
{
    stopTimer();
}

void ModBackgroundLayer::setImage (juce::Image newImage)
{
    image = std::move (newImage);
    repaint();
}

void ModBackgroundLayer::setOpacity (float newOpacity)
{
    opacity = juce::jlimit (0.0f, 1.0f, newOpacity);
    // Stopping the timer keeps a running fade from overwriting the jumped-to value on its next
    // tick.
    stopTimer();
    repaint();
}

void ModBackgroundLayer::fadeTo (bool visible)
{
    const auto target = visible ? 1.0f : 0.0f;

    if (juce::approximatelyEqual (opacity, target))
        return;

    startOpacity = opacity;
    targetOpacity = target;
    startTimeMs = clock();
    startTimer (animation::timerIntervalMs);
}

void ModBackgroundLayer::timerCallback()
{
    const auto s = animation::smoothstep (animation::progress (clock(), startTimeMs, animation::fadeDurationMs));
    opacity = startOpacity + (targetOpacity - startOpacity) * s;

    if (s >= 1.0f)
        stopTimer();

    repaint();
}

void ModBackgroundLayer::paint (juce::Graphics& g)
{
    if (! image.isValid() || opacity <= invisibleOpacity)
        return;

    painter.draw (g, image, opacity);
}

} // namespace tarno::gui
