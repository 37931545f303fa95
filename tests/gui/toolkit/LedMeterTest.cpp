/*
 * Checks the LED meter helpers ledPartialBrightness, updateLedLevels and drawLedCell, then
 * GRLedBar and PeakLedBar reading a TarnoAudioProcessor. The fixture's feed writes both channels
 * of gain reduction and output peak and increments meterUpdateCounter. The bars treat a moving
 * counter as fresh data: attack and rise take the new value at once, while a counter that stands
 * still for more than five ticks makes them release or fall in fixed steps. Timer callbacks are
 * called directly, so each call is one meter tick. Layout and paint tests use the bounds returned
 * by getLedBounds.
 */
#include "gui/toolkit/GRLedBar.h"
#include "gui/toolkit/PeakLedBar.h"
#include "gui/toolkit/Theme.h"
#include "processor/TarnoAudioProcessor.h"
#include "tests/gui/toolkit/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace tarno::gui;

// Gain reduction thresholds go from -0.5 down to -20 dB and are used with reverse true; peak
// thresholds rise from -40 to -0.5 dBFS and are used with reverse false.
constexpr float grThresholds[numMeterLeds] { -0.5f, -1, -2, -3, -5, -7, -10, -12, -15, -20 };
constexpr float peakThresholds[numMeterLeds] { -40, -30, -22, -18, -15, -12, -10, -7, -3, -0.5f };

//==============================================================================
TEST (LedPartialBrightness, MapsFractionsIntoAGlowThatNeverLightsFully)
{
    // The expected values follow s = f * f * (3 - 2f). When s is below 0.08 the result is 0;
    // otherwise it is (s - 0.08) / 0.92 * 0.82 + 0.1. Fractions outside 0..1 are limited first.
    struct Case { float fraction, expected; };

    // At 0.5, s is 0.5, giving 0.42 / 0.92 * 0.82 + 0.1, about 0.474. At 1, s is 1, giving the
    // 0.92 ceiling.
    const Case cases[] {
        { -1.0f, 0.0f },
        { 0.0f, 0.0f },
        { 0.15f, 0.0f },                                  // smoothstep 0.061: below the cut-off
        { 0.5f, (0.5f - 0.08f) / 0.92f * 0.82f + 0.1f },  // about 0.474
        { 1.0f, 0.92f },
        { 3.0f, 0.92f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (ledPartialBrightness (c.fraction), c.expected, 1.0e-5f) << "fraction " << c.fraction;

    // Just past the cut-off the glow starts at 0.1, not at 0.
    EXPECT_NEAR (ledPartialBrightness (0.18f), 0.1f, 0.01f);
}

/** Runs updateLedLevels long enough for every LED to reach its target. */
void settle (float value, const float* thresholds, float* brightness, bool reverse)
{
    // One hundred calls are enough for both the fast rise and the slow fall to reach every target.
    for (int call = 0; call < 100; ++call)
        updateLedLevels (value, thresholds, brightness, reverse);
}

TEST (UpdateLedLevels, SettlesOnFullPartialAndDarkLeds)
{
    // At -2.5 dB the -0.5, -1 and -2 LEDs are fully passed. LED 3 at -3 is halfway from -2, a
    // fraction of 0.5, so it glows at about 0.474, and the deeper LEDs stay dark.
    float gr[numMeterLeds] {};
    settle (-2.5f, grThresholds, gr, true);

    for (int j = 0; j < 3; ++j)
        EXPECT_FLOAT_EQ (gr[j], 1.0f) << "LED " << j;
    EXPECT_NEAR (gr[3], ledPartialBrightness (0.5f), 0.003f);
    for (int j = 4; j < numMeterLeds; ++j)
        EXPECT_FLOAT_EQ (gr[j], 0.0f) << "LED " << j;

    float peak[numMeterLeds] {};
    // -40 exactly reaches LED 0's threshold, which counts as lit.
    settle (-40.0f, peakThresholds, peak, false);
    EXPECT_FLOAT_EQ (peak[0], 1.0f);
    for (int j = 1; j < numMeterLeds; ++j)
        EXPECT_FLOAT_EQ (peak[j], 0.0f) << "LED " << j;

    // A level above every threshold lights all LEDs fully.
    settle (3.0f, peakThresholds, peak, false);
    for (int j = 0; j < numMeterLeds; ++j)
        EXPECT_FLOAT_EQ (peak[j], 1.0f) << "LED " << j;

    // A level just short of LED 0 leaves it dark: the first LED has no partial step.
    float first[numMeterLeds] {};
    settle (-0.4f, grThresholds, first, true);
    EXPECT_FLOAT_EQ (first[0], 0.0f);
}

TEST (UpdateLedLevels, RisesFastFallsSlowlyAndReportsVisibleChanges)
{
    float b[numMeterLeds] {};
    // From dark, one call moves LED 0 to 0.45 of its target 1, and the call reports a visible
    // change.
    EXPECT_TRUE (updateLedLevels (-1.0f, grThresholds, b, true));
    EXPECT_FLOAT_EQ (b[0], 0.45f);

    settle (-1.0f, grThresholds, b, true);
    EXPECT_FALSE (updateLedLevels (-1.0f, grThresholds, b, true)) << "a settled column reports no change";

    // At 0 dB LED 0 (-0.5) is no longer reached, and one call lowers it only from 1 to 0.85, so
    // the step is 0.45 on the way up and 0.15 on the way down.
    EXPECT_TRUE (updateLedLevels (0.0f, grThresholds, b, true));
    EXPECT_FLOAT_EQ (b[0], 0.85f);
}

//==============================================================================
struct LedMeterTest : public ::testing::Test
{
    // The bars read the processor's meter arrays and update counter directly.
    TarnoAudioProcessor processor;

    void feed (float grLeft, float grRight, float peakLeft, float peakRight)
    {
        processor.gainReductionDb[0] = grLeft;
        processor.gainReductionDb[1] = grRight;
        processor.outputPeakDb[0] = peakLeft;
        processor.outputPeakDb[1] = peakRight;
        // The counter increment marks this write as fresh; without it the bars would treat the
        // values as stale.
        ++processor.meterUpdateCounter;
    }
};

TEST_F (LedMeterTest, BallisticsAndStaleFeed)
{
    GRLedBar gr (processor);
    PeakLedBar peak (processor);
    // Before any tick, gain reduction shows 0 dB and the peak shows the -100 dBFS floor.
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (0), 0.0f);
    EXPECT_FLOAT_EQ (peak.getDisplayLevel (0), -100.0f);

    // Channel values differ so that any mix-up between left and right would show up.
    feed (-10.0f, -4.0f, -6.0f, -12.0f);
    gr.timerCallback();
    peak.timerCallback();
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (0), -10.0f) << "attack is instant";
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (1), -4.0f);
    EXPECT_FLOAT_EQ (peak.getDisplayLevel (0), -6.0f) << "rise is instant";
    EXPECT_FLOAT_EQ (peak.getDisplayLevel (1), -12.0f);

    // The host stops: the feed keeps its last values and the counter stands still.
    for (int tick = 1; tick <= 5; ++tick)
    {
        // An unchanged counter holds the shown values for five ticks.
        gr.timerCallback();
        peak.timerCallback();
        EXPECT_FLOAT_EQ (gr.getDisplayLevel (0), -10.0f) << "tick " << tick;
        EXPECT_FLOAT_EQ (peak.getDisplayLevel (0), -6.0f) << "tick " << tick;
    }

    // From the sixth stale tick, gain reduction releases by 0.6 dB per tick towards 0 (-10 to
    // -9.4) and the peak falls by 1.3125 dB per tick towards -100 (-6 to -7.3125).
    gr.timerCallback();
    peak.timerCallback();
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (0), -9.4f) << "sixth stale tick releases towards 0";
    EXPECT_FLOAT_EQ (peak.getDisplayLevel (0), -7.3125f) << "sixth stale tick falls towards -100";

    // A second release step gives -8.8 on the left and -2.8 on the right (-4, -3.4, -2.8), so the
    // step is a fixed 0.6 dB and not a fraction of the level.
    gr.timerCallback();
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (0), -8.8f);
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (1), -2.8f);

    // A moving counter brings the feed back at once.
    feed (-12.0f, -12.0f, -50.0f, -50.0f);
    // Fresh gain reduction of -12 is taken at once even though the bar was releasing.
    gr.timerCallback();
    peak.timerCallback();
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (0), -12.0f);
    // A fresh peak of -50 is below the shown -7.3125, so the bar falls by one 1.3125 dB step
    // instead of jumping down.
    EXPECT_FLOAT_EQ (peak.getDisplayLevel (0), -7.3125f - 1.3125f);
}

TEST_F (LedMeterTest, OutOfRangeAndNonFiniteValues)
{
    // Each case first shows -10 dB of reduction and a -6 dBFS peak, then feeds the same odd value
    // to all four inputs.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // From -10 dB of reduction and a -6 dBFS peak: a value read as "no reduction" releases by
    // 0.6 dB and one read as silence falls by 1.3125 dB.
    struct Case { float value, grDisplay, peakDisplay; };
    // Non-finite values are read as no reduction and as silence. -75 dB of reduction is limited to
    // -60 and applied at once; a -75 dBFS peak only falls by one step. +12 dB is positive
    // reduction, read as none, while a +12 dBFS peak is limited to +6 and applied at once.
    const Case cases[] {
        { nan, -9.4f, -7.3125f },
        { inf, -9.4f, -7.3125f },
        { -inf, -9.4f, -7.3125f },
        { -75.0f, -60.0f, -7.3125f },   // reduction is shown down to -60 dB
        { 12.0f, -9.4f, 6.0f },         // peaks are shown up to +6 dBFS
    };

    for (const auto& c : cases)
    {
        // New bars for each case keep the previous case's levels out.
        GRLedBar gr (processor);
        PeakLedBar peak (processor);

        // This first feed sets the known starting levels.
        feed (-10.0f, -10.0f, -6.0f, -6.0f);
        gr.timerCallback();
        peak.timerCallback();
        feed (c.value, c.value, c.value, c.value);
        gr.timerCallback();
        peak.timerCallback();

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_FLOAT_EQ (gr.getDisplayLevel (channel), c.grDisplay) << "value " << c.value;
            EXPECT_FLOAT_EQ (peak.getDisplayLevel (channel), c.peakDisplay) << "value " << c.value;
        }
    }

    // Below -100 dBFS the peak target is -100: a meter at -99 falls to -100, not below.
    PeakLedBar peak (processor);
    // -99 followed by -150 would fall one 1.3125 dB step to -100.3125, but the target is limited
    // to -100, so the bar stops there.
    feed (0.0f, 0.0f, -99.0f, -99.0f);
    peak.timerCallback();
    feed (0.0f, 0.0f, -150.0f, -150.0f);
    peak.timerCallback();
    EXPECT_FLOAT_EQ (peak.getDisplayLevel (0), -100.0f);
}

TEST_F (LedMeterTest, MonoOutputShowsTheLeftChannelTwice)
{
    // Both the input and the output bus are set to mono so the processor reports a single output
    // channel.
    ASSERT_TRUE (processor.setChannelLayoutOfBus (true, 0, juce::AudioChannelSet::mono()));
    ASSERT_TRUE (processor.setChannelLayoutOfBus (false, 0, juce::AudioChannelSet::mono()));
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 1);

    GRLedBar gr (processor);
    PeakLedBar peak (processor);
    // The right-channel values differ from the left ones, so a bar that read the right channel
    // would show 0 or -100 instead.
    feed (-7.0f, 0.0f, -3.0f, -100.0f);
    gr.timerCallback();
    peak.timerCallback();

    // With one output channel, the second column repeats the left values.
    EXPECT_FLOAT_EQ (gr.getDisplayLevel (1), -7.0f);
    EXPECT_FLOAT_EQ (peak.getDisplayLevel (1), -3.0f);
    // Brightness matches LED by LED as well as the level.
    for (int j = 0; j < numMeterLeds; ++j)
        EXPECT_FLOAT_EQ (gr.getBrightness (1, j), gr.getBrightness (0, j));
}

TEST_F (LedMeterTest, LayoutScalesBelowFullHeightAndOrdersTheLeds)
{
    GRLedBar gr (processor);
    PeakLedBar peak (processor);

    // A 60-pixel height leaves 58 pixels inside a 1-pixel inset, less than the 183.5-pixel full
    // column: ten 17-pixel LEDs plus nine 1.5-pixel gaps.
    gr.setSize (50, 60);
    peak.setSize (50, 60);

    // The scale is 58 / 183.5, about 0.316, which gives LEDs of about 5.37 pixels and gaps of
    // about 0.47.
    const auto led = 17.0f * 58.0f / 183.5f;   // about 5.37 pixels
    const auto gap = 1.5f * 58.0f / 183.5f;
    const auto cell = gr.getLedBounds (0, 0);
    EXPECT_NEAR (cell.getWidth(), led, 1.0e-4f);
    EXPECT_NEAR (cell.getHeight(), led, 1.0e-4f);
    // The two columns, 2 * led + gap wide, are centred in the 48-pixel inner width and offset by
    // the 1-pixel inset.
    EXPECT_NEAR (cell.getX(), (48.0f - (2.0f * led + gap)) * 0.5f + 1.0f, 1.0e-4f);
    EXPECT_NEAR (cell.getY(), 1.0f, 1.0e-4f) << "the scaled column fills the height";
    EXPECT_NEAR (gr.getLedBounds (1, 0).getX() - cell.getX(), led + gap, 1.0e-4f);

    // Gain reduction lights from the top, the peak meter from the bottom.
    EXPECT_LT (gr.getLedBounds (0, 0).getY(), gr.getLedBounds (0, 9).getY());
    EXPECT_GT (peak.getLedBounds (0, 0).getY(), peak.getLedBounds (0, 9).getY());
    // The peak meter's LED 0 takes the place of the gain reduction meter's LED 9.
    EXPECT_EQ (peak.getLedBounds (0, 0), gr.getLedBounds (0, 9));

    // Above 185.5 pixels the LEDs keep their full size and the pair is centred.
    gr.setSize (60, 285);
    // At 285 pixels the inner height is 283, above 183.5, so no scaling applies and each LED is 17
    // pixels.
    EXPECT_FLOAT_EQ (gr.getLedBounds (0, 0).getWidth(), 17.0f);
    // The column is centred vertically: (283 - 183.5) / 2 + 1 = 50.75.
    EXPECT_FLOAT_EQ (gr.getLedBounds (0, 0).getY(), (283.0f - 183.5f) * 0.5f + 1.0f);
    // The pair, 2 * 17 + 1.5 = 35.5 pixels wide, is centred in 58 pixels: (58 - 35.5) / 2 + 1 =
    // 12.25.
    EXPECT_FLOAT_EQ (gr.getLedBounds (0, 0).getX(), (58.0f - 35.5f) * 0.5f + 1.0f);
}

TEST_F (LedMeterTest, PaintsLitPartialAndDarkLeds)
{
    GRLedBar gr (processor);
    gr.setSize (40, 190);

    // At 190 pixels high the column is drawn at full size.
    feed (-2.5f, -2.5f, -100.0f, -100.0f);
    // Feeding again after every tick keeps the counter moving, so the data never goes stale during
    // the 60 ticks.
    for (int tick = 0; tick < 60; ++tick)
    {
        gr.timerCallback();
        feed (-2.5f, -2.5f, -100.0f, -100.0f);
    }

    const auto image = tarno::test::paintToImage (gr, true);
    // Samples the pixel at the rounded centre of an LED's bounds.
    const auto centreOf = [&] (int channel, int led)
    {
        return image.getPixelAt (juce::roundToInt (gr.getLedBounds (channel, led).getCentreX()),
                                 juce::roundToInt (gr.getLedBounds (channel, led).getCentreY()));
    };

    const juce::Colour amber { 0xFFF5BF4D };
    // The unlit cell is Theme::ledOff at a fixed alpha of 0xE6.
    const auto unlit = Theme::ledOff.withAlpha ((juce::uint8) 0xE6);

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_TRUE (tarno::test::coloursClose (centreOf (channel, 0), amber)) << centreOf (channel, 0).toString();
        EXPECT_TRUE (tarno::test::coloursClose (centreOf (channel, 9), unlit)) << centreOf (channel, 9).toString();

        // The partly reached LED mixes the amber into the unlit cell at about 47 %.
        const auto partial = centreOf (channel, 3);
        // The expected colour is the unlit cell made opaque and mixed towards amber by the LED's
        // own brightness; the tolerance of 6 allows for antialiasing and for the partial alpha.
        const auto expected = unlit.withAlpha (1.0f).interpolatedWith (amber, gr.getBrightness (channel, 3));
        EXPECT_TRUE (tarno::test::coloursClose (partial.withAlpha (1.0f), expected, 6)) << partial.toString();
    }

    // Outside the cells nothing is drawn.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (LedCell, DrawsTheUnlitCellAndTheLitColourAsAlpha)
{
    // A cleared 20 x 20 image holds two 10-pixel cells side by side on a diagonal.
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        drawLedCell (g, { 0.0f, 0.0f, 10.0f, 10.0f }, juce::Colours::red, 0.0f);
        // A brightness of 1.5 still paints plain red at the centre, the same as a full brightness.
        drawLedCell (g, { 10.0f, 10.0f, 10.0f, 10.0f }, juce::Colours::red, 1.5f);
    }

    EXPECT_TRUE (tarno::test::coloursClose (image.getPixelAt (5, 5), Theme::ledOff.withAlpha ((juce::uint8) 0xE6)));
    EXPECT_TRUE (tarno::test::coloursClose (image.getPixelAt (15, 15), juce::Colours::red));
    // The corner pixel of the first cell stays fully transparent.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the cell is round";
}

} // namespace
