#include "DspTestRig.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

constexpr double rate = 48000.0;

float levelDb (float gain) { return 20.0f * std::log10 (gain); }

/** The vintage detector mixes 30 % of the gain-reduced signal into the level it reads, so its
    steady state is the fixed point of level -> gain -> detector level. */
float vintageSteadyReductionDb (float inputDb, float thresholdDb, float ratio)
{
    auto gain = 1.0f;
    for (int i = 0; i < 200; ++i)
    {
        const auto detected = juce::Decibels::decibelsToGain (inputDb) * (0.7f + 0.3f * gain);
        gain = juce::Decibels::decibelsToGain (hardKneeReductionDb (levelDb (detected), thresholdDb, ratio));
    }
    return levelDb (gain);
}

struct CurveCase
{
    const char* name;
    int channels;
    std::vector<ParamSetting> settings;
    float leftDb, rightDb;          // DC input levels
    float expectedLeft, expectedRight;
};

TEST (GainComputer, StaticCurveOnTheGainReductionMeters)
{
    const auto allDb = hardKneeReductionDb (-7.0f, -19.0f, 66.0f);   // about -11.8 dB
    const auto vintageDb = vintageSteadyReductionDb (-1.0f, -13.0f, 4.0f);

    const CurveCase cases[] = {
        { "modern 4:1 at -1 dBFS", 2, {}, -1.0f, -1.0f, -9.0f, -9.0f },
        { "modern 8:1 at -1 dBFS", 2, { { "RatioFloat", 8.0f } }, -1.0f, -1.0f, -10.5f, -10.5f },
        { "below the threshold", 2, {}, -20.0f, -20.0f, 0.0f, 0.0f },
        { "ALL at -7 dBFS", 2, { { "RatioFloat", 51.0f } }, -7.0f, -7.0f, allDb, allDb },
        { "ALL below its threshold", 2, { { "RatioFloat", 51.0f } }, -25.0f, -25.0f, 0.0f, 0.0f },
        { "vintage with feedback", 2, { { "MOD", 1.0f } }, -1.0f, -1.0f, vintageDb, vintageDb },
        { "linked: the quiet side follows", 2, {}, -1.0f, -30.0f, -9.0f, -9.0f },
        { "dual mono: each side its own", 2, { { "DualMono", 1.0f } }, -1.0f, -30.0f, -9.0f, 0.0f },
        { "dual mono ALL", 2, { { "DualMono", 1.0f }, { "RatioFloat", 51.0f } }, -30.0f, -7.0f, 0.0f, allDb },
        { "mono mirrors channel 0", 1, {}, -1.0f, 0.0f, -9.0f, -9.0f },
    };

    ASSERT_NEAR (allDb, -11.8f, 0.05f);
    ASSERT_LT (vintageDb, -7.0f);   // the feedback lowers the detected level a little
    ASSERT_GT (vintageDb, -9.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DspTestRig rig (rate, 480, c.channels, { { "TRAFO1", 0.0f } });
        for (const auto& [id, value] : c.settings)
            rig.set (id, value);
        rig.prepare();

        auto input = makeConstant (c.channels, 14400, juce::Decibels::decibelsToGain (c.leftDb));   // 0.3 s
        if (c.channels > 1)
            input.applyGain (1, 0, input.getNumSamples(), juce::Decibels::decibelsToGain (c.rightDb - c.leftDb));

        const auto output = rig.run (input);
        EXPECT_TRUE (allFinite (output));
        EXPECT_NEAR (rig.gainReductionDb (0), c.expectedLeft, 0.02f);
        EXPECT_NEAR (rig.gainReductionDb (1), c.expectedRight, 0.02f);

        if (c.channels == 1)
        {
            EXPECT_EQ (rig.gainReductionDb (1), rig.gainReductionDb (0));

            // By now the DC blocker has taken the constant input away (to below -100 dBFS), so
            // a block of a tone gives the output meters something to show.
            rig.run (makeSine (1, 480, rate, 1000.0, 0.5f));
            EXPECT_EQ (rig.outputPeakDb (1), rig.outputPeakDb (0));
            EXPECT_GT (rig.outputPeakDb (0), -100.0f);
        }
    }
}

TEST (GainComputer, AttackFollowsItsTimeConstant)
{
    struct Case { const char* name; float ratioSetting; float seconds; float thresholdDb; float ratio; };
    const Case cases[] = {
        { "modern, 10 ms", 4.0f, 0.010f, -13.0f, 4.0f },
        { "ALL, 0.6 of 10 ms", 51.0f, 0.006f, -19.0f, 66.0f },
    };

    constexpr int block = 48;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DspTestRig rig (rate, block, 2, { { "TRAFO1", 0.0f }, { "Attack", 10.0f }, { "RatioFloat", c.ratioSetting } });
        rig.prepare();

        const auto a = std::exp (-1.0 / (c.seconds * rate));
        rig.run (makeConstant (2, 40 * block, 1.0f), [&] (int index)
        {
            // The envelope rises monotonically, so a block's deepest reduction is at its end.
            const auto envelope = 1.0 - std::pow (a, block * (index + 1));
            const auto expected = hardKneeReductionDb (levelDb ((float) envelope), c.thresholdDb, c.ratio);
            EXPECT_NEAR (rig.gainReductionDb (0), expected, 0.02f) << "after block " << index;
        });
    }
}

TEST (GainComputer, ReleaseHasATwentyMillisecondFloor)
{
    struct Case { float releaseMs; float seconds; };
    constexpr int block = 32;

    for (const auto& c : { Case { 10.0f, 0.02f }, Case { 20.0f, 0.02f }, Case { 100.0f, 0.1f } })
    {
        SCOPED_TRACE (testing::Message() << "Release " << c.releaseMs << " ms");
        DspTestRig rig (rate, block, 2, { { "TRAFO1", 0.0f }, { "Attack", 0.02f }, { "Release", c.releaseMs } });
        rig.prepare();

        const auto settle = makeConstant (2, 150 * block, 1.0f);
        const auto silence = makeConstant (2, 40 * block, 0.0f);
        const auto r = std::exp (-1.0 / (c.seconds * rate));

        rig.run (concatenate (settle, silence), [&] (int index)
        {
            const auto k = index - 150;
            if (k < 0)
                return;

            // The envelope falls, so a block's deepest reduction is at its first sample.
            const auto envelope = std::pow (r, block * k + 1);
            const auto expected = hardKneeReductionDb (levelDb ((float) envelope), -13.0f, 4.0f);
            EXPECT_NEAR (rig.gainReductionDb (0), expected, 0.02f) << "silent block " << k;
        });
    }
}

TEST (GainComputer, ModernReleaseHoldsAtItsStart)
{
    struct Case { float releaseMs; float shape; int holdSamples; };
    const Case cases[] = {
        { 100.0f, 1.0f, 288 },  // 6 ms at full positive shape
        { 100.0f, 0.0f, 302 },  // 12 ms at full negative shape, times 0.525 from the developer speed of 50 %
        { 30.0f, 1.0f, 0 },     // no hold for releases of 40 ms or less
        { 100.0f, 0.5f, 0 },    // nor in the shape's centre
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "Release " << c.releaseMs << " ms, shape " << c.shape);
        DspTestRig rig (rate, 1, 2, { { "TRAFO1", 0.0f }, { "Attack", 0.02f }, { "Release", c.releaseMs },
                                      { "ReleaseShape", c.shape } });
        rig.prepare();

        // A slowly rising level keeps the envelopes in their attack phase up to the drop (at a
        // constant level every sample counts as release and the hold would be spent already).
        auto rise = makeConstant (2, 4800, 0.0f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < rise.getNumSamples(); ++i)
                rise.setSample (ch, i, 0.5f + 0.5f * (float) (i + 1) / (float) rise.getNumSamples());

        rig.run (rise);
        const auto settled = rig.gainReductionDb (0);
        ASSERT_NEAR (settled, -9.75f, 0.01f);

        int held = 0;
        bool holding = true;
        rig.run (makeConstant (2, 400, 0.0f), [&] (int)
        {
            holding = holding && juce::exactlyEqual (rig.gainReductionDb (0), settled);
            held += holding ? 1 : 0;
        });
        EXPECT_EQ (held, c.holdSamples);
    }
}

} // namespace
