#pragma once

#include "gui/toolkit/LedBar.h"

namespace tarno::gui
{
/** The output peak meter: ten LEDs per channel, lit from the bottom up (thresholds -40, -30,
    -22, -18, -15, -12, -10, -7, -3 and -0.5 dBFS): six warm white, three orange, one red.

    Reads the processor's outputPeakDb feed. Rises are instant; falls are 1.3125 dB per 16 ms
    tick. A non-finite value or one below -100 dBFS reads as -100; values above +6 read as +6.
*/
class PeakLedBar final : public LedBar
{
public:
    /** Starts polling the processor's meter feed at once. Message thread. */
    explicit PeakLedBar (TarnoAudioProcessor& processorToRead);

private:
    float readFeed (int channel) const noexcept override;
    float nextDisplayLevel (float display, float value) const noexcept override;
};

} // namespace tarno::gui
