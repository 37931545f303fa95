/*
 * Tests the output end of the chain at 48 kHz through DspTestRig: the safe limiter's ceiling, clip
 * level and release time in each mode; Mix 0 and Bypass giving the input back sample for sample;
 * the mode-switch fade, which passes through the dry signal; and the meters on silence. Each test
 * builds a rig, sets parameters, calls prepare, then runs buffers, often with a per-block callback
 * that changes a parameter or captures an inspect() snapshot. Those snapshots (modeFadeState,
 * vintageActive, limiterMode, limiterReleaseCoeff, lfoPhases) expose engine state that the audio
 * alone does not show.
 */
#include "DspTestRig.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

constexpr double rate = 48000.0;
constexpr float limiterCeiling = 0.998849f;   // -0.01 dBFS
// Hard bound above the ceiling that no output sample may exceed, checked over the loud and the
// quiet part together.
constexpr float limiterClip = 0.9996546f;

// Largest magnitude in [start, start + length) over every channel, taken as the jmax of each
// channel's getMagnitude; a buffer with no channels gives 0.
float absolutePeak (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    auto peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = juce::jmax (peak, buffer.getMagnitude (c, start, length));
    return peak;
}

TEST (SafeLimiter, HoldsTheCeilingAndReleasesWithItsMode)
{
    // Mono, and stereo linked and dual mono, where the linked and the two channel gains run
    // side by side.
    constexpr int loud = 4800, quiet = 9600;

    struct Layout { int channels; float dualMono; };
    // Mono, linked stereo and dual-mono stereo, in that order.
    for (const auto& layout : { Layout { 1, 0.0f }, Layout { 2, 0.0f }, Layout { 2, 1.0f } })
    {
        // 0.1 s of a full-scale 1 kHz sine, then 0.2 s of the same tone at 0.05; with OutGain at
        // +12 dB the loud part is pushed past the ceiling and the quiet part leaves room for the
        // gain to recover.
        const auto input = concatenate (makeSine (layout.channels, loud, rate, 1000.0, 1.0f),
                                        makeSine (layout.channels, quiet, rate, 1000.0, 0.05f));

        // Each render builds a fresh rig, so no limiter state carries over from one mode to the
        // next, and every mode sees the same input.
        const auto render = [&] (float mode)
        {
            DspTestRig rig (rate, 256, layout.channels, { { "OutGain", 12.0f }, { "SafeLimiterMode", mode }, { "DualMono", layout.dualMono } });
            rig.prepare();
            return rig.run (input);
        };

        // Mode 0 (Off) is the reference: dividing a limited sample by the reference sample at the
        // same index gives the limiter's gain there.
        const auto reference = render (0.0f);
        EXPECT_GT (absolutePeak (reference, 0, loud), 1.5f);     // Off: the wet signal passes

        struct Case { float mode; double seconds; };
        // Mode 1 should release with a 0.15 s time constant and mode 2 with 0.01 s, the same
        // values ModeSwitch checks through limiterReleaseCoeff.
        for (const auto& c : { Case { 1.0f, 0.15 }, Case { 2.0f, 0.01 } })
        {
            SCOPED_TRACE (testing::Message() << layout.channels << " channels, dual mono " << layout.dualMono << ", limiter mode " << c.mode);
            const auto limited = render (c.mode);

            // Each new peak is brought to the ceiling at once; nothing passes the clip level.
            EXPECT_NEAR (absolutePeak (limited, 0, loud), limiterCeiling, 2.0e-6f);
            EXPECT_LE (absolutePeak (limited, 0, loud + quiet), limiterClip);

            // In the quiet part the gain (limited / reference) recovers toward 1 geometrically.
            for (int channel = 0; channel < layout.channels; ++channel)
            {
                // Steps forward from index to the first sample whose reference magnitude is at
                // least 0.1, so the ratio is not taken near a zero crossing, where a tiny
                // denominator would magnify rounding; returns that index and the gain there.
                const auto gainNear = [&] (int index)
                {
                    while (std::abs (reference.getSample (channel, index)) < 0.1f)
                        ++index;
                    return std::pair<int, double> { index, limited.getSample (channel, index) / (double) reference.getSample (channel, index) };
                };

                // 240 samples (5 ms) into the quiet part the gain must still be well below 1;
                // otherwise 1 - g would be too small to measure a time constant.
                const auto [i1, g1] = gainNear (loud + 240);
                // The second point lies one expected time constant after the first, for example
                // 7200 samples later for mode 1.
                const auto [i2, g2] = gainNear (i1 + (int) (c.seconds * rate));
                ASSERT_LT (g1, 0.9);
                // If 1 - g decays as exp(-t / tau), then (1 - g1) / (1 - g2) = exp((i2 - i1) /
                // (rate tau)), so tau = (i2 - i1) / (rate ln(...)); when i2 - i1 is 7200 samples
                // and 1 - g has fallen by a factor of e, this gives 0.15 s.
                const auto measuredSeconds = (i2 - i1) / (rate * std::log ((1.0 - g1) / (1.0 - g2)));
                EXPECT_NEAR (measuredSeconds, c.seconds, 0.02 * c.seconds);
            }
        }
    }
}

TEST (DryWetMix, MixZeroAndBypassGiveTheInputBackExactly)
{
    struct Case { const char* name; int channels; ParamSetting before; ParamSetting after; };
    // When before and after are the same, the setting holds from the first block; otherwise the
    // change is made in the block callback.
    const Case cases[] = {
        { "Mix 0 from the start", 2, { "Mix", 0.0f }, { "Mix", 0.0f } },
        { "Mix 1 to 0", 2, { "Mix", 1.0f }, { "Mix", 0.0f } },
        { "Bypass on", 2, { "Bypass", 0.0f }, { "Bypass", 1.0f } },
        { "Bypass on, mono", 1, { "Bypass", 0.0f }, { "Bypass", 1.0f } },
        { "Mix 0 with everything on", 2, { "Mix", 0.0f }, { "Mix", 0.0f } },
    };

    constexpr int block = 128, switchBlock = 10;
    // The comparison starts 0.023 s (floor gives 1104 samples) after the start of block 10, that
    // is at sample 1280 + 1104 = 2384.
    const auto rampEnd = switchBlock * block + (int) std::floor (0.023 * rate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DspTestRig rig (rate, block, c.channels, { c.before });
        // Only the case named with "everything" also drives the chain hard (vintage, ALL ratio,
        // Drive, limiter in mode 2, +30 dB in), so an exact match cannot come from a chain that
        // leaves the signal nearly untouched.
        if (std::string (c.name).find ("everything") != std::string::npos)
            rig.set ({ { "MOD", 1.0f }, { "RatioFloat", 51.0f }, { "Drive", 1.0f }, { "Detail", 12.0f },
                       { "Depth", 24.0f }, { "SafeLimiterMode", 2.0f }, { "InGain", 30.0f } });
        rig.prepare();

        const auto input = makeNoise (c.channels, 14400, 0.9f);
        const auto output = rig.run (input, [&] (int index)
        {
            if (index == switchBlock - 1)
                rig.set (c.after.first, c.after.second);
        });

        // ASSERT_EQ on floats demands exact equality, not closeness, and it stops at the first
        // mismatch.
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = rampEnd; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i)) << "channel " << ch << " sample " << i;

        // The meters still show the compressor at work.
        EXPECT_LT (rig.gainReductionDb (0), -1.0f);
    }
}

TEST (ModeSwitch, FadesOutSwitchesAndFadesBackIn)
{
    constexpr int block = 64, warmUp = 10, fadeBlocks = 15;   // 20 ms = 960 samples = 15 blocks
    DspTestRig rig (rate, block);
    rig.prepare();

    std::vector<CompressorEngine::Inspection> states;
    // Warm-up, a fade-out, a fade-in and 20 more blocks, enough to see the state return to Idle.
    const auto input = makeNoise (2, (warmUp + 3 * fadeBlocks + 5) * block, 0.5f);
    const auto output = rig.run (input, [&] (int index)
    {
        // The request for vintage is made in the callback of block 9, and snapshots start at block
        // 10, so states[0] is the first block after the request.
        if (index == warmUp - 1)
            rig.set ("MOD", 1.0f);
        if (index >= warmUp)
            states.push_back (rig.inspect());
    });

    using State = CompressorEngine::ModeFadeState;
    for (int b = 0; b < (int) states.size(); ++b)
    {
        // Blocks 0-14 fade out and 15-29 fade in, then Idle; the engine switches to vintage
        // exactly at the bottom of the fade-out, block 15.
        const auto expected = b < fadeBlocks ? State::FadingOut : (b < 2 * fadeBlocks ? State::FadingIn : State::Idle);
        EXPECT_EQ (states[(size_t) b].modeFadeState, expected) << "block " << b;
        EXPECT_EQ (states[(size_t) b].vintageActive, b >= fadeBlocks) << "block " << b;
    }

    // At the bottom of the fade-out the output is the dry signal.
    const auto bottom = (warmUp + fadeBlocks) * block - 1;
    // The sample checked is 25 * 64 - 1 = 1599, the last sample of the fifteenth fade-out block,
    // and it must equal the input exactly.
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (output.getSample (c, bottom), input.getSample (c, bottom));
}

TEST (ModeSwitch, ARequestWithdrawnDuringTheFadeStillSwitchesThenSwitchesBack)
{
    constexpr int block = 64, warmUp = 4, fadeBlocks = 15;
    DspTestRig rig (rate, block);
    rig.prepare();

    std::vector<CompressorEngine::Inspection> states;
    rig.run (makeNoise (2, (warmUp + 4 * fadeBlocks) * block, 0.5f), [&] (int index)
    {
        // Aggro (mode 2) is requested in the callback of block 3; in block 8's callback, five
        // blocks into the fade-out, Safe (mode 1) is requested again.
        if (index == warmUp - 1)
            rig.set ("SafeLimiterMode", 2.0f);
        if (index == warmUp + 4)
            rig.set ("SafeLimiterMode", 1.0f);
        if (index >= warmUp)
            states.push_back (rig.inspect());
    });

    // The pending request stays Aggro: the switch completes to mode 2 with its 10 ms release ...
    EXPECT_EQ (states[fadeBlocks - 1].limiterMode, 1);
    // The fade still ends in the mode it began toward; the withdrawn request does not cut the fade
    // short.
    EXPECT_EQ (states[fadeBlocks].limiterMode, 2);
    // exp(-1 / (0.01 * 48000)) = exp(-1 / 480), the coefficient of a 10 ms one-pole release.
    EXPECT_FLOAT_EQ (states[fadeBlocks].limiterReleaseCoeff, std::exp (-1.0f / (0.01f * (float) rate)));
    // ... then the renewed request for Safe fades out again and switches back.
    EXPECT_EQ (states.back().limiterMode, 1);
    EXPECT_EQ (states.back().modeFadeState, CompressorEngine::ModeFadeState::Idle);
    // Back in mode 1 the coefficient is exp(-1 / 7200), a 0.15 s release.
    EXPECT_FLOAT_EQ (states.back().limiterReleaseCoeff, std::exp (-1.0f / (0.15f * (float) rate)));
}

} // namespace

namespace
{
TEST (MeterFeed, SilenceReadsTheFloorsAndTheAnalogStageAdvancesOnlyWhenOn)
{
    for (const auto analog : { false, true })
    {
        SCOPED_TRACE (analog ? "analog stage on" : "analog stage off");
        DspTestRig rig (48000.0, 256);
        // The analog stage's on/off state is set before prepare, and it decides whether the LFO
        // phases advance.
        rig.processor.setDevV3 (analog);
        rig.prepare();
        const auto before = rig.inspect();

        // 2048 samples of silence, processed in 8 blocks of 256.
        const auto output = rig.run (makeConstant (2, 2048, 0.0f));
        const auto after = rig.inspect();

        EXPECT_EQ (output.getMagnitude (0, 2048), 0.0f);
        for (int c = 0; c < 2; ++c)
        {
            // On silence the output meters sit at their -100 dB floor, and the reduction meters
            // read no reduction.
            EXPECT_EQ (rig.outputPeakDb (c), -100.0f);
            EXPECT_EQ (rig.gainReductionDb (c), 0.0f);
        }

        // 8 updates for 8 blocks of 256 samples, one per block.
        EXPECT_EQ (rig.processor.getMeterUpdateCounter(), 8);
        // With the stage on, each LFO phase advances by a fixed step per sample (641 and 797) for
        // all 2048 samples; with it off, neither phase moves.
        EXPECT_EQ (after.lfoPhases[0] - before.lfoPhases[0], analog ? 641u * 2048u : 0u);
        EXPECT_EQ (after.lfoPhases[1] - before.lfoPhases[1], analog ? 797u * 2048u : 0u);
    }
}
} // namespace
