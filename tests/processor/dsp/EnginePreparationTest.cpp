/*
 * Checks what CompressorEngine sets up in prepareToPlay and how the processor copes with unusual
 * host blocks, reading the engine's state through DspTestRig::inspect. The first tests build a
 * rig, apply plain parameter values, prepare it and compare the inspected table indices, filter
 * cutoffs, limiter and drift settings with fixed values. The later tests process audio and use the
 * meter update counter to count processed chunks. They check that long blocks are cut into
 * work-buffer-sized chunks matching split blocks exactly, and that empty, unprepared and
 * odd-channel blocks stay in bounds.
 */
#include "DspTestRig.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

// One expected state after prepare: the settings applied at a given rate, plus the drive and depth
// table indices, drive low-pass cutoff and sidechain cutoffs the engine must report.
struct PreparationCase
{
    double rate;
    std::vector<ParamSetting> settings;
    int driveTableIndex;
    float driveLowPassHz;
    int depthTableIndex;
    float scHpfHz;
    float scLpfHz;
};

TEST (EnginePreparation, TableIndicesAndCutoffs)
{
    // Drive 0.25 and 0.5 give 64 and 128 (from 63.75 and 127.5), matching the round-half-to-even
    // scaling onto 0..255 tested for coefficientTableIndex. The default depth lands on 128, and
    // the sidechain indices map as in hpfScIndexToHz and lpfScIndexToHz.
    const PreparationCase cases[] = {
        { 48000.0, {}, 0, 19000.0f, 128, 10.0f, 20000.0f },                                     // defaults
        { 48000.0, { { "Drive", 0.25f } }, 64, 15500.0f, 128, 10.0f, 20000.0f },
        { 48000.0, { { "Drive", 0.5f } }, 128, 12000.0f, 128, 10.0f, 20000.0f },
        { 48000.0, { { "Drive", 1.0f } }, 255, 12000.0f, 128, 10.0f, 20000.0f },
        { 48000.0, { { "Depth", -24.0f } }, 0, 19000.0f, 0, 10.0f, 20000.0f },
        { 48000.0, { { "Depth", 24.0f } }, 0, 19000.0f, 255, 10.0f, 20000.0f },
        { 48000.0, { { "HPF_SC", 61.0f }, { "LPF_SC", 5.0f } }, 0, 19000.0f, 128, 70.0f, 1500.0f },
        { 48000.0, { { "HPF_SC", 241.0f }, { "LPF_SC", 190.0f } }, 0, 19000.0f, 128, 250.0f, 20000.0f },
        // Below 44.1 kHz every design stays at or below 0.45 of the rate.
        { 32000.0, {}, 0, 0.45f * 32000.0f, 128, 10.0f, 0.45f * 32000.0f },
        { 22050.0, { { "Drive", 0.25f } }, 64, 0.45f * 22050.0f, 128, 10.0f, 0.45f * 22050.0f },
    };

    for (const auto& c : cases)
    {
        DspTestRig rig (c.rate, 512);
        for (const auto& [id, value] : c.settings)
            rig.set (id, value);
        rig.prepare();

        const auto s = rig.inspect();
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, case with " << c.settings.size() << " settings");
        EXPECT_EQ (s.driveTableIndex, c.driveTableIndex);
        EXPECT_EQ (s.driveLowPassHz, c.driveLowPassHz);
        EXPECT_EQ (s.depthTableIndex, c.depthTableIndex);
        EXPECT_EQ (s.lastScHpfHz, c.scHpfHz);
        EXPECT_EQ (s.lastScLpfHz, c.scLpfHz);
        // The work buffer length does not follow the 512-sample prepared block, and a fresh
        // prepare leaves the mode fade idle at full value.
        EXPECT_EQ (s.workBufferLength, 65536);
        EXPECT_EQ (s.modeFadeState, CompressorEngine::ModeFadeState::Idle);
        EXPECT_EQ (s.modeFadeValue, 1.0f);
    }
}

TEST (EnginePreparation, SidechainLowPassIsRemadeBelowNyquistAtTheFirstChunk)
{
    // An HPF_SC index of 1 maps to 10 Hz, and an LPF_SC index of 190 maps to 20000 Hz, which at
    // 44.1 kHz lies above 0.45 of the rate.
    DspTestRig rig (44100.0, 512, 2, { { "LPF_SC", 190.0f }, { "HPF_SC", 1.0f } });
    rig.prepare();
    EXPECT_EQ (rig.inspect().lastScLpfHz, 20000.0f);
    EXPECT_EQ (rig.inspect().lastScHpfHz, 10.0f);

    // Prepare alone keeps the 20000 Hz design. The first processed chunk must remake it at 0.45 of
    // the rate while leaving the high-pass alone.
    rig.run (makeNoise (2, 512, 0.1f));
    EXPECT_EQ (rig.inspect().lastScLpfHz, 0.45f * 44100.0f);   // 19845 Hz
    EXPECT_EQ (rig.inspect().lastScHpfHz, 10.0f);
}

TEST (EnginePreparation, LimiterModeSetsReleaseAndFade)
{
    struct Case { float mode; float seconds; float fade; };
    // Mode 0 has a 0.15 s release and no fade, mode 1 the same release with full fade, and mode 2
    // a 0.01 s release with full fade. The coefficient is exp(-1 / (seconds * rate)), so 0.15 s at
    // 48 kHz gives exp(-1 / 7200).
    for (const auto& c : { Case { 0.0f, 0.15f, 0.0f }, Case { 1.0f, 0.15f, 1.0f }, Case { 2.0f, 0.01f, 1.0f } })
    {
        DspTestRig rig (48000.0, 512, 2, { { "SafeLimiterMode", c.mode } });
        rig.prepare();
        const auto s = rig.inspect();
        EXPECT_EQ (s.limiterMode, (int) c.mode);
        EXPECT_FLOAT_EQ (s.limiterReleaseCoeff, std::exp (-1.0f / (c.seconds * 48000.0f))) << "mode " << c.mode;
        EXPECT_EQ (s.limiterFadeValue, c.fade) << "mode " << c.mode;
    }
}

TEST (EnginePreparation, DriftIsReseededWithIntervalsOfPointEightToTwoPointFourSeconds)
{
    DspTestRig rig (48000.0, 512);
    rig.prepare();
    const auto first = rig.inspect();
    // Preparing a second time must draw new drift intervals, so at least one of the two must
    // change between the calls.
    rig.prepare();
    const auto second = rig.inspect();

    for (const auto& s : { first, second })
        for (const auto interval : s.driftInterval)
        {
            // At 48 kHz the bounds of 38400 and 115200 samples are 0.8 and 2.4 s.
            EXPECT_GE (interval, 38400);
            EXPECT_LE (interval, 115200);
        }

    EXPECT_TRUE (first.driftInterval[0] != second.driftInterval[0] || first.driftInterval[1] != second.driftInterval[1]);
    // The smoothing factor halves a value every 4800 samples, which is 0.1 s at 48 kHz.
    EXPECT_FLOAT_EQ (first.driftSmoothing, std::pow (0.5f, 1.0f / 4800.0f));
}

TEST (EnginePreparation, LongBlocksAreCutIntoChunksOfTheWorkBufferLength)
{
    // At 192 kHz the random drift cannot move within 100000 samples, so runs compare exactly.
    const auto input = makeNoise (2, 100000, 0.5f);

    // One host block of 100000 samples with a prepared block size of 512 ...
    DspTestRig whole (192000.0, 100000);
    whole.processor.prepareToPlay (192000.0, 512);
    auto block = input;
    juce::MidiBuffer midi;
    // The expected rise of 2 in the meter counter counts the chunks the processor cut the block
    // into.
    const auto before = whole.processor.getMeterUpdateCounter();
    whole.processor.processBlock (block, midi);
    EXPECT_EQ (whole.processor.getMeterUpdateCounter() - before, 2);   // 65536 + 34464

    // ... gives exactly what two blocks of 65536 and 34464 samples give.
    DspTestRig split (192000.0, 65536);
    split.processor.prepareToPlay (192000.0, 512);
    const auto expected = split.run (input);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (block.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (EnginePreparation, EmptyBlocksAndUnpreparedProcessorsLeaveEverythingAlone)
{
    juce::MidiBuffer midi;

    // Before prepareToPlay the audio passes untouched.
    DspTestRig unprepared (48000.0, 256);
    const auto input = makeNoise (2, 256, 0.9f);
    auto block = input;
    // Only channel 0 is compared, and the meter counter must stay at 0.
    unprepared.processor.processBlock (block, midi);
    EXPECT_EQ (unprepared.processor.getMeterUpdateCounter(), 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (block.getSample (0, i), input.getSample (0, i));

    // Zero samples or zero channels return at once.
    DspTestRig rig (48000.0, 256);
    rig.prepare();
    rig.run (makeNoise (2, 256, 0.5f));
    const auto counter = rig.processor.getMeterUpdateCounter();
    const auto peak = rig.outputPeakDb (0);

    // Buffers with no samples or no channels must leave the meter counter and the output peak as
    // the earlier run left them.
    juce::AudioBuffer<float> noSamples (2, 0);
    rig.processor.processBlock (noSamples, midi);
    juce::AudioBuffer<float> noChannels (0, 256);
    rig.processor.processBlock (noChannels, midi);

    EXPECT_EQ (rig.processor.getMeterUpdateCounter(), counter);
    EXPECT_EQ (rig.outputPeakDb (0), peak);
}

TEST (EnginePreparation, ChannelCountsOtherThanThePreparedOnesStayInBounds)
{
    juce::MidiBuffer midi;

    // Prepared mono, given stereo: channel 0 is processed, channel 1 passes untouched.
    DspTestRig mono (48000.0, 512, 1);
    mono.prepare();
    const auto stereoInput = makeNoise (2, 512, 0.5f);
    auto stereoBlock = stereoInput;
    mono.processor.processBlock (stereoBlock, midi);
    EXPECT_TRUE (allFinite (stereoBlock));
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (stereoBlock.getSample (1, i), stereoInput.getSample (1, i));

    // Prepared stereo, given mono, then stereo again, then three channels.
    DspTestRig stereo (48000.0, 512);
    stereo.prepare();
    // The counts 1, 2, 3, 1 move from fewer channels than prepared to more and back again. Each
    // block uses its channel count as its noise seed.
    for (const auto channels : { 1, 2, 3, 1 })
    {
        auto block = makeNoise (channels, 512, 0.5f, channels);
        // The third channel's sample 100 is kept before processing so the test can check it is
        // untouched afterwards.
        const auto third = channels > 2 ? block.getSample (2, 100) : 0.0f;
        stereo.processor.processBlock (block, midi);
        EXPECT_TRUE (allFinite (block)) << channels << " channels";
        if (channels > 2)
        {
            EXPECT_EQ (block.getSample (2, 100), third);
        }
    }
}

} // namespace
