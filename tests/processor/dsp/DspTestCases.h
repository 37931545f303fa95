#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tarno::test
{
/** True when two floats have the same bit pattern (so -0 differs from +0). */
inline bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

/** Every sample rate a host may run the plug-in at, 8 to 768 kHz. */
inline const std::vector<double> hostRates { 8000.0,  11025.0,  16000.0,  22050.0,  32000.0,  44100.0,  48000.0, 88200.0,
                                             96000.0, 176400.0, 192000.0, 352800.0, 384000.0, 705600.0, 768000.0 };

/** A test's name for its sample-rate parameter, as "48000Hz". */
inline std::string rateName (const testing::TestParamInfo<double>& rate)
{
    return std::to_string ((int) rate.param) + "Hz";
}
} // namespace tarno::test
