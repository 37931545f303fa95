#include "gui/toolkit/LedCells.h"

#include "gui/toolkit/Animation.h"
#include "gui/toolkit/Theme.h"

#include <cmath>

namespace tarno::gui
{
float ledPartialBrightness (float fraction) noexcept
{
    const auto s = animation::smoothstep (juce::jlimit (0.0f, 1.0f, fraction));

    // A glow too faint to see is dropped; the rest is mapped into 0.1..0.92.
    constexpr float cutOff = 0.08f;
    if (s < cutOff)
        return 0.0f;

    return juce::jmax (0.0f, juce::jmin (0.92f, (s - cutOff) / (1.0f - cutOff) * 0.82f + 0.1f));
}

static float targetBrightness (float value, const float* thresholds, int j, bool reverse) noexcept
{
    // Guards the partial step against two thresholds that coincide.
    constexpr float minimumSpan = 0.001f;

    // A reverse column is a forward one with every level negated; negation is exact, so both
    // directions share the comparisons and the partial step below.
    const auto sign = reverse ? -1.0f : 1.0f;
    const auto v = sign * value;
    const auto here = sign * thresholds[j];

    if (v >= here)
        return 1.0f;

    if (j > 0)
    {
        const auto previous = sign * thresholds[j - 1];

        if (previous < v && v < here)
            return ledPartialBrightness ((v - previous) / juce::jmax (here - previous, minimumSpan));
    }

    return 0.0f;
}

bool updateLedLevels (float value, const float thresholds[numMeterLeds],
                      float brightness[numMeterLeds], bool reverse) noexcept
{
    constexpr float riseFactor = 0.45f;
    constexpr float fallFactor = 0.15f;
    constexpr float snapDistance = 0.002f;
    constexpr float visibleChange = 0.003f;

    auto changed = false;

    for (int j = 0; j < numMeterLeds; ++j)
    {
        const auto target = targetBrightness (value, thresholds, j, reverse);
        const auto old = brightness[j];
        auto next = old + (target - old) * (target > old ? riseFactor : fallFactor);

        if (std::abs (next - target) < snapDistance)
            next = target;

        next = juce::jlimit (0.0f, 1.0f, next);
        brightness[j] = next;

        if (std::abs (next - old) > visibleChange)
            changed = true;
    }

    return changed;
}

void drawLedCell (juce::Graphics& g, juce::Rectangle<float> cell, juce::Colour ledColour,
                  float brightness)
{
    const auto inner = cell.reduced (0.08f);

    // The unlit LED, slightly see-through over the background.
    g.setColour (Theme::ledOff.withAlpha ((juce::uint8) 0xE6));
    g.fillEllipse (inner);

    const auto b = juce::jlimit (0.0f, 1.0f, brightness);
    if (b > 0.001f)
    {
        g.setColour (ledColour.withAlpha ((juce::uint8) juce::roundToInt (b * 255.0f)));
        g.fillEllipse (inner);
    }
}

} // namespace tarno::gui
