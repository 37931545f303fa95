/*
 * Makes LedBar show gain reduction: it supplies ten amber thresholds, reads each channel's
 * reduction from the processor and sets how the shown level moves on each tick.
 */
#include "gui/toolkit/GRLedBar.h"

#include "processor/TarnoAudioProcessor.h"

#include <cmath>

namespace tarno::gui
{
namespace
{
    const juce::Colour amber { 0xFFF5BF4D };

    LedBar::Design makeDesign()
    {
        return { { -0.5f, -1.0f, -2.0f, -3.0f, -5.0f, -7.0f, -10.0f, -12.0f, -15.0f, -20.0f },
                 { amber, amber, amber, amber, amber, amber, amber, amber, amber, amber },
                 0.0f,
                 true };
    }
}

GRLedBar::GRLedBar (TarnoAudioProcessor& processorToRead)
    : LedBar (processorToRead, makeDesign())
{
}

float GRLedBar::readFeed (int channel) const noexcept
{
    return processor.getGainReductionDb (channel);
}

float GRLedBar::nextDisplayLevel (float display, float value) const noexcept
{
    constexpr float deepestShownDb = -60.0f;
    constexpr float releasePerTickDb = 0.6f;   // 37.5 dB/s at 16 ms ticks

    // A non-finite reading shows as no reduction, and readings deeper than -60 dB show as -60.
    const auto target = std::isfinite (value) ? juce::jlimit (deepestShownDb, 0.0f, value) : 0.0f;

    // A deeper or equal reduction shows at once. A shallower one climbs 0.6 dB per tick, so going
    // from -10 towards -2 the display reads -9.4 after one tick.
    if (display >= target)
        return target;

    return juce::jmin (display + releasePerTickDb, target);
}

} // namespace tarno::gui
