#pragma once

#include "gui/toolkit/LedBar.h"

namespace tarno::gui
{
/** The gain-reduction meter: ten amber LEDs per channel, lit from the top down as the
    compressor reduces more (thresholds -0.5, -1, -2, -3, -5, -7, -10, -12, -15 and -20 dB).

    Reads the processor's gainReductionDb feed (0 = no reduction, more negative = more).
    Attack is instant; release is 0.6 dB per 16 ms tick. A non-finite value reads as 0 dB and
    values are limited to -60..0 dB.
*/
class GRLedBar final : public LedBar
{
public:
    /** Starts polling the processor's meter feed at once. Message thread. */
    explicit GRLedBar (TarnoAudioProcessor& processorToRead);

private:
    float readFeed (int channel) const noexcept override;
    float nextDisplayLevel (float display, float value) const noexcept override;
};

} // namespace tarno::gui
