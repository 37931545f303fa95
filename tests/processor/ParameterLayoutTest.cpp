#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "processor/TarnoAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/NonFiniteChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using namespace tarno;

struct ParameterLayoutTest : ::testing::Test
{
    TarnoAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.apvts;

    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = state.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    float plainDefault (const char* id)
    {
        auto& p = param (id);
        return p.convertFrom0to1 (p.getDefaultValue());
    }
};

TEST_F (ParameterLayoutTest, DefaultsAndRanges)
{
    struct Row { const char* id; float minimum, maximum, defaultValue; };
    const Row rows[] = {
        { ParamIds::inGain, -10.0f, 60.0f, 0.0f },       { ParamIds::outGain, -30.0f, 30.0f, 0.0f },
        { ParamIds::attack, 0.02f, 10.0f, 5.0f },        { ParamIds::release, 10.0f, 250.0f, 10.0f },
        { ParamIds::ratio, 3.0f, 51.0f, 4.0f },          { ParamIds::releaseShape, 0.0f, 1.0f, 0.5f },
        { ParamIds::safeLimiterMode, 0.0f, 2.0f, 1.0f }, { ParamIds::mix, 0.0f, 1.0f, 1.0f },
        { ParamIds::hpfSc, 0.0f, 241.0f, 0.0f },         { ParamIds::lpfSc, 0.0f, 191.0f, 191.0f },
        { ParamIds::depth, -24.0f, 24.0f, 0.0f },        { ParamIds::detail, 0.0f, 12.0f, 0.0f },
        { ParamIds::drive, 0.0f, 1.0f, 0.0f },           { ParamIds::bypass, 0.0f, 1.0f, 0.0f },
        { ParamIds::dualMono, 0.0f, 1.0f, 0.0f },        { ParamIds::vintage, 0.0f, 1.0f, 0.0f },
        { ParamIds::inTrafo, 0.0f, 1.0f, 1.0f },         { ParamIds::outTrafo, 0.0f, 1.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        const auto& range = param (row.id).getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum) << row.id;
        EXPECT_FLOAT_EQ (range.end, row.maximum) << row.id;
        EXPECT_NEAR (plainDefault (row.id), row.defaultValue, 1.0e-5f) << row.id;
    }
}

TEST_F (ParameterLayoutTest, ReleaseMapping)
{
    auto& release = param (ParamIds::release);
    EXPECT_FLOAT_EQ (release.convertFrom0to1 (0.5f), 100.0f);
    EXPECT_FLOAT_EQ (release.convertFrom0to1 (0.25f), 55.0f);
    EXPECT_FLOAT_EQ (release.convertFrom0to1 (0.75f), 137.5f);
    EXPECT_FLOAT_EQ (release.convertTo0to1 (100.0f), 0.5f);
    EXPECT_FLOAT_EQ (releaseTo0To1 (10.0f, 250.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ (releaseTo0To1 (10.0f, 250.0f, 400.0f), 1.0f);
    EXPECT_FLOAT_EQ (releaseFrom0To1 (10.0f, 250.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ (releaseFrom0To1 (10.0f, 250.0f, 2.0f), 250.0f);
    // No snapping: an arbitrary value survives the round trip.
    EXPECT_NEAR (release.convertFrom0to1 (release.convertTo0to1 (42.37f)), 42.37f, 1.0e-3f);
}

TEST_F (ParameterLayoutTest, RatioSkewPutsEightAtHalfTravel)
{
    auto& ratio = param (ParamIds::ratio);
    EXPECT_NEAR (ratio.convertFrom0to1 (0.5f), 8.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (ratio.convertFrom0to1 (0.0f), 3.0f);
    EXPECT_FLOAT_EQ (ratio.convertFrom0to1 (1.0f), 51.0f);
    EXPECT_NEAR (ratio.getNormalisableRange().skew, 0.306463f, 1.0e-5f);
}

TEST_F (ParameterLayoutTest, SidechainTexts)
{
    auto& hpf = param (ParamIds::hpfSc);
    auto& lpf = param (ParamIds::lpfSc);
    const auto hpfText = [&] (float index) { return hpf.getText (hpf.convertTo0to1 (index), 0); };
    const auto lpfText = [&] (float index) { return lpf.getText (lpf.convertTo0to1 (index), 0); };

    EXPECT_EQ (hpfText (0), "Off");
    EXPECT_EQ (hpfText (1), "10 Hz");
    EXPECT_EQ (hpfText (61), "70 Hz");
    EXPECT_EQ (hpfText (241), "250 Hz");
    EXPECT_EQ (lpfText (191), "Off");
    EXPECT_EQ (lpfText (0), "1.0 kHz");
    EXPECT_EQ (lpfText (5), "1.5 kHz");
    EXPECT_EQ (lpfText (190), "20.0 kHz");

    const std::pair<const char*, float> hpfTyped[] = { { "OFF", 0 }, { "70 Hz", 61 }, { "9", 0 }, { "5000", 241 },
                                                      { "abc", 0 }, { " 10hz ", 1 } };
    for (const auto& [text, index] : hpfTyped)
        EXPECT_EQ (hpfScValueFromText (text), index) << text;

    const std::pair<const char*, float> lpfTyped[] = { { "Off", 191 }, { "5 kHz", 40 }, { "1500 Hz", 5 }, { "1500", 5 },
                                                      { "12", 110 }, { "25khz", 190 }, { "0.2", 0 }, { "", 0 } };
    for (const auto& [text, index] : lpfTyped)
        EXPECT_EQ (lpfScValueFromText (text), index) << text;
}

TEST_F (ParameterLayoutTest, DisplayTextComparison)
{
    const auto norm = [&] (const char* id, float plain) { return param (id).convertTo0to1 (plain); };
    const auto equal = [&] (const char* id, float a, float b)
    { return valuesEqualAtDisplayPrecision (state, id, norm (id, a), norm (id, b)); };

    EXPECT_FALSE (equal (ParamIds::attack, 5.04f, 5.06f));
    EXPECT_TRUE (equal (ParamIds::ratio, 50.5f, 51.0f));
    EXPECT_FALSE (equal (ParamIds::ratio, 8.0f, 20.0f));
    EXPECT_TRUE (equal (ParamIds::depth, -0.001f, 0.001f));
    EXPECT_TRUE (equal (ParamIds::mix, 0.504f, 0.496f));
    EXPECT_TRUE (valuesEqualAtDisplayPrecision (state, "NoSuchParameter", 0.5f, 0.5000005f));
    EXPECT_FALSE (valuesEqualAtDisplayPrecision (state, "NoSuchParameter", 0.5f, 0.50001f));

    struct Row { const char* id; float value; const char* text; };
    const Row rows[] = {
        { ParamIds::attack, 5.0f, "5.0" },        { ParamIds::release, 42.5f, "42" },
        { ParamIds::ratio, 4.0f, "4.0:1" },       { ParamIds::ratio, 50.5f, "ALL" },
        { ParamIds::drive, 0.254f, "25" },        { ParamIds::detail, 6.0f, "50" },
        { ParamIds::hpfSc, 0.0f, "Off" },         { ParamIds::hpfSc, 300.0f, "250 Hz" },
        { ParamIds::lpfSc, 191.0f, "Off" },       { ParamIds::lpfSc, -3.0f, "1.0 kHz" },
        { ParamIds::inGain, -0.001f, "0.00" },    { ParamIds::outGain, 3.14159f, "3.14" },
        { ParamIds::safeLimiterMode, 2.0f, "2" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (parameterDisplayText (state, row.id, row.value), row.text) << row.id;
}

//==============================================================================
// A host may hand any parameter a normalised value that is not a number, ask for its text, or
// pass such text for conversion. These go through the parameter's own interface, exactly as
// JUCE's VST3 client calls it.

TEST_F (ParameterLayoutTest, ValuesThatAreNotNumbersNeverGetIn)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    for (const auto* id : rawParameterIds)
    {
        SCOPED_TRACE (id);
        auto& p = param (id);

        // NaN: nothing set yet, the default stays; then the last value set stays.
        for (const auto kept : { p.getDefaultValue(), p.convertTo0to1 (p.convertFrom0to1 (0.3f)) })
        {
            p.setValueNotifyingHost (kept);
            const auto plain = state.getRawParameterValue (id)->load();
            const auto text = p.getCurrentValueAsText();

            for (const auto value : { nan, -nan })
            {
                p.setValueNotifyingHost (value);
                EXPECT_EQ (p.getValue(), kept);
                EXPECT_EQ (state.getRawParameterValue (id)->load(), plain);

                // What the host shows for the value it sent, and what an attachment makes of the
                // value it is sent along with the change.
                EXPECT_EQ (p.getText (value, 100), text);
                EXPECT_EQ (p.convertFrom0to1 (value), plain);
            }
        }

        // An infinity is the end of the range it points to, everywhere.
        for (const auto value : { infinity, -infinity })
        {
            const auto end = value > 0 ? 1.0f : 0.0f;
            p.setValueNotifyingHost (value);
            EXPECT_EQ (p.getValue(), p.convertTo0to1 (p.convertFrom0to1 (end))) << value;
            EXPECT_EQ (state.getRawParameterValue (id)->load(), p.convertFrom0to1 (end)) << value;
            EXPECT_EQ (p.getText (value, 100), p.getText (end, 100)) << value;
        }
    }

    EXPECT_TRUE (tarno::test::playsFiniteAudio (processor));
}

namespace
{
    /** The values a parameter sends its listeners, in order. */
    struct ValueLog : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override   { values.push_back (value); }
        void parameterGestureChanged (int, bool) override {}

        std::vector<float> values;
    };

    ::testing::AssertionResult sameValues (const std::vector<float>& sent, const std::vector<float>& expected)
    {
        // NaN counts as equal to NaN here
        if (std::equal (sent.begin(), sent.end(), expected.begin(), expected.end(),
                        [] (float x, float y) { return juce::exactlyEqual (x, y) || (std::isnan (x) && std::isnan (y)); }))
            return ::testing::AssertionSuccess();

        auto failure = ::testing::AssertionFailure() << "sent:";

        for (const auto value : sent)
            failure << " " << value;

        return failure;
    }
} // namespace

// JUCE's VST3 client ignores the change message that JUCE sends with NaN or an infinity, which
// comes while the host's own change is under way, and the host keeps what it sent; the kept
// value, sent again on the message thread, is what brings the host back in line.
TEST_F (ParameterLayoutTest, TheValueKeptForNaNOrAnInfinityIsSentAgainOnTheMessageThread)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    for (const auto* id : rawParameterIds)
    {
        SCOPED_TRACE (id);
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (p.convertFrom0to1 (0.3f)));
        const auto kept = p.getValue();

        ValueLog log;
        p.addListener (&log);

        // From the host on the message thread: JUCE's message at once, the kept value once on the
        // next turn, however often NaN came.
        p.setValueNotifyingHost (nan);
        p.setValueNotifyingHost (-nan);
        tarno::test::pumpMessages();
        EXPECT_TRUE (sameValues (log.values, { nan, -nan, kept }));

        // From the audio thread, without JUCE's message.
        log.values.clear();
        std::thread ([&p] { p.setValue (nan); }).join();
        tarno::test::pumpMessages();
        EXPECT_TRUE (sameValues (log.values, { kept }));

        // Nothing more for a value, which is set: only JUCE's own message.
        log.values.clear();
        p.setValueNotifyingHost (0.7f);
        tarno::test::pumpMessages();
        EXPECT_TRUE (sameValues (log.values, { 0.7f }));

        // An infinity is taken for the end of the range; that end is sent again once, as the
        // value kept, however many came.
        log.values.clear();
        for (const auto value : { infinity, -infinity })
            p.setValueNotifyingHost (value);

        tarno::test::pumpMessages();
        EXPECT_TRUE (sameValues (log.values, { infinity, -infinity, 0.0f }));

        log.values.clear();
        std::thread ([&p] { p.setValue (infinity); }).join();
        tarno::test::pumpMessages();
        EXPECT_TRUE (sameValues (log.values, { 1.0f }));

        p.removeListener (&log);
    }
}

TEST (FiniteParameter, ADestroyedParameterSendsNoKeptValue)
{
    ValueLog log;

    {
        FloatParameter p (juce::ParameterID { "x", 1 }, "X", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f);
        p.addListener (&log);
        p.setValue (std::numeric_limits<float>::quiet_NaN());
    }

    tarno::test::pumpMessages();
    EXPECT_TRUE (log.values.empty());
}

TEST_F (ParameterLayoutTest, TextThatIsNotAFiniteNumberGivesTheCurrentValue)
{
    for (const auto* id : rawParameterIds)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (0.7f);

        for (const auto* text : { "nan", "-nan", "NaN", "NaN%", " nan dB", "inf", "-inf", "1e999", "-1e999 kHz" })
            EXPECT_EQ (p.getValueForText (text), p.getValue()) << id << " from \"" << text << "\"";
    }

    // Text that is a number, or a setting's name, converts as before.
    struct Row { const char* id; const char* text; float plain; };
    const Row rows[] = {
        { ParamIds::inGain, "3.5", 3.5f },       { ParamIds::hpfSc, "70 Hz", 61.0f },
        { ParamIds::lpfSc, "off", 191.0f },      { ParamIds::bypass, "On", 1.0f },
        { ParamIds::safeLimiterMode, "Aggro", 2.0f }, { ParamIds::outGain, "words", 0.0f },
    };

    for (const auto& row : rows)
    {
        auto& p = param (row.id);
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText (row.text)), row.plain) << row.id << " " << row.text;
    }
}

} // namespace
