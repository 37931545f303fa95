#include "processor/dsp/LfoWavetables.h"

#include <cmath>

namespace tarno
{
namespace
{
    /** SplitMix64: a small, well-mixed generator whose output depends only on integer maths. */
    juce::uint64 nextSplitMix (juce::uint64& state) noexcept
    {
        auto z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /** Uniform in [0, 1) from the top 53 bits. */
    double nextUnit (juce::uint64& state) noexcept
    {
        return (double) (nextSplitMix (state) >> 11) * (1.0 / 9007199254740992.0); // 2^-53
    }

    /** Seeds picked so that every wave meets the minimum and energy limits in the header. */
    constexpr juce::uint64 waveSeeds[4] = { 7, 11, 12, 18 };
} // namespace

LfoWavetable makeLfoWavetable (juce::uint64 seed)
{
    constexpr int numHarmonics = 48;
    constexpr double slope = 0.9; // amplitudes fall as k^-0.9

    double amplitudes[numHarmonics + 1] {};
    double phases[numHarmonics + 1] {};
    auto state = seed;

    for (int k = 1; k <= numHarmonics; ++k)
    {
        amplitudes[k] = (0.55 + 0.45 * nextUnit (state)) / std::pow ((double) k, slope);
        phases[k] = juce::MathConstants<double>::twoPi * nextUnit (state);
    }

    std::array<double, lfoTableSize> wave {};
    double mean = 0.0;

    for (int i = 0; i < lfoTableSize; ++i)
    {
        double v = 0.0;
        for (int k = 1; k <= numHarmonics; ++k)
            v += amplitudes[k] * std::sin (juce::MathConstants<double>::twoPi * k * i / lfoTableSize + phases[k]);

        wave[(size_t) i] = v;
        mean += v;
    }

    mean /= lfoTableSize;
    double highest = 0.0, lowest = 0.0;

    for (auto& v : wave)
    {
        v -= mean;
        highest = juce::jmax (highest, v);
        lowest = juce::jmin (lowest, v);
    }

    // The larger excursion becomes the positive peak of exactly 1.
    const auto scale = highest >= -lowest ? 1.0 / highest : -1.0 / -lowest;
    const auto peak = highest >= -lowest ? highest : lowest;

    LfoWavetable table {};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = juce::exactlyEqual (wave[i], peak) ? 1.0f : (float) (wave[i] * scale);

    return table;
}

const std::array<LfoWavetable, 4>& lfoWavetables()
{
    static const auto tables = []
    {
        std::array<LfoWavetable, 4> made {};
        for (size_t t = 0; t < made.size(); ++t)
            made[t] = makeLfoWavetable (waveSeeds[t]);
        return made;
    }();

    return tables;
}

} // namespace tarno
