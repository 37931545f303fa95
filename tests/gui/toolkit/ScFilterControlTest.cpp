/*
 * Checks the sidechain filter control, which shows a "name: value" pill and changes a frequency it
 * reaches only through four functions given to configure: a getter, a setter, and the begin and
 * end of a gesture. A subclass records what the setter receives and which gestures run, and
 * replaces the clock so colour fades can be stepped by hand. Drags, wheel moves and double-clicks
 * each make one request inside one gesture. Steps snap, limits clamp, and going past a limit
 * switches the filter off as 0. When the value changes, refresh starts a fade whose progress is
 * read from currentTimeMs.
 */
#include "gui/toolkit/ScFilterControl.h"
#include "gui/toolkit/Theme.h"
#include "tests/gui/toolkit/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using tarno::gui::ScFilterControl;
using tarno::gui::Theme;
using tarno::test::makeLeftButtonEvent;

/** A sidechain control wired to a plain frequency with a hand-moved clock; it records the
    frequencies it requests and the gestures it opens and closes. */
struct StubbedControl : public ScFilterControl
{
    float frequency = 0.0f;
    std::vector<float> requests;
    juce::String gestures;   // "b" per begin, "e" per end
    // The clock starts away from zero and moves only when a test changes nowMs.
    double nowMs = 10'000.0;

    double currentTimeMs() const override { return nowMs; }

    StubbedControl (bool lowPass, float startFrequency)
    {
        frequency = startFrequency;

        // The low-pass settings switch off above the maximum and show kilohertz. The high-pass
        // keeps the class defaults for range and step.
        if (lowPass)
        {
            name = "SC LPF";
            minimum = 1000.0f;
            maximum = 20000.0f;
            step = 100.0f;
            offAboveMaximum = true;
            showKilohertz = true;
        }
        else
        {
            name = "SC HPF";
        }

        setBounds (0, 0, 140, 30);
        // The frequency is set before configure, because configure reads it at once for the text
        // and the colour.
        configure ([this] { return frequency; },
                   [this] (float f) { frequency = f; requests.push_back (f); },
                   [this] { gestures << "b"; },
                   [this] { gestures << "e"; });
    }

    // Every drag presses at the pill's centre, sends a single drag event to the offset and
    // releases there, so it forms one complete gesture.
    void drag (float dx, float dy, bool shift = false)
    {
        const juce::Point<float> down { 70.0f, 15.0f };
        const auto mods = shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        mouseDown (makeLeftButtonEvent (*this, down, down, mods));
        mouseDrag (makeLeftButtonEvent (*this, down, down + juce::Point<float> (dx, dy), mods));
        mouseUp (makeLeftButtonEvent (*this, down, down + juce::Point<float> (dx, dy), mods));
    }

    void wheel (float deltaY, bool shift = false, float deltaX = 0.0f)
    {
        const juce::Point<float> p { 70.0f, 15.0f };
        const auto mods = shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        // deltaX gives a sideways wheel move, which the control must ignore.
        mouseWheelMove (makeLeftButtonEvent (*this, p, p, mods), juce::MouseWheelDetails { deltaX, deltaY, false, false, false });
    }
};

TEST (ScFilterControl, DragAndWheelSnapClampAndSwitchOff)
{
    struct Case
    {
        const char* what;
        bool lowPass;
        float start;
        std::function<void (StubbedControl&)> action;
        float expected;
        const char* text;
    };

    // HPF, from 100 Hz: 25 px right gives 110, and with Shift 105. Moving 10 up and 10 right gives
    // 108, so upward movement also counts. A long drag stops at 250. Below the minimum the filter
    // switches off, and from off 3 px right gives 11. LPF: a wheel step up from 19800 passes 20000
    // and switches off. Down from 1200 stops at 1000. From off, a step down starts at the top and
    // gives 19500. A 1 px drag from 5480 snaps to the 100 Hz step, giving 5500.
    const Case cases[] {
        { "HPF drag 25 right", false, 100.0f, [] (auto& c) { c.drag (25, 0); }, 110.0f, "SC HPF: 110hz" },
        { "HPF drag 25 right, Shift", false, 100.0f, [] (auto& c) { c.drag (25, 0, true); }, 105.0f, "SC HPF: 105hz" },
        { "HPF drag 10 up, 10 right", false, 100.0f, [] (auto& c) { c.drag (10, -10); }, 108.0f, "SC HPF: 108hz" },
        { "HPF drag far right stops at the top", false, 100.0f, [] (auto& c) { c.drag (2000, 0); }, 250.0f, "SC HPF: 250hz" },
        { "HPF at 12, drag 10 left", false, 12.0f, [] (auto& c) { c.drag (-10, 0); }, 0.0f, "SC HPF: OFF" },
        { "HPF off, drag 3 right", false, 0.0f, [] (auto& c) { c.drag (3, 0); }, 11.0f, "SC HPF: 11hz" },
        { "HPF wheel up", false, 100.0f, [] (auto& c) { c.wheel (0.1f); }, 105.0f, "SC HPF: 105hz" },
        { "HPF wheel down, Shift", false, 100.0f, [] (auto& c) { c.wheel (-0.1f, true); }, 99.0f, "SC HPF: 99hz" },
        { "LPF at 19800, wheel up", true, 19800.0f, [] (auto& c) { c.wheel (0.1f); }, 0.0f, "SC LPF: OFF" },
        { "LPF at 1200, wheel down", true, 1200.0f, [] (auto& c) { c.wheel (-0.1f); }, 1000.0f, "SC LPF: 1.0khz" },
        { "LPF off, wheel down", true, 0.0f, [] (auto& c) { c.wheel (-0.1f); }, 19500.0f, "SC LPF: 19.5khz" },
        { "LPF at 5480, drag 1 right", true, 5480.0f, [] (auto& c) { c.drag (1, 0); }, 5500.0f, "SC LPF: 5.5khz" },
    };

    for (const auto& c : cases)
    {
        StubbedControl control (c.lowPass, c.start);
        c.action (control);
        // Exactly one request and one begin/end pair per action: intermediate values do not reach
        // the setter twice.
        ASSERT_EQ (control.requests.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ (control.requests.front(), c.expected) << c.what;
        EXPECT_EQ (control.getCurrentText(), c.text) << c.what;
        EXPECT_EQ (control.gestures, "be") << c.what << ": one gesture per action";
    }
}

TEST (ScFilterControl, DragIsMeasuredFromThePressPoint)
{
    StubbedControl control (false, 100.0f);
    const juce::Point<float> down { 70.0f, 15.0f };

    control.mouseDown (makeLeftButtonEvent (control, down, down));
    control.mouseDrag (makeLeftButtonEvent (control, down, down + juce::Point<float> (25.0f, 0.0f)));
    // The second event has the same offset with Shift held. It yields 105, not 110 plus a further
    // change, so each drag event is computed from the value at the press.
    control.mouseDrag (makeLeftButtonEvent (control, down, down + juce::Point<float> (25.0f, 0.0f),
                                            juce::ModifierKeys (juce::ModifierKeys::shiftModifier)));
    control.mouseUp (makeLeftButtonEvent (control, down, down + juce::Point<float> (25.0f, 0.0f)));

    EXPECT_EQ (control.requests, (std::vector<float> { 110.0f, 105.0f }));
    EXPECT_EQ (control.gestures, "be");
}

TEST (ScFilterControl, DoubleClickSwitchesOffInOneGesture)
{
    for (auto lowPass : { false, true })
    {
        StubbedControl control (lowPass, lowPass ? 8000.0f : 80.0f);
        const juce::Point<float> p { 70.0f, 15.0f };
        // The click count of 2 marks the event as a double-click. It turns the filter off in one
        // gesture for both kinds.
        control.mouseDoubleClick (makeLeftButtonEvent (control, p, p, {}, 2));

        EXPECT_EQ (control.requests, (std::vector<float> { 0.0f }));
        EXPECT_EQ (control.gestures, "be");
        EXPECT_TRUE (control.getCurrentText().endsWith (": OFF"));
    }
}

TEST (ScFilterControl, SidewaysWheelIsIgnored)
{
    StubbedControl control (false, 100.0f);
    // Purely sideways wheel moves, with or without Shift, make no request and open no gesture.
    control.wheel (0.0f, false, 0.3f);
    control.wheel (0.0f, true, -0.3f);

    EXPECT_TRUE (control.requests.empty());
    EXPECT_TRUE (control.gestures.isEmpty());
}

TEST (ScFilterControl, EmptyFunctionsReadAsOff)
{
    ScFilterControl control;
    control.name = "SC HPF";
    control.setBounds (0, 0, 140, 30);
    // With all four functions empty the value reads as off. Wheel and double-click leave the text
    // unchanged.
    control.configure ({}, {}, {}, {});
    EXPECT_EQ (control.getCurrentText(), "SC HPF: OFF");

    const juce::Point<float> p { 70.0f, 15.0f };
    control.mouseWheelMove (makeLeftButtonEvent (control, p, p), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    control.mouseDoubleClick (makeLeftButtonEvent (control, p, p, {}, 2));
    EXPECT_EQ (control.getCurrentText(), "SC HPF: OFF");
}

TEST (ScFilterControl, ColourFadesWithSmoothstepOverTheValueChange)
{
    StubbedControl control (false, 100.0f);
    EXPECT_EQ (control.getCurrentColour(), Theme::accent) << "configure takes the colour without a fade";

    control.frequency = 0.0f;   // switched off elsewhere, for example by automation
    // refresh sees the new value and starts the fade, but at time zero of the fade the colour is
    // still the accent.
    control.refresh();
    EXPECT_EQ (control.getCurrentColour(), Theme::accent);
    EXPECT_EQ (control.getCurrentText(), "SC HPF: OFF");

    // 37.5 ms is a quarter of the fade, so the fade lasts 150 ms. Smoothstep 3t^2 - 2t^3 at t =
    // 0.25 is 0.1875 - 0.03125 = 0.15625.
    control.nowMs += 37.5;      // t = 0.25, smoothstep 0.15625
    control.refresh();
    EXPECT_EQ (control.getCurrentColour(), Theme::accent.interpolatedWith (Theme::controlFill, 0.15625f));

    // This brings the total to 150 ms, the end of the fade, so the colour is fully the idle fill.
    control.nowMs += 112.5;
    control.refresh();
    EXPECT_EQ (control.getCurrentColour(), Theme::controlFill);
}

TEST (ScFilterControl, PaintsThePillInTheCurrentColour)
{
    StubbedControl control (false, 100.0f);
    auto image = tarno::test::paintToImage (control, true);

    // (70, 2) lies inside the top edge of the pill, away from the text.
    EXPECT_TRUE (tarno::test::coloursClose (image.getPixelAt (70, 2), Theme::accent));
    EXPECT_EQ (image.getPixelAt (0, 15).getAlpha(), 0) << "one pixel of margin";
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "rounded corner";

    // Some white text is set in the middle band, none at the top.
    int white = 0;
    // Counts near-white pixels in rows 8 to 21 across the whole width, as evidence that text was
    // drawn.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 8; y < 22; ++y)
            white += tarno::test::coloursClose (image.getPixelAt (x, y), Theme::white, 40) ? 1 : 0;
    EXPECT_GT (white, 20);

    // Once off and faded, the fill is the idle colour.
    control.frequency = 0.0f;
    control.refresh();
    // No refresh follows the clock step, so the painted fill shows that painting takes the colour
    // at the current time.
    control.nowMs += 200.0;
    image = tarno::test::paintToImage (control, true);
    EXPECT_TRUE (tarno::test::coloursClose (image.getPixelAt (70, 2), Theme::controlFill));
}

} // namespace
