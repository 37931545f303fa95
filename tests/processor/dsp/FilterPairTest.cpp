/*
 * Checks the two-lane filters BiquadPair, PreciseBiquadPair and StateVariableLowPass against
 * JUCE's own filters, requiring exactly equal output samples. Each filter is run on seeded noise
 * both as a stereo pair and as a left-only scalar stream, and both must match a JUCE filter fed
 * the same channel. A further test mixes pair and scalar calls to show that scalar calls advance
 * only the left lane's state.
 */
#include "processor/dsp/BiquadPair.h"
#include "processor/dsp/PreciseBiquadPair.h"
#include "processor/dsp/StateVariableLowPass.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using PreciseCoefficients = juce::dsp::IIR::Coefficients<double>;

// Uniform noise in -1..1 from a seeded generator, so each seed gives the same samples on every
// run.
std::vector<float> noise (int length, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) length);
    for (auto& s : samples)
        s = 2.0f * random.nextFloat() - 1.0f;
    return samples;
}

/** Runs two channels of noise through a Pair, and the left one alone through a second Pair,
    and expects every output to be that of JUCE's filter in the Sample precision (rounded to
    float), bit for bit. */
template <typename Pair, typename Sample>
void expectJuceFiltersBitForBit (const typename juce::dsp::IIR::Coefficients<Sample>::Ptr& design, int length)
{
    // Seeds 1 and 2 give the two channels different noise, so any mix-up between lanes shows in
    // the output.
    const auto left = noise (length, 1), right = noise (length, 2);
    // Each JUCE filter holds one channel's state, so each channel needs its own reference.
    juce::dsp::IIR::Filter<Sample> referenceLeft (design), referenceRight (design);
    Pair pair, leftOnly;
    pair.setCoefficients (design);
    leftOnly.setCoefficients (design);

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto y = pair.process (SamplePair::of (left[i], right[i]));
        // For PreciseBiquadPair the reference runs in double and is rounded to float only at this
        // point.
        const auto expectedLeft = (float) referenceLeft.processSample (left[i]);
        ASSERT_EQ (y.left(), expectedLeft) << i;
        ASSERT_EQ (y.right(), (float) referenceRight.processSample (right[i])) << i;
        // The left-only filter, fed plain floats, must give the same left output as the pair.
        ASSERT_EQ (leftOnly.process (left[i]), expectedLeft) << i;
    }
}

TEST (FilterPairs, BiquadPairMatchesJuceFiltersBitForBit)
{
    const Coefficients::Ptr designs[] {
        // A low shelf, a peak and a 10 Hz high-pass at three rates, each run over 4000 samples.
        Coefficients::makeLowShelf (48000.0, 90.0f, 0.707f, 4.0f),
        Coefficients::makePeakFilter (96000.0, 1500.0f, 0.707f, 1.7f),
        Coefficients::makeHighPass (44100.0, 10.0f, 0.707f),
    };

    for (const auto& design : designs)
        expectJuceFiltersBitForBit<BiquadPair, float> (design, 4000);
}

TEST (FilterPairs, PreciseBiquadPairMatchesJuceDoubleFiltersBitForBit)
{
    // Low-frequency designs from 8 to 768 kHz, among them the DC blocker at 192 kHz, whose
    // single-precision coefficients have a pole outside the unit circle.
    const PreciseCoefficients::Ptr designs[] {
        // Each double design runs over 20000 samples, five times the length used for the float
        // designs.
        PreciseCoefficients::makeHighPass (192000.0, 10.0, 0.707),
        PreciseCoefficients::makeHighPass (768000.0, 10.0, 0.5),
        PreciseCoefficients::makeLowShelf (44100.0, 90.0, 0.707, 15.8),
        PreciseCoefficients::makePeakFilter (8000.0, 150.0, 0.707, 1.26),
    };

    for (const auto& design : designs)
        expectJuceFiltersBitForBit<PreciseBiquadPair, double> (design, 20000);
}

TEST (FilterPairs, LeftOnlySamplesKeepTheRightChannelsState)
{
    // Each kind of filter (float biquad, double biquad and state-variable) gets a reference twin.
    // The twin receives identical input except during the scalar stretch.
    const auto design = Coefficients::makeLowPass (48000.0, 700.0f, 1.0f);
    const auto preciseDesign = PreciseCoefficients::makeHighPass (48000.0, 10.0, 0.707);
    const auto left = noise (300, 3), right = noise (300, 4);

    BiquadPair biquad, biquadReference;
    biquad.setCoefficients (design);
    biquadReference.setCoefficients (design);
    PreciseBiquadPair precise, preciseReference;
    precise.setCoefficients (preciseDesign);
    preciseReference.setCoefficients (preciseDesign);
    StateVariableLowPass svf, svfReference;

    for (auto* filter : { &svf, &svfReference })
    {
        filter->prepare (48000.0);
        filter->setResonance (0.707f);
        filter->setCutoffFrequency (12000.0f);
    }

    // For the first 100 samples both filters of each kind get the same stereo input, so their
    // states are equal.
    for (size_t i = 0; i < 100; ++i)
    {
        for (auto* filter : { &biquad, &biquadReference })
            filter->process (SamplePair::of (left[i], right[i]));

        for (auto* filter : { &precise, &preciseReference })
            filter->process (SamplePair::of (left[i], right[i]));

        for (auto* filter : { &svf, &svfReference })
            filter->process (SamplePair::of (left[i], right[i]));
    }

    // A mono stretch moves only the left channel of the filters under test.
    for (size_t i = 100; i < 200; ++i)
    {
        // The reference filters get nothing here, so their left state falls behind. Only right
        // outputs are compared afterwards.
        biquad.process (left[i]);
        precise.process (left[i]);
        svf.process (left[i]);
    }

    for (size_t i = 200; i < 300; ++i)
    {
        const auto x = SamplePair::of (left[i], right[i]);
        // Equal right outputs after the scalar stretch show that the right state was untouched by
        // the 100 scalar calls.
        ASSERT_EQ (biquad.process (x).right(), biquadReference.process (x).right()) << i;
        ASSERT_EQ (precise.process (x).right(), preciseReference.process (x).right()) << i;
        ASSERT_EQ (svf.process (x).right(), svfReference.process (x).right()) << i;
    }
}

TEST (FilterPairs, StateVariableLowPassMatchesJuceBitForBit)
{
    const auto left = noise (4000, 5), right = noise (4000, 6);

    // Three rates with cutoffs between 12 and 19 kHz, each run on the same noise.
    for (const auto& [rate, cutoff] : { std::pair { 48000.0, 19000.0f }, { 44100.0, 12000.0f }, { 192000.0, 15500.0f } })
    {
        juce::dsp::StateVariableTPTFilter<float> reference;
        // The reference is prepared for two channels and keeps separate state for each channel
        // index passed to processSample.
        reference.prepare ({ rate, 512, 2 });
        reference.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        reference.setResonance (0.707f);
        reference.setCutoffFrequency (cutoff);

        StateVariableLowPass pair, leftOnly;
        for (auto* filter : { &pair, &leftOnly })
        {
            // Both filters under test get the same rate, resonance and cutoff as the reference.
            filter->prepare (rate);
            filter->setResonance (0.707f);
            filter->setCutoffFrequency (cutoff);
        }

        for (size_t i = 0; i < left.size(); ++i)
        {
            const auto y = pair.process (SamplePair::of (left[i], right[i]));
            const auto expectedLeft = reference.processSample (0, left[i]);
            ASSERT_EQ (y.left(), expectedLeft) << rate << " Hz, sample " << i;
            ASSERT_EQ (y.right(), reference.processSample (1, right[i])) << rate << " Hz, sample " << i;
            ASSERT_EQ (leftOnly.process (left[i]), expectedLeft) << rate << " Hz, sample " << i;
        }
    }
}

} // namespace
