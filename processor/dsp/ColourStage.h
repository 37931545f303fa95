#pragma once

#include "processor/dsp/CompressorEngine.h"

namespace tarno
{
/** The colour stage after the gain computer: vintage harmonics, Detail gain, saturator (a
    cascaded, harder one in ALL mode), the Drive path with its polynomial shaper and closing
    low-pass, the Drive peak at 1.5 kHz, the output transformer, the Depth shelf, the two voicing
    shelves, the make-up, output and compensation gains, and the DC blocker.

    Built once per chunk from the chunk's values. It works on a block of samples that the
    sample loop has gathered (CompressorEngine::SampleBlock): each step runs over the whole
    block before the next, which lets the processor overlap independent samples, while every
    filter still sees its samples in order, so the result equals a sample-by-sample pass.

    Frame is float for a mono chunk (channel 0) and SamplePair for a stereo one, whose two
    channels then go through every step together. Audio thread only.
*/
template <typename Frame>
struct ColourStageContext
{
    using SampleBlock = CompressorEngine::SampleBlock;
    static constexpr bool stereo = std::is_same_v<Frame, SamplePair>;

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

    /** Runs the stage over the block's first numSamples frames, from the compressed signal in
        block.signal to the DC blocker's output, which goes to the channels from sample start on. */
    void colourStage (SampleBlock& block, int numSamples, float* const* channels, int start) noexcept
    {
        vintageHarmonics (block, numSamples);
        saturate (block, numSamples);

        if (block.anyDrive)
            drivePath (block, numSamples);

        filtersAndGains (block, numSamples, channels, start);
    }

    const bool all;
    const float drive1, inv1, blend, drive2, inv2;
    const float curve;          // the drive-curve factor
    CompressorEngine& processor;
    const float makeup;         // the chunk's ALL make-up gain

private:
    /** Harmonics of the compressed signal through the 4.5 kHz low-pass, by the vintage fade. */
    void vintageHarmonics (SampleBlock& block, int numSamples) noexcept
    {
        if (! block.anyVintage)
            return;

        auto filter = processor.vintageHarmonicLpf;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto v = block.vintage[i];

            if (v > 0.000001f)
            {
                const auto s = loadFrame<Frame> (block.signal[i]);
                const auto q = padeTanh (1.1f * s);
                storeFrame (block.signal[i], s + v * filter.process (0.5f * q * q + 0.7f * q));
            }
        }

        processor.vintageHarmonicLpf = filter;
    }

    /** Detail gain and the saturator; the result goes to block.saturated. */
    void saturate (SampleBlock& block, int numSamples) noexcept
    {
        if (all)
            saturateFrames (block, numSamples, [this] (auto a)
            {
                const auto h1 = padeTanh (a * drive1) * inv1;
                const auto h2 = padeTanh (h1 * drive2) * inv2;
                const auto t = blend * h2 + (1.0f - blend) * h1;
                return 1.6f * padeTanh (t) + 0.6f * padeTanh (t * t * t);
            });
        else
            saturateFrames (block, numSamples, [] (auto a) { return padeTanh (1.04f * a) / 1.04f; });
    }

    /** block.saturated = curve (block.signal * block.detailGain), frame by frame; in stereo two
        frames at a time where SSE holds them in one register. */
    template <typename Curve>
    static void saturateFrames (SampleBlock& block, int numSamples, Curve&& curve) noexcept
    {
        int i = 0;

#if TARNO_SAMPLE_PAIR_SSE2
        if constexpr (stereo)
        {
            for (; i + 1 < numSamples; i += 2)
            {
                const auto a = SamplePair::loadTwoFrames (block.signal[i]) * SamplePair::loadTwoFrames (block.detailGain[i]);
                curve (a).storeTwoFrames (block.saturated[i]);
            }
        }
#endif

        for (; i < numSamples; ++i)
            storeFrame (block.saturated[i], curve (loadFrame<Frame> (block.signal[i]) * loadFrame<Frame> (block.detailGain[i])));
    }

    /** The Drive path for every sample whose Drive is above 0: a polynomial shaper driven by
        Drive, the closing low-pass, a blend back with the saturated signal and the Drive
        level compensation. */
    void drivePath (SampleBlock& block, int numSamples) noexcept
    {
        auto lowPass = processor.driveLowPass;
        int i = 0;

#if TARNO_SAMPLE_PAIR_SSE2
        // In stereo the shaper and the blend run two frames at a time; only the low-pass, which
        // has state, goes frame by frame.
        if constexpr (stereo)
        {
            for (; i + 1 < numSamples && block.drive[i] > 0.0f && block.drive[i + 1] > 0.0f; i += 2)
            {
                const auto h = SamplePair::perFrame (block.drive[i], block.drive[i + 1]);
                const auto g = SamplePair::loadTwoFrames (block.saturated[i]);
                const auto p = driveShape (g, SamplePair::perFrame (driveGain (block.drive[i]), driveGain (block.drive[i + 1])));
                const auto lpFirst = lowPass.process (p);
                const auto lp = SamplePair::twoFrames (lpFirst, lowPass.process (p.secondFrame()));
                const auto m = (1.0f - h) * g + h * lp;
                driveBlend (m, SamplePair::perFrame (block.driveComp[i], block.driveComp[i + 1])).storeTwoFrames (block.saturated[i]);
            }
        }
#endif

        for (; i < numSamples; ++i)
        {
            const auto h = block.drive[i];

            if (h > 0.0f)
            {
                const auto g = loadFrame<Frame> (block.saturated[i]);
                const auto lp = lowPass.process (driveShape (g, driveGain (h)));
                const auto m = (1.0f - h) * g + h * lp;
                storeFrame (block.saturated[i], driveBlend (m, block.driveComp[i]));
            }
        }

        processor.driveLowPass = lowPass;
    }

    /** The shaper's gain for a Drive value h: 1.75 at h = 0.5 and 8.5 at h = 1 with the full
        curve. */
    float driveGain (float h) const noexcept
    {
        return (h < 0.5f ? 0.5f * h : 1.5f * (h - 0.5f) + 0.25f) * 6.0f * curve + 1.0f;
    }

    /** The Drive path's polynomial shaper. */
    template <typename Value, typename Gain>
    static Value driveShape (Value g, Gain kd) noexcept
    {
        const auto l = kd * limit (-1.0f, 1.0f, g);
        const auto l2 = l * l;
        return padeTanh (l + 0.2f * l2 - 0.6f * l2 * l + 0.4f * l2 * l2 * l);
    }

    /** The Drive path's last step: a little more saturation and the level compensation. */
    template <typename Value, typename Gain>
    static Value driveBlend (Value m, Gain compensation) noexcept
    {
        return (0.85f * m + 0.15f * padeTanh (0.7f * m)) * compensation;
    }

    /** Drive peak, output transformer, Depth shelf, voicing shelves, the gains and the DC
        blocker; the result goes to the channels. Two loops, each with the states of its
        filters in registers: the Drive peak and output transformer in place in
        block.saturated, then the rest. */
    void filtersAndGains (SampleBlock& block, int numSamples, float* const* channels, int start) noexcept
    {
        auto peak = processor.drivePeak;
        auto trafo150 = processor.outTrafoPeak150;
        auto trafo750 = processor.outTrafoPeak750;
        auto trafoShelf = processor.outTrafoHighShelf;
        const auto peakRuns = ! peak.passesUnchanged();   // the Drive peak at Drive 0

        for (int i = 0; i < numSamples; ++i)
        {
            const auto saturated = loadFrame<Frame> (block.saturated[i]);
            auto x = peakRuns ? peak.process (saturated) : saturated + 0.0f;
            const auto outTrafo = block.outTrafo[i];

            if (outTrafo > 0.000001f)
            {
                const auto t = trafoShelf.process (trafo750.process (trafo150.process (x * loadFrame<Frame> (block.drift[3][i]))));
                x = outTrafo * t + (1.0f - outTrafo) * x;
            }

            storeFrame (block.saturated[i], x);
        }

        processor.drivePeak = peak;
        processor.outTrafoPeak150 = trafo150;
        processor.outTrafoPeak750 = trafo750;
        processor.outTrafoHighShelf = trafoShelf;

        auto depth = processor.depthShelf;
        auto lowShelf = processor.voicingLowShelf;
        auto highShelf = processor.voicingHighShelf;
        auto dcBlocker = processor.dcBlocker;

        for (int i = 0; i < numSamples; ++i)
        {
            auto x = highShelf.process (lowShelf.process (depth.process (loadFrame<Frame> (block.saturated[i]))));
            x = x * makeup * loadFrame<Frame> (block.drift[1][i]) * block.outGain[i] * block.vintageComp[i];
            x = dcBlocker.process (x);

            if constexpr (stereo)
            {
                channels[0][start + i] = x.left();
                channels[1][start + i] = x.right();
            }
            else
            {
                channels[0][start + i] = x;
            }
        }

        processor.depthShelf = depth;
        processor.voicingLowShelf = lowShelf;
        processor.voicingHighShelf = highShelf;
        processor.dcBlocker = dcBlocker;
    }
};

} // namespace tarno
