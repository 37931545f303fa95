#pragma once

#include "processor/CompressorEngine.h"

namespace tarno
{
/** The colour stage after the gain computer: vintage harmonics, Detail gain, saturator (a
    cascaded, harder one in ALL mode), the Drive path with its polynomial shaper and closing
    low-pass, the Drive peak at 1.5 kHz, the output transformer, the Depth shelf, the two voicing
    shelves and the make-up, output and compensation gains.

    Built once per chunk from the chunk's values. It works on a short run of samples that the
    sample loop has gathered (CompressorEngine::ColourBlock): each step runs over the whole run
    before the next, which lets the processor overlap independent samples, while every filter
    still sees its samples in order, so the result equals a sample-by-sample pass. Audio thread
    only.
*/
struct ColourStageContext
{
    using ColourBlock = CompressorEngine::ColourBlock;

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

    /** Runs the stage over the block's first numSamples samples of channels 0 .. numChannels - 1,
        replacing the compressed signal in block.signal with the stage's output. */
    void colourStage (ColourBlock& block, int numSamples, int numChannels) noexcept
    {
        vintageHarmonics (block, numSamples, numChannels);
        saturate (block, numSamples, numChannels);

        if (block.anyDrive)
            drivePath (block, numSamples, numChannels);

        filtersAndGains (block, numSamples, numChannels);
    }

    const bool all;
    const float drive1, inv1, blend, drive2, inv2;
    const float curve;          // the drive-curve factor
    CompressorEngine& processor;
    const float makeup;         // the chunk's ALL make-up gain

private:
    /** Harmonics of the compressed signal through the 4.5 kHz low-pass, by the vintage fade. */
    void vintageHarmonics (ColourBlock& block, int numSamples, int numChannels) noexcept
    {
        if (! block.anyVintage)
            return;

        for (int c = 0; c < numChannels; ++c)
        {
            auto& filter = processor.vintageHarmonicLpf[(size_t) c];
            auto* s = block.signal[c];

            for (int i = 0; i < numSamples; ++i)
            {
                const auto v = block.vintage[i];

                if (v > 0.000001f)
                {
                    const auto q = padeTanh (1.1f * s[i]);
                    s[i] = s[i] + v * filter.processSample (0.5f * q * q + 0.7f * q);
                }
            }
        }
    }

    /** Detail gain and the saturator; the result goes to block.saturated. */
    void saturate (ColourBlock& block, int numSamples, int numChannels) noexcept
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const auto* s = block.signal[c];
            const auto* detailGain = block.detailGain[c];
            auto* out = block.saturated[c];

            if (all)
            {
                for (int i = 0; i < numSamples; ++i)
                {
                    const auto a = s[i] * detailGain[i];
                    const auto h1 = padeTanh (a * drive1) * inv1;
                    const auto h2 = padeTanh (h1 * drive2) * inv2;
                    const auto t = blend * h2 + (1.0f - blend) * h1;
                    out[i] = 1.6f * padeTanh (t) + 0.6f * padeTanh (t * t * t);
                }
            }
            else
            {
                for (int i = 0; i < numSamples; ++i)
                    out[i] = padeTanh (1.04f * (s[i] * detailGain[i])) / 1.04f;
            }
        }
    }

    /** The Drive path for every sample whose Drive is above 0: a polynomial shaper driven by
        Drive, the closing low-pass, a blend back with the saturated signal and the Drive
        level compensation. */
    void drivePath (ColourBlock& block, int numSamples, int numChannels) noexcept
    {
        for (int c = 0; c < numChannels; ++c)
        {
            auto& lowPass = processor.driveLowPass[(size_t) c];
            auto* g = block.saturated[c];

            for (int i = 0; i < numSamples; ++i)
            {
                const auto h = block.drive[i];

                if (h > 0.0f)
                {
                    // 1.75 at h = 0.5 and 8.5 at h = 1 with the full curve
                    const auto kd = (h < 0.5f ? 0.5f * h : 1.5f * (h - 0.5f) + 0.25f) * 6.0f * curve + 1.0f;
                    const auto l = kd * juce::jlimit (-1.0f, 1.0f, g[i]);
                    const auto l2 = l * l;
                    const auto p = padeTanh (l + 0.2f * l2 - 0.6f * l2 * l + 0.4f * l2 * l2 * l);
                    const auto lp = lowPass.processSample (0, p);
                    const auto m = (1.0f - h) * g[i] + h * lp;
                    g[i] = (0.85f * m + 0.15f * padeTanh (0.7f * m)) * block.driveComp[i];
                }
            }
        }
    }

    /** Drive peak, output transformer, Depth shelf, voicing shelves and the gains; the result
        goes back to block.signal. */
    void filtersAndGains (ColourBlock& block, int numSamples, int numChannels) noexcept
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const auto ch = (size_t) c;
            auto& peak = processor.drivePeak[ch];
            auto& trafo150 = processor.outTrafoPeak150[ch];
            auto& trafo750 = processor.outTrafoPeak750[ch];
            auto& trafoShelf = processor.outTrafoHighShelf[ch];
            auto& depth = processor.depthShelf[ch];
            auto& lowShelf = processor.voicingLowShelf[ch];
            auto& highShelf = processor.voicingHighShelf[ch];
            const auto* g = block.saturated[c];
            const auto* drift1 = block.drift1[c];
            const auto* drift3 = block.drift3[c];
            auto* out = block.signal[c];

            for (int i = 0; i < numSamples; ++i)
            {
                auto x = peak.processSample (g[i]);
                const auto outTrafo = block.outTrafo[i];

                if (outTrafo > 0.000001f)
                {
                    const auto t = trafoShelf.processSample (trafo750.processSample (trafo150.processSample (x * drift3[i])));
                    x = outTrafo * t + (1.0f - outTrafo) * x;
                }

                x = highShelf.processSample (lowShelf.processSample (depth.processSample (x)));
                out[i] = x * makeup * drift1[i] * block.outGain[i] * block.vintageComp[i];
            }
        }
    }
};

} // namespace tarno
