// Every filter of the chain stays stable at every rate a host may use, 8 to 768 kHz.

#include "DspTestRig.h"
#include "DspTestCases.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

class FilterStability : public testing::TestWithParam<double> {};

/** The sidechain filters at their lowest (10 Hz high-pass, 1 kHz low-pass) or highest (250 Hz,
    20 kHz) settings, with everything else that has a filter switched on (both transformers,
    Drive, Depth, vintage) and the limiter Off, so that nothing hides a filter that grows. */
std::vector<ParamSetting> everyFilterOn (bool sidechainHighest)
{
    return { { "HPF_SC", sidechainHighest ? 241.0f : 1.0f }, { "LPF_SC", sidechainHighest ? 190.0f : 0.0f },
             { "TRAFO1", 1.0f }, { "TRAFO2", 1.0f }, { "Drive", 1.0f }, { "Depth", 6.0f }, { "Detail", 6.0f },
             { "MOD", 1.0f }, { "SafeLimiterMode", 0.0f } };
}

/** Whether both roots of z^2 + a1 z + a2 lie strictly inside the unit circle, by Jury's
    conditions A(1) = 1 + a1 + a2 > 0, A(-1) = 1 - a1 + a2 > 0 and |a2| < 1. Each is evaluated in
    double with a margin of 1e-15, more than the rounding of two additions of numbers below 4
    can take away, so a pass proves the condition for the exact coefficients. */
testing::AssertionResult polesInsideTheUnitCircle (const CompressorEngine::Inspection::Section& section)
{
    constexpr double margin = 1.0e-15;
    const auto [a1, a2] = section.denominator;
    const auto atOne = (1.0 + a2) + a1;
    const auto atMinusOne = (1.0 + a2) - a1;

    if (atOne > margin && atMinusOne > margin && 1.0 - std::abs (a2) > margin)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << section.name << (section.doublePrecision ? " (double)" : " (float)")
                                       << ": a1 = " << a1 << ", a2 = " << a2 << ", A(1) = " << atOne
                                       << ", A(-1) = " << atMinusOne;
}

TEST_P (FilterStability, PolesOfEveryDesignLieInsideTheUnitCircle)
{
    const auto rate = GetParam();

    for (const auto sidechainHighest : { false, true })
    {
        for (const auto drive : { 0.0f, 1.0f })   // the Drive low-pass from 19 kHz to 12 kHz
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, sidechain filters at their "
                                             << (sidechainHighest ? "highest" : "lowest") << ", Drive " << drive);
            DspTestRig rig (rate, 512);
            for (const auto& [id, value] : everyFilterOn (sidechainHighest))
                rig.set (id, value);
            rig.set ("Drive", drive);
            rig.prepare();
            rig.run (makeNoise (2, 512, 0.25f));   // a chunk remakes what depends on the chunk

            const auto sections = rig.inspect().sections;
            ASSERT_EQ (sections.size(), 16u + 2u * 256u);

            for (const auto& section : sections)
                EXPECT_TRUE (polesInsideTheUnitCircle (section));
        }
    }
}

TEST_P (FilterStability, ThirtySecondsOfNoiseStayFiniteAndBounded)
{
    const auto rate = GetParam();
    constexpr int block = 512;
    const auto amplitude = juce::Decibels::decibelsToGain (-12.0f) * std::sqrt (3.0f);   // uniform noise, -12 dBFS RMS
    const auto ceiling = juce::Decibels::decibelsToGain (12.0f);

    for (const auto sidechainHighest : { false, true })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz, sidechain filters at their " << (sidechainHighest ? "highest" : "lowest"));
        DspTestRig rig (rate, block);
        const auto settings = everyFilterOn (sidechainHighest);
        for (const auto& [id, value] : settings)
            rig.set (id, value);
        rig.prepare();

        juce::Random random (99);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        const auto numBlocks = (int) std::ceil (30.0 * rate / block);
        auto peak = 0.0f;

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
            {
                auto* samples = buffer.getWritePointer (c);
                for (int i = 0; i < block; ++i)
                    samples[i] = amplitude * (2.0f * random.nextFloat() - 1.0f);
            }

            rig.processor.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
            {
                const auto* samples = buffer.getReadPointer (c);
                for (int i = 0; i < block; ++i)
                {
                    // A NaN fails this comparison too.
                    ASSERT_TRUE (std::abs (samples[i]) < ceiling)
                        << "channel " << c << ", " << (b * block + i) / rate << " s: " << samples[i];
                    peak = juce::jmax (peak, std::abs (samples[i]));
                }
            }
        }

        // The chain still passes the noise: a filter that had died would leave silence.
        EXPECT_GT (peak, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P (HostRates, FilterStability,
                          testing::ValuesIn (test::hostRates), test::rateName);

} // namespace
