/*
 * Runs the whole engine over a harsh signal at every host rate with blocks of 17, 512 and 4096
 * samples, and with single-sample blocks at 22.05 kHz, under four groups of settings, in stereo
 * and mono. Every run must give finite output, finite output peak meters and gain reduction meters
 * within [-80, 0] dB. apply sets a group before prepare; randomAutomation instead moves parameters
 * between blocks from the run callback.
 */
#include "DspTestRig.h"
#include "DspTestCases.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

enum class Settings { defaults, extremeHot, extremeCold, randomAutomation };

// Must be called before rig.prepare(), so that prepare sees the settings.
void apply (DspTestRig& rig, Settings settings)
{
    switch (settings)
    {
        case Settings::defaults:
            break;

        // Every control at its most demanding: highest gains, fastest times, the ALL ratio,
        // vintage, dual mono and the limiter Off, plus the analog stage and all three developer
        // percentages at 100.
        case Settings::extremeHot:
            rig.set ({ { "InGain", 60.0f }, { "OutGain", 30.0f }, { "Attack", 0.02f }, { "Release", 10.0f },
                       { "RatioFloat", 51.0f }, { "Drive", 1.0f }, { "Detail", 12.0f }, { "Depth", 24.0f },
                       { "MOD", 1.0f }, { "DualMono", 1.0f }, { "HPF_SC", 241.0f }, { "LPF_SC", 0.0f },
                       { "ReleaseShape", 0.0f }, { "SafeLimiterMode", 0.0f } });
            rig.processor.setDevV3 (true);
            rig.processor.setDevPercentages (100.0f, 100.0f, 100.0f);
            break;

        // The opposite corner: low gains, slowest times, negative Depth, the aggro limiter, half
        // Mix, both transformers off and developer percentages at 0.
        case Settings::extremeCold:
            rig.set ({ { "InGain", -10.0f }, { "OutGain", -30.0f }, { "Attack", 10.0f }, { "Release", 250.0f },
                       { "RatioFloat", 3.0f }, { "Drive", 0.5f }, { "Depth", -24.0f }, { "ReleaseShape", 1.0f },
                       { "SafeLimiterMode", 2.0f }, { "Mix", 0.5f }, { "TRAFO1", 0.0f }, { "TRAFO2", 0.0f } });
            rig.processor.setDevPercentages (0.0f, 0.0f, 0.0f);
            break;

        // Only the analog stage is set here; the parameters are moved during the run.
        case Settings::randomAutomation:
            rig.processor.setDevV3 (true);
            break;
    }
}

/** Loud noise, a loud low sine, silence, single-sample impulses and a full-scale DC step. */
juce::AudioBuffer<float> stressSignal (int channels, double rate)
{
    // Each of the four parts lasts 0.06 s, for example 2880 samples at 48 kHz, so the signal lasts
    // 0.24 s at any rate.
    const auto part = (int) (0.06 * rate);
    // Noise at amplitude 10 and a 30 Hz sine at 8, both far beyond full scale.
    auto signal = concatenate (makeNoise (channels, part, 10.0f), makeSine (channels, part, rate, 30.0, 8.0f));
    auto impulses = makeConstant (channels, part, 0.0f);
    // Impulses every 97 samples over the second half of the part, +20 on channel 0 and -20 on the
    // others, so channels swing in opposite directions.
    for (int i = part / 2; i < part; i += 97)
        for (int c = 0; c < channels; ++c)
            impulses.setSample (c, i, c == 0 ? 20.0f : -20.0f);
    signal = concatenate (signal, impulses);
    // A constant 1.0 follows, a full-scale DC step out of the silence between impulses.
    return concatenate (signal, makeConstant (channels, part, 1.0f));
}

class EngineStress : public testing::TestWithParam<std::tuple<double, int>> {};

TEST_P (EngineStress, OutputAndMetersStayFinite)
{
    const auto [rate, block] = GetParam();

    for (const auto settings : { Settings::defaults, Settings::extremeHot, Settings::extremeCold, Settings::randomAutomation })
    {
        for (const auto channels : { 2, 1 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, block " << block << ", settings " << (int) settings
                                             << ", " << channels << " channels");
            DspTestRig rig (rate, block, channels);
            apply (rig, settings);
            rig.prepare();

            // A fixed seed makes each run automate the same way, so a failure can be repeated.
            juce::Random random (42);
            const auto output = rig.run (stressSignal (channels, rate), [&] (int)
            {
                if (settings != Settings::randomAutomation)
                    return;

                // Each parameter has a one-in-four chance per block of jumping to a random
                // normalised value in [0, 1).
                for (auto* parameter : rig.processor.getParameters())
                    if (random.nextInt (4) == 0)
                        parameter->setValueNotifyingHost (random.nextFloat());
            });

            EXPECT_TRUE (allFinite (output));
            // Both meter channels are checked even in mono, where channel 1 mirrors channel 0.
            for (int c = 0; c < 2; ++c)
            {
                EXPECT_TRUE (std::isfinite (rig.outputPeakDb (c)));
                EXPECT_GE (rig.gainReductionDb (c), -80.0f);
                EXPECT_LE (rig.gainReductionDb (c), 0.0f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, EngineStress,
                          testing::Combine (testing::ValuesIn (test::hostRates), testing::Values (17, 512, 4096)));

// Blocks of one sample are run at 22.05 kHz only.
INSTANTIATE_TEST_SUITE_P (SingleSampleBlocks, EngineStress,
                          testing::Combine (testing::Values (22050.0), testing::Values (1)));

} // namespace
