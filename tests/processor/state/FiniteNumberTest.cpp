/*
 * Tests readFiniteNumber, which accepts only text that is a whole decimal number fitting a finite
 * float. It can read from a juce::String or a juce::var. The first test tabulates accepted and
 * refused forms. The second checks that every float JUCE writes as a double reads back to the same
 * float.
 */
#include "processor/state/FiniteNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using namespace tarno;

TEST (FiniteNumber, OnlyAWholeDecimalNumberCounts)
{
    // 1e39 is finite as a double but exceeds the largest float, so it is refused like 1e999.
    // 7.829999923706055 is 7.83f printed as a double, and it reads back to 7.83f.
    const std::pair<const char*, std::optional<float>> rows[] = {
        { "2.5", 2.5f },
        { " 1.5 ", 1.5f },
        { "\t2\n", 2.0f },
        { "-0", 0.0f },
        { "+3", 3.0f },
        { ".5", 0.5f },
        { "5.", 5.0f },
        { "1e-05", 1.0e-5f },
        { "1.0e-5", 1.0e-5f },
        { "-2.5E+1", -25.0f },
        { "7.829999923706055", 7.83f },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "0x1p3", std::nullopt },
        { "1abc", std::nullopt },
        { "1 2", std::nullopt },
        { "1,5", std::nullopt },
        { "--1", std::nullopt },
        { ".", std::nullopt },
        { "-", std::nullopt },
        { "1e", std::nullopt },
        { "1e+", std::nullopt },
        { "e5", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "-inf", std::nullopt },
        { "1e999", std::nullopt },
        { "1e39", std::nullopt },
    };

    for (const auto& [text, expected] : rows)
    {
        // Each row runs through both overloads, so a tree property holding text parses the same as
        // the plain string.
        EXPECT_EQ (readFiniteNumber (juce::String (text)), expected) << "\"" << text << "\"";
        EXPECT_EQ (readFiniteNumber (juce::var (text)), expected) << "as a tree property: \"" << text << "\"";
    }
}

TEST (FiniteNumber, EveryNumberJuceWritesReadsBackExactly)
{
    // The value of a parameter is a float; JUCE writes it as a double into a tree's XML
    // ("1.0", "0.1000000014901161", "1.0e-5", "3.402823466385289e38").
    juce::Random random (20261215);

    // The fixed seed makes the random part repeat across runs. The first 1000 values are built by
    // formula rather than drawn at random.
    for (int i = 0; i < 20000; ++i)
    {
        float value;

        if (i < 1000)
        {
            // The value is (i - 500) / 2^(i % 24). For i = 3 this is -497 / 8 = -62.125, and i =
            // 23 gives -477 / 8388608.
            value = (float) (i - 500) / (float) (1 << (i % 24));   // round numbers and fine fractions
        }
        else
        {
            const auto bits = (juce::uint32) random.nextInt();
            // Random bit patterns cover the whole float range, subnormals included. NaN and
            // infinity are skipped because they are not finite.
            std::memcpy (&value, &bits, sizeof (value));

            if (! std::isfinite (value))
                continue;
        }

        // Widening to double is exact, so the double's text must round back to the original float.
        const auto written = juce::var ((double) value).toString();
        const auto read = readFiniteNumber (written);
        ASSERT_TRUE (read.has_value()) << written;
        EXPECT_EQ (*read, value) << written;
    }

    // These are extremes the random draw may miss: the smallest normal and subnormal floats, both
    // zeros, and a large round value.
    for (const auto value : { std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f, 20000.0f })
        EXPECT_EQ (readFiniteNumber (juce::var ((double) value).toString()), value) << value;
}

} // namespace
