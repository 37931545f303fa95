/*
 * Checks that VintageEnvelopeLanes, which advances the linked envelope and two stereo-channel
 * envelopes side by side in SSE2 lanes, gives bit for bit the envelopes and state of three scalar
 * advanceEnvelope calls, and that canRun refuses the cases it does not handle. The code is
 * compiled only when TARNO_SAMPLE_PAIR_SSE2 is set. A lanes object is built from the packed states
 * for each 64-sample block and advanced sample by sample; store() then writes its state back, and
 * that state is compared with the scalar one.
 */
#include "processor/dsp/VintageEnvelopeLanes.h"

#include "DspTestCases.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

namespace
{
using namespace tarno;

#if TARNO_SAMPLE_PAIR_SSE2
// One configuration to compare: the rate, the release in ms, the release-shape position passed to
// shapeMorph, and whether the developer adjustments are on.
struct EnvelopeCase
{
    const char* name;
    float sampleRate, releaseMs, shape;
    bool devOn;
};

/** The chunk values the engine would work out for these settings (attack 5 ms, threshold
    -13 dB). */
EnvelopeChunkValues chunkValues (const EnvelopeCase& c)
{
    EnvelopeChunkValues v;
    const auto fs = c.sampleRate;
    const auto attackSeconds = 0.005f;
    v.sampleRate = fs;
    v.vintage = true;
    v.attackCoeff = std::exp (-1.0f / (attackSeconds * fs));
    // The fast attack is 0.4 of the attack, but never below 20 us; for 5 ms at 48 kHz this gives
    // exp(-1 / 96).
    v.fastAttackCoeff = std::exp (-1.0f / (juce::jmax (0.00002f, 0.4f * attackSeconds) * fs));
    // Releases below 20 ms are raised to 20 ms, so the 10 ms case runs with releaseSeconds 0.02,
    // while releaseMs keeps the 10 as set.
    v.releaseSeconds = juce::jmax (0.02f, c.releaseMs / 1000.0f);
    v.releaseCoeff = std::exp (-1.0f / (v.releaseSeconds * fs));
    v.releaseMs = c.releaseMs;
    // The two detector-floor coefficients use fixed 10 ms and 12 ms time constants, independent of
    // the release.
    v.floorFast = std::exp (-1.0f / (0.01f * fs));
    v.floorSlow = std::exp (-1.0f / (0.012f * fs));
    v.thresholdGain = decibelsToGain (-13.0f);
    v.devOn = c.devOn;
    // Fixed developer values, used only when devOn is set.
    v.devSpeed = 0.7f;
    v.devTail = 0.3f;
    v.devDc = 0.9f;
    return v;
}

using test::sameBits;

TEST (VintageEnvelopeLanes, GiveTheThreeSeparateEnvelopesBitForBit)
{
    // Both sides of the release shape, a release long enough for the linked envelope's
    // speed-up below the threshold (whose coefficients then change sample by sample), the
    // developer adjustments, and the rates at the ends of the range.
    const EnvelopeCase cases[] {
        { "negative shape", 48000.0f, 10.0f, 0.2f, false },
        { "positive shape", 44100.0f, 80.0f, 0.85f, false },
        { "linked speed-up", 96000.0f, 300.0f, 0.3f, false },
        { "developer", 48000.0f, 120.0f, 0.1f, true },
        { "8 kHz", 8000.0f, 500.0f, 0.7f, false },
        { "768 kHz", 768000.0f, 200.0f, 0.05f, true },
    };

    for (const auto& c : cases)
    {
        const auto v = chunkValues (c);
        const auto shape = shapeMorph (c.shape);
        // The linked envelope and the stereo channels use different laws (flags true, true against
        // false, false), each matched to its role below.
        const auto linkedLaw = vintageReleaseLaw (shape, true, true, v);
        const auto channelLaw = vintageReleaseLaw (shape, false, false, v);
        // Every case must be accepted, or the bit-for-bit comparison below would not exercise the
        // lanes at all.
        ASSERT_TRUE (VintageEnvelopeLanes::canRun (v, shape, linkedLaw, channelLaw)) << c.name;

        struct Envelope
        {
            float envelope = 0.0f;
            // Every envelope starts with a hold count of 5, the same for scalar and packed.
            int hold = 5;
            bool releaseActive = false;
            float start = 0.0f;
            ReleaseMemo memo;
            EnvelopeState state() { return { envelope, hold, releaseActive, start, memo }; }
        };

        // The comparisons read these fields after scalarStates and packedStates are advanced, so
        // the states are meant to write through to them.
        Envelope scalar[3], packed[3];
        auto scalarStates = std::array { scalar[0].state(), scalar[1].state(), scalar[2].state() };
        auto packedStates = std::array { packed[0].state(), packed[1].state(), packed[2].state() };

        // Bursts and silences of noise, so that every envelope attacks, releases past its start
        // level and settles on the detector's floor.
        std::mt19937 random (11);
        std::uniform_real_distribution<float> noise (0.0f, 1.0f);
        // Two seconds of input, which covers four bursts with their quiet and silent stretches.
        const auto length = (int) (2.0f * c.sampleRate);
        const auto blockLength = 64;

        for (int blockStart = 0; blockStart < length; blockStart += blockLength)
        {
            // A new lanes object is built from the packed states at each block, so the state also
            // makes a round trip through store() and construction every 64 samples.
            VintageEnvelopeLanes lanes (packedStates[0], packedStates[1], packedStates[2], linkedLaw, channelLaw, v);

            for (int i = blockStart; i < blockStart + blockLength; ++i)
            {
                const auto t = (float) i / c.sampleRate;
                // Within each 0.5 s cycle the level is 0.6 for 0.2 s, 0.05 for the next 0.2 s and
                // 0 for the last 0.1 s; at t = 0.45 s, for example, it is 0.
                const auto level = std::fmod (t, 0.5f) < 0.2f ? 0.6f : (std::fmod (t, 0.5f) < 0.4f ? 0.05f : 0.0f);
                // Each input is held at 1e-12 or above, so none is exactly zero; the third
                // envelope gets 0.3 of the level.
                const float inputs[3] { juce::jmax (level * noise (random), 1.0e-12f), juce::jmax (level * noise (random), 1.0e-12f),
                                        juce::jmax (level * 0.3f * noise (random), 1.0e-12f) };

                // The scalar envelopes take the same three inputs, in the same order as the lanes.
                advanceEnvelope (EnvelopeRole::linked, scalarStates[0], inputs[0], shape, linkedLaw, v);
                advanceEnvelope (EnvelopeRole::stereoChannel, scalarStates[1], inputs[1], shape, channelLaw, v);
                advanceEnvelope (EnvelopeRole::stereoChannel, scalarStates[2], inputs[2], shape, channelLaw, v);

                alignas (16) float e[4];
                // Lanes 0-2 of the returned vector hold the three envelopes; lane 3 is not
                // compared.
                _mm_store_ps (e, lanes.advance (inputs[0], inputs[1], inputs[2]));

                // sameBits compares the raw float bits, so even a one-ulp difference in rounding
                // fails.
                for (int lane = 0; lane < 3; ++lane)
                    ASSERT_TRUE (sameBits (e[lane], scalar[lane].envelope))
                        << c.name << ", envelope " << lane << " at sample " << i << ": " << e[lane] << " vs " << scalar[lane].envelope;
            }

            // Writes the lane state back into packedStates, from which the next block's lanes
            // object starts.
            lanes.store();

            // The fields that only store() writes back are compared at each block boundary.
            for (int lane = 0; lane < 3; ++lane)
            {
                ASSERT_TRUE (sameBits (packed[lane].envelope, scalar[lane].envelope)) << c.name;
                ASSERT_TRUE (sameBits (packed[lane].start, scalar[lane].start)) << c.name;
                ASSERT_EQ (packed[lane].releaseActive, scalar[lane].releaseActive) << c.name;
                ASSERT_EQ (packed[lane].hold, scalar[lane].hold) << c.name;
            }
        }
    }
}

// canRun must refuse the centre of the shape, a shape that moves within the chunk, and the modern
// (non-vintage) detector, which are left to the scalar laws.
TEST (VintageEnvelopeLanes, LeaveTheCentreAndAMovingShapeToTheScalarLaws)
{
    const auto v = chunkValues ({ "centre", 48000.0f, 100.0f, 0.5f, false });
    const auto centre = shapeMorph (0.5f);
    EXPECT_FALSE (VintageEnvelopeLanes::canRun (v, centre, vintageReleaseLaw (centre, true, true, v),
                                                vintageReleaseLaw (centre, false, false, v)));

    auto moving = v;
    moving.shapeMoving = true;
    const auto shape = shapeMorph (0.2f);
    EXPECT_FALSE (VintageEnvelopeLanes::canRun (moving, shape, vintageReleaseLaw (shape, true, true, moving),
                                                vintageReleaseLaw (shape, false, false, moving)));

    auto modern = v;
    modern.vintage = false;
    EXPECT_FALSE (VintageEnvelopeLanes::canRun (modern, shape, vintageReleaseLaw (shape, true, true, modern),
                                                vintageReleaseLaw (shape, false, false, modern)));
}
#endif

} // namespace
