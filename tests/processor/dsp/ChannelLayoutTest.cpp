// The stereo engine runs both channels side by side (in SSE lanes, two frames at a time where it
// can); in Dual Mono each channel must still come out exactly as a mono chunk of it would.

#include "DspTestRig.h"
#include "DspTestCases.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

class ChannelLayout : public testing::TestWithParam<double> {};

TEST_P (ChannelLayout, DualMonoLeftChannelEqualsTheMonoChunkBitForBit)
{
    const auto rate = GetParam();

    // The random drift draws its first new targets after 0.8 s at the earliest, with a seed of
    // its own per preparation, so the two runs stay comparable for 0.75 s.
    const auto length = (int) (0.75 * rate);
    auto stereoInput = concatenate (makeNoise (2, length / 2, 0.6f, 5), makeSine (2, length - length / 2, rate, 70.0, 0.9f));
    const auto right = makeNoise (1, length, 0.8f, 6);
    stereoInput.copyFrom (1, 0, right, 0, 0, length);
    juce::AudioBuffer<float> monoInput (1, length);
    monoInput.copyFrom (0, 0, stereoInput, 0, 0, length);

    // The release shape stays at or above its centre: below it the mono envelope takes the
    // developer adjustments and the stereo channel envelopes do not.
    const std::vector<ParamSetting> cases[] {
        {},
        { { "Drive", 0.7f }, { "Detail", 8.0f }, { "Depth", -6.0f }, { "ReleaseShape", 0.8f }, { "Release", 120.0f },
          { "HPF_SC", 80.0f }, { "LPF_SC", 40.0f } },
        { { "MOD", 1.0f }, { "RatioFloat", 51.0f }, { "Drive", 1.0f }, { "Detail", 6.0f }, { "Depth", 6.0f },
          { "SafeLimiterMode", 2.0f }, { "ReleaseShape", 0.6f }, { "InGain", 12.0f } },
    };

    for (size_t k = 0; k < std::size (cases); ++k)
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz, settings " << k);
        const auto render = [&] (int channels, const juce::AudioBuffer<float>& input)
        {
            DspTestRig rig (rate, 256, channels, { { "DualMono", 1.0f } });
            for (const auto& [id, value] : cases[k])
                rig.set (id, value);
            rig.prepare();

            // Drive moves halfway through, so the per-sample Drive path is covered as well.
            return rig.run (input, [&] (int block)
            {
                if (block == length / 512)
                    rig.set ("Drive", 0.3f);
            });
        };

        const auto stereo = render (2, stereoInput);
        const auto mono = render (1, monoInput);

        for (int i = 0; i < length; ++i)
            ASSERT_EQ (stereo.getSample (0, i), mono.getSample (0, i)) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (HostRates, ChannelLayout,
                          testing::Values (8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0),
                          test::rateName);

} // namespace
