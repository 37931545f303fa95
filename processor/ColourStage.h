#pragma once

#include "processor/CompressorEngine.h"

namespace tarno
{
/** The colour stage after the gain computer: Detail gain, saturator (a cascaded, harder one in
    ALL mode), the Drive path with its polynomial shaper and closing low-pass, the Drive peak at
    1.5 kHz, the output transformer, the Depth shelf, the two voicing shelves and the make-up
    and output gains.

    Built once per chunk from the chunk's values; `drive` must be set to the current sample's
    Drive value before colourStage() runs. Audio thread only.
*/
struct ColourStageContext
{
    /** Fills the chunk-wide values; k is the ALL input factor (1 outside ALL mode). */
    ColourStageContext (CompressorEngine& engine, bool allMode, float k, float driveCurve, float allMakeup) noexcept
        : all (allMode),
          drive1 (juce::jmax (0.01f, 1.2f * k)),
          inv1 (1.0f / drive1),
          blend (juce::jlimit (0.25f, 0.85f, 0.85f * k)),
          drive2 (juce::jmax (0.01f, 1.4f * k)),
          inv2 (1.0f / drive2),
          curve (driveCurve),
          processor (engine),
          makeup (allMakeup)
    {
    }

    /** One sample of one channel (0 or 1) through the stage.

        @param x           the compressed sample
        @param channel     0 (left or mono) or 1 (right)
        @param detailGain  the channel's linear Detail gain
        @param outGain     the output gain (linear)
        @param outTrafo    the output transformer's fade, 0..1
        @param driveComp   the Drive level compensation (linear)
    */
    inline float colourStage (float x, int channel, float detailGain, float outGain, float outTrafo,
                              float driveComp) noexcept
    {
        const auto c = (size_t) channel;
        const auto a = x * detailGain;
        float g;

        if (all)
        {
            const auto h1 = padeTanh (a * drive1) * inv1;
            const auto h2 = padeTanh (h1 * drive2) * inv2;
            const auto t = blend * h2 + (1.0f - blend) * h1;
            g = 1.6f * padeTanh (t) + 0.6f * padeTanh (t * t * t);
        }
        else
        {
            g = padeTanh (1.04f * a) / 1.04f;
        }

        if (drive > 0.0f)
        {
            const auto h = drive;
            // 1.75 at h = 0.5 and 8.5 at h = 1 with the full curve
            const auto kd = (h < 0.5f ? 0.5f * h : 1.5f * (h - 0.5f) + 0.25f) * 6.0f * curve + 1.0f;
            const auto l = kd * juce::jlimit (-1.0f, 1.0f, g);
            const auto l2 = l * l;
            const auto p = padeTanh (l + 0.2f * l2 - 0.6f * l2 * l + 0.4f * l2 * l2 * l);
            const auto lp = processor.driveLowPass[c].processSample (0, p);
            const auto m = (1.0f - h) * g + h * lp;
            g = (0.85f * m + 0.15f * padeTanh (0.7f * m)) * driveComp;
        }

        g = processor.drivePeak[c].processSample (g);

        if (outTrafo > 0.000001f)
        {
            const auto t = processor.outTrafoHighShelf[c].processSample (
                               processor.outTrafoPeak750[c].processSample (
                                   processor.outTrafoPeak150[c].processSample (g * processor.driftGains[3][c])));
            g = outTrafo * t + (1.0f - outTrafo) * g;
        }

        g = processor.voicingHighShelf[c].processSample (
                processor.voicingLowShelf[c].processSample (
                    processor.depthShelf[c].processSample (g)));

        return g * makeup * processor.driftGains[1][c] * outGain;
    }

    const bool all;
    const float drive1, inv1, blend, drive2, inv2;
    float drive = 0.0f;   // the current sample's Drive value
    const float curve;
    CompressorEngine& processor;
    const float makeup;
};

} // namespace tarno
