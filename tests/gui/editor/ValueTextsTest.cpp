// The knobs' value texts and the parsers of typed values.

#include "gui/editor/SidechainFilterMapping.h"
#include "gui/editor/ValueTexts.h"
#include "gui/toolkit/InteractiveSlider.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace
{
using namespace tarno::gui;

TEST (ValueTexts, Formatters)
{
    EXPECT_EQ (formatMillisecondsOneDecimal (5.0), "5.0ms");
    EXPECT_EQ (formatMillisecondsOneDecimal (0.02), "0.0ms");
    EXPECT_EQ (formatWholeMilliseconds (10.0), "10ms");
    // Halves round to even: 137.5 gives 138, while 136.5 gives 136.
    EXPECT_EQ (formatWholeMilliseconds (137.5), "138ms");
    EXPECT_EQ (formatWholeMilliseconds (136.5), "136ms") << "ties go to even";
    EXPECT_EQ (formatRatio (4.0), "4.0:1");
    EXPECT_EQ (formatRatio (50.0), "50.0:1");
    // Up to 50 the ratio prints with one decimal; anything above, even 50.01, prints ALL.
    EXPECT_EQ (formatRatio (50.01), "ALL");
    EXPECT_EQ (formatPercent (0.5), "50%");
    EXPECT_EQ (formatPercent (0.25), "25%");
    // The value is shown as a share of the end and capped at 100%: 6 of 12 is 50%, 30 of 12 is
    // 100%, and an end of 0 gives 0%.
    EXPECT_EQ (formatPercentOfEnd (12.0, 6.0), "50%");
    EXPECT_EQ (formatPercentOfEnd (12.0, 12.0), "100%");
    EXPECT_EQ (formatPercentOfEnd (12.0, 30.0), "100%");
    EXPECT_EQ (formatPercentOfEnd (0.0, 6.0), "0%");
    EXPECT_EQ (formatWholePercent (75.0), "75%");
}

TEST (ValueTexts, LooseNumbers)
{
    // One comma or full stop serves as the decimal mark, with an optional leading sign and
    // surrounding spaces. An exponent, a trailing sign, a second mark, a unit, a lone sign or
    // empty text gives nullopt.
    const struct { const char* text; std::optional<double> expected; } cases[] {
        { "1,5", 1.5 }, { "+5", 5.0 }, { "-20", -20.0 }, { " 7.25 ", 7.25 }, { ".5", 0.5 }, { "60,0", 60.0 },
        { "", std::nullopt }, { "   ", std::nullopt }, { "1e3", std::nullopt }, { "5+", std::nullopt },
        { "1.5,2", std::nullopt }, { "5 %", std::nullopt }, { "1.5.2", std::nullopt }, { "-", std::nullopt },
        { "1,,5", std::nullopt }, { "abc", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseLooseNumber (c.text), c.expected) << '"' << c.text << '"';
}

TEST (ValueTexts, PercentEntries)
{
    const double current = 0.3;

    // The number is read as a percent, divided by 100 and clamped to 0..1, so 150 gives 1.0 and
    // -20 gives 0.0; text that does not parse keeps current.
    const struct { const char* text; double expected; } cases[] {
        { " 75 % ", 0.75 }, { "75%", 0.75 }, { "150", 1.0 }, { "-20", 0.0 }, { "60,0", 0.6 },
        { "50%%", current }, { "1.5.2", current }, { "", current }, { "%", current },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (parsePercentText (c.text, current), c.expected) << '"' << c.text << '"';

    // The percent scales the end, so 50 of 12 is 6; an end of 0 keeps current.
    EXPECT_DOUBLE_EQ (parsePercentOfEndText (12.0, "50", current), 6.0);
    EXPECT_DOUBLE_EQ (parsePercentOfEndText (12.0, "100 %", current), 12.0);
    EXPECT_DOUBLE_EQ (parsePercentOfEndText (12.0, "x", current), current);
    EXPECT_DOUBLE_EQ (parsePercentOfEndText (0.0, "50", current), current);
}

struct RatioEntry : public ::testing::Test
{
    RatioEntry()
    {
        // The fader's range matches the 3..51 limits that parse passes, and its value is the 8
        // that unparsable text keeps.
        fader.setRange (3.0, 51.0);
        fader.setValue (current);
    }

    double parse (const juce::String& text) { return parseRatioText (text, current, 3.0, 51.0, fader); }

    InteractiveSlider fader;
    const double current = 8.0;
};

TEST_F (RatioEntry, ReadsTheLeadingNumberLikeStrtod)
{
    // Only the leading number counts, read as strtod reads it, so hex and exponents work and ":1"
    // or "x" after it is ignored. The result is clamped to 3..51: 2 gives 3, 100 gives 51, -4
    // gives 3. "all" and the infinity words give the top, 51. A single plus is accepted; a doubled
    // or mixed sign keeps current.
    const struct { const char* text; double expected; } cases[] {
        { "4:1", 4.0 }, { "4", 4.0 }, { "10 : 1", 10.0 }, { "2", 3.0 }, { "2:1", 3.0 }, { "100", 51.0 },
        { "4.5x", 4.5 }, { "  6.5", 6.5 }, { "1e1", 10.0 }, { "0x10", 16.0 }, { "-4", 3.0 },
        { "all", 51.0 }, { "ALL", 51.0 }, { "inf", 51.0 }, { "Infinity", 51.0 }, { "infinite", 51.0 },
        { "abc", current }, { "", current }, { ":1", current },
        { "+5", 5.0 }, { "--5", current }, { "+-5", current }, { "-+5", current }, { "++5", current },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (parse (c.text), c.expected) << '"' << c.text << '"';

    EXPECT_DOUBLE_EQ (parse (juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"))), 51.0) << "the infinity sign";
}

TEST_F (RatioEntry, NumbersThatAreNotFiniteKeepTheValue)
{
    // "1e999" overflows and "1e-999" underflows; these, NaN and signed or suffixed infinities all
    // keep current 8 instead of being clamped.
    for (const auto* text : { "nan", "NaN:1", "inf:1", "-infinity x", "1e999", "1e-999" })
    {
        const auto v = parse (text);
        EXPECT_TRUE (std::isfinite (v)) << text;
        EXPECT_DOUBLE_EQ (v, current) << text;
    }
}

TEST_F (RatioEntry, ReadsAFullStopWhateverTheNumericLocale)
{
    // The name is copied into a std::string because the pointer setlocale returns can be
    // overwritten by the next setlocale call.
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    const char* german = nullptr;

    for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE" })
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
        {
            german = name;
            break;
        }

    if (german == nullptr)
        GTEST_SKIP() << "no German locale is installed";

    ASSERT_EQ (std::strtod ("4.5", nullptr), 4.0) << "the locale reads ',' as the decimal mark";
    const auto v = parse ("4.5");
    // The previous locale is put back before the expectation, so only the parse runs under the
    // German numeric locale.
    std::setlocale (LC_NUMERIC, previous.c_str());

    EXPECT_DOUBLE_EQ (v, 4.5);
}

TEST (SidechainFilterMapping, IndicesAndFrequencies)
{
    // Index 0 means off at 0 Hz; above that, Hz is index + 9, so 70 Hz is index 61, and 241 (250
    // Hz) is the top. Frequencies below 10 Hz map to 0.
    EXPECT_FLOAT_EQ (hpfIndexToHz (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (hpfIndexToHz (1.0f), 10.0f);
    EXPECT_FLOAT_EQ (hpfIndexToHz (241.0f), 250.0f);
    EXPECT_FLOAT_EQ (hpfIndexToHz (300.0f), 250.0f);
    EXPECT_EQ (hpfHzToIndex (0.0f), 0);
    EXPECT_EQ (hpfHzToIndex (9.0f), 0);
    EXPECT_EQ (hpfHzToIndex (10.0f), 1);
    EXPECT_EQ (hpfHzToIndex (70.0f), 61);
    EXPECT_EQ (hpfHzToIndex (300.0f), 241);

    // Index 191 means off; 0 to 190 fits 100 Hz steps from 1000 Hz to 20000 Hz. 1040 Hz rounds to
    // 0 and 1150 Hz to 2. Frequencies outside that span clamp to 0 or 190.
    EXPECT_FLOAT_EQ (lpfIndexToHz (191.0f), 0.0f);
    EXPECT_FLOAT_EQ (lpfIndexToHz (0.0f), 1000.0f);
    EXPECT_FLOAT_EQ (lpfIndexToHz (-3.0f), 1000.0f);
    EXPECT_FLOAT_EQ (lpfIndexToHz (190.0f), 20000.0f);
    EXPECT_EQ (lpfHzToIndex (0.0f), 191);
    EXPECT_EQ (lpfHzToIndex (1040.0f), 0);
    EXPECT_EQ (lpfHzToIndex (1050.0f), 0) << "ties go to even";
    EXPECT_EQ (lpfHzToIndex (1150.0f), 2);
    EXPECT_EQ (lpfHzToIndex (25000.0f), 190);
    EXPECT_EQ (lpfHzToIndex (500.0f), 0);
}

} // namespace
