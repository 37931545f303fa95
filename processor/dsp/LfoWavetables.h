#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace tarno
{
/** Number of points of one LFO wavetable cycle (2^11, so a 32-bit phase's top 11 bits index it). */
constexpr int lfoTableSize = 2048;

using LfoWavetable = std::array<float, lfoTableSize>;

/** The analog stage's four single-cycle LFO waves: smooth random wander, zero mean, a peak of
    exactly 1.0 and minima between -0.80 and -0.87, with roughly 75 to 85 % of their energy in
    harmonics 1 to 4 and nothing from harmonic 49 up.

    Each wave is a sum of 48 harmonics with amplitudes falling as k^-0.9 (each scaled by a random
    0.55..1) and random phases, drawn from a fixed seed, so the tables are the same on every run
    and platform. They are built on the first call; call it once off the audio thread (the engine
    does so in its constructor).
*/
const std::array<LfoWavetable, 4>& lfoWavetables();

/** Builds one wave from a seed (see lfoWavetables()); exposed for the tests. */
LfoWavetable makeLfoWavetable (juce::uint64 seed);

/** Advances a 32-bit phase by increment (wrapping) and reads the wavetable there, interpolating
    linearly between neighbouring points: one cycle lasts 2^32 / increment samples.

    @param phase      the phase word, updated in place
    @param increment  phase step per sample
    @param wave       the wave to read, one of lfoWavetables()
*/
inline float wavetableLfo (juce::uint32& phase, int increment, const LfoWavetable& wave) noexcept
{
    phase += (juce::uint32) increment;
    const auto index = (size_t) (phase >> 21);
    const auto frac = (float) (phase & 0x1FFFFFu) * (1.0f / 2097152.0f); // 2^-21
    const auto a = wave[index];
    const auto b = wave[(index + 1) & (size_t) (lfoTableSize - 1)];
    return a + (b - a) * frac;
}

/** wavetableLfo on lfoWavetables()[table] (0..3). */
inline float wavetableLfo (juce::uint32& phase, int increment, int table) noexcept
{
    return wavetableLfo (phase, increment, lfoWavetables()[(size_t) table]);
}

} // namespace tarno
