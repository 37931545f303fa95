/*
 * Sets up the shared LED bar as the output peak meter: a fixed ten-step design, levels polled per
 * channel from the processor, and a display level that jumps up at once but sinks at a limited
 * rate.
 */
#include "gui/toolkit/PeakLedBar.h"

#include "processor/TarnoAudioProcessor.h"

#include <cmath>

namespace tarno::gui
{
namespace
{
    constexpr float silenceDb = -100.0f;

    LedBar::Design makeDesign()
    {
        const juce::Colour white { 0xFFF1EEE7 };
        const juce::Colour orange { 0xFFEC6020 };
        const juce::Colour red { 0xFFBE1E2D };

        return { { -40.0f, -30.0f, -22.0f, -18.0f, -15.0f, -12.0f, -10.0f, -7.0f, -3.0f, -0.5f },
                 { white, white, white, white, white, white, orange, orange, orange, red },
                 silenceDb,
                 false };
    }
}

PeakLedBar::PeakLedBar (TarnoAudioProcessor& processorToRead)
    : LedBar (processorToRead, makeDesign())
{
}

float PeakLedBar::readFeed (int channel) const noexcept
{
    return processor.getOutputPeakDb (channel);
}

float PeakLedBar::nextDisplayLevel (float display, float value) const noexcept
{
    constexpr float highestShownDb = 6.0f;
    constexpr float fallPerTickDb = 1.3125f;

    const auto target = (! std::isfinite (value) || value < silenceDb) ? silenceDb
                                                                       : juce::jmin (value, highestShownDb);
    // Example: a display of -10 with a new value of -20 gives -11.3125 this tick and keeps falling
    // on later ticks, while a new value of -3 replaces the display outright.
    if (target >= display)
        return target;

    return juce::jmax (display - fallPerTickDb, target);
}

} // namespace tarno::gui
