#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** Number of LEDs in one column of the plug-in's LED meters. */
constexpr int numMeterLeds = 10;

/** Diameter of a meter LED and the gap between two LEDs, in pixels at full size. */
constexpr float meterLedSize = 17.0f;
constexpr float meterLedGap = 1.5f;

/** Brightness of an LED that the level has only partly reached.

    @param fraction  how far the level has come from the previous LED's threshold towards this
                     LED's threshold (0..1; values outside are clamped)
    @returns 0 for fractions whose smoothstep is below 0.08, otherwise a glow between 0.1 and
             0.92 - a partly reached LED never lights fully.
*/
float ledPartialBrightness (float fraction) noexcept;

/** Moves one column's smoothed brightnesses a step towards the targets for a level.

    With reverse (gain reduction, thresholds falling from -0.5 towards -20 dB) LED j is fully
    on when value <= thresholds[j]; without it (peak, thresholds rising) when value >=
    thresholds[j]. The LED just beyond the level glows partly (ledPartialBrightness); LED 0 is
    always fully on or off. Each brightness moves 45 % of the way up or 15 % of the way down
    per call and snaps to its target within 0.002.

    @param value       the displayed level in dB
    @param thresholds  the column's ten thresholds in dB
    @param brightness  the column's ten brightnesses (0..1), updated in place
    @returns true when any LED moved by more than 0.003, i.e. the column needs a repaint.
*/
bool updateLedLevels (float value, const float thresholds[numMeterLeds],
                      float brightness[numMeterLeds], bool reverse) noexcept;

/** Draws one round LED: the unlit cell, then the lit colour over it at the given brightness
    (0..1, used as alpha). The ellipse sits in the cell shrunk by 0.08 pixels on every side.
*/
void drawLedCell (juce::Graphics& g, juce::Rectangle<float> cell, juce::Colour ledColour,
                  float brightness);

} // namespace tarno::gui
