/*
 * Drives the shared LED meter. On each timer tick both channels are read through the subclass's
 * readFeed, the design's rest level is used instead when the processor's meter counter has
 * stalled, and the levels are smoothed with nextDisplayLevel. updateLedLevels then eases each
 * LED's brightness and reports whether a repaint is needed. LED cell rectangles are computed on
 * resize and reused by paint.
 */
#include "gui/toolkit/LedBar.h"

#include "gui/toolkit/Animation.h"

#include "processor/TarnoAudioProcessor.h"

namespace tarno::gui
{
namespace
{
    constexpr int staleTickLimit = 5;     // more unchanged ticks than this: the feed is stale
    constexpr float fullColumnHeight = numMeterLeds * meterLedSize + (numMeterLeds - 1) * meterLedGap;  // 183.5
}

LedBar::LedBar (TarnoAudioProcessor& processorToRead, const Design& d)
    : processor (processorToRead),
      design (d),
      displayL (d.restLevel),
      displayR (d.restLevel),
      lastCounter (processorToRead.getMeterUpdateCounter())
{
    startTimer (animation::timerIntervalMs);
}

LedBar::~LedBar()
{
    stopTimer();
}

float LedBar::getDisplayLevel (int channel) const noexcept
{
    return channel == 0 ? displayL : displayR;
}

float LedBar::getBrightness (int channel, int led) const noexcept
{
    const auto j = juce::jlimit (0, numMeterLeds - 1, led);
    return channel == 0 ? brightnessL[j] : brightnessR[j];
}

juce::Rectangle<float> LedBar::getLedBounds (int channel, int led) const noexcept
{
    return ledBounds[channel == 0 ? 0 : 1][juce::jlimit (0, numMeterLeds - 1, led)];
}

void LedBar::timerCallback()
{
    auto left = readFeed (0);
    // With at most one output channel, the right column mirrors the left and readFeed(1) is not
    // called.
    auto right = processor.getTotalNumOutputChannels() <= 1 ? left : readFeed (1);

    const auto counter = processor.getMeterUpdateCounter();

    if (counter == lastCounter)
    {
        // The count saturates at six so it cannot overflow during a long pause; the sixth
        // unchanged tick switches to the rest level.
        staleTicks = juce::jmin (staleTicks + 1, staleTickLimit + 1);

        if (staleTicks > staleTickLimit)
            left = right = design.restLevel;
    }
    else
    {
        lastCounter = counter;
        staleTicks = 0;
    }

    displayL = nextDisplayLevel (displayL, left);
    displayR = nextDisplayLevel (displayR, right);

    const auto reverse = design.ledZeroOnTop;
    const auto changedL = updateLedLevels (displayL, design.thresholds, brightnessL, reverse);
    const auto changedR = updateLedLevels (displayR, design.thresholds, brightnessR, reverse);

    // Repaints only when some LED moved by more than updateLedLevels' visible threshold.
    if (changedL || changedR)
        repaint();
}

void LedBar::resized()
{
    updateLayout();
}

void LedBar::updateLayout()
{
    const auto avail = juce::jmax (0.0f, (float) getHeight() - 2.0f);
    // The column shrinks to fit inside a 1 px margin but is never enlarged: a 94 px bar gives
    // avail 92 and s ≈ 0.5.
    const auto s = juce::jmin (1.0f, avail / fullColumnHeight);
    const auto led = meterLedSize * s;
    const auto gap = meterLedGap * s;
    const auto x0 = (juce::jmax (0.0f, (float) getWidth() - 2.0f) - (2.0f * led + gap)) * 0.5f + 1.0f;
    const auto x1 = x0 + led + gap;
    const auto y0 = (avail - ((numMeterLeds - 1) * gap + numMeterLeds * led)) * 0.5f + 1.0f;
    const auto step = led + gap;

    for (int j = 0; j < numMeterLeds; ++j)
    {
        // Row 0 is the top row: with ledZeroOnTop LED 0 takes it, otherwise LED 0 takes the bottom
        // row.
        const auto row = design.ledZeroOnTop ? j : numMeterLeds - 1 - j;
        const auto y = y0 + (float) row * step;
        ledBounds[0][j] = { x0, y, led, led };
        ledBounds[1][j] = { x1, y, led, led };
    }

    layoutValid = true;
}

void LedBar::paint (juce::Graphics& g)
{
    // paint can run before the first resized(), so the layout is built on demand.
    if (! layoutValid)
        updateLayout();

    for (int j = 0; j < numMeterLeds; ++j)
    {
        drawLedCell (g, ledBounds[0][j], design.colours[j], brightnessL[j]);
        drawLedCell (g, ledBounds[1][j], design.colours[j], brightnessR[j]);
    }
}

} // namespace tarno::gui
