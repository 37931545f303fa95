// The editor on a real (virtual) display, where keyboard focus and text entry go through JUCE's
// own key handling: the G key and the ratio label's entry.

#include "tests/gui/editor/DesktopEditorSupport.h"

#include "processor/ParameterIds.h"
#include "support/ButtonClicks.h"
#include "support/ComponentTestSupport.h"

#include <limits>

namespace
{
namespace Ids = tarno::ParamIds;
using tarno::test::pumpMessages;
using tarno::test::pumpUntil;

class EditorOnDesktop : public tarno::test::DesktopEditorTest
{
protected:
    /** A key as the focused component receives it from the window. */
    static bool press (const juce::KeyPress& key)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr && focused->getPeer() != nullptr
               && focused->getPeer()->handleKeyPress (key);
    }

    static juce::KeyPress letter (char c) { return juce::KeyPress (c, {}, (juce::juce_wchar) c); }

    /** A double-click as the window receives it from the display, at a point of the editor. */
    static void doubleClick (TarnoAudioProcessorEditor& e, juce::Point<float> position)
    {
        auto* peer = e.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        auto time = juce::Time::currentTimeMillis();

        for (int click = 0; click < 2; ++click)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, left,
                                    juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {},
                                    juce::MouseInputSource::defaultPressure, 0.0f, time += 20);
        }

        pumpMessages (50);
    }

    juce::TextEditor* openRatioEntry (TarnoAudioProcessorEditor& e)
    {
        const juce::Point<float> p { 20.0f, 100.0f };
        e.ratioFader.mouseDoubleClick (tarno::test::makeLeftButtonEvent (e.ratioFader, p, p, {}, 2));
        pumpMessages (50);
        return e.ratioValueLabel.getCurrentTextEditor();
    }
};

TEST_F (EditorOnDesktop, GKeyShowsAndHidesTheDeveloperPage)
{
    auto& e = openOnDesktop();
    ASSERT_TRUE (e.hasKeyboardFocus (true));

    EXPECT_TRUE (press (letter ('g')));
    EXPECT_TRUE (e.devPage.isVisible());
    EXPECT_TRUE (press (letter ('G')));
    EXPECT_FALSE (e.devPage.isVisible());
}

TEST_F (EditorOnDesktop, RatioEntryOpensEmptyAndCentredAndTakesTheKeys)
{
    auto& e = openOnDesktop();
    set (Ids::ratio, 4.0f);
    pumpMessages (20);

    // The value was showing in the label when the entry opens: the entry still starts empty.
    e.ratioFader.flashValueInLabel();
    ASSERT_TRUE (pumpUntil ([&e] { return e.ratioValueLabel.getText() != "ratio"; }));

    auto* entry = openRatioEntry (e);
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (entry->hasKeyboardFocus (false));
    EXPECT_TRUE (entry->getText().isEmpty());
    EXPECT_TRUE (entry->isCaretVisible());
    EXPECT_EQ (entry->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_TRUE (e.isTextEntryActive());

    // G types a letter instead of opening the developer page.
    EXPECT_TRUE (press (letter ('g')));
    EXPECT_FALSE (e.devPage.isVisible());
    EXPECT_EQ (entry->getText(), "g");

    entry->setText ("6.5");
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::returnKey)));
    pumpMessages (20);

    EXPECT_FLOAT_EQ (get (Ids::ratio), 6.5f);
    EXPECT_EQ (e.ratioValueLabel.getCurrentTextEditor(), nullptr);
    EXPECT_FALSE (e.isTextEntryActive());
}

TEST_F (EditorOnDesktop, EscapeInTheRatioEntryKeepsTheValueAndShowsIt)
{
    auto& e = openOnDesktop();
    set (Ids::ratio, 4.04f);
    pumpMessages (20);

    // Double-clicking the label itself while it shows the value text.
    e.ratioFader.flashValueInLabel();
    ASSERT_TRUE (pumpUntil ([&e] { return e.ratioValueLabel.getText() != "ratio"; }));

    doubleClick (e, e.ratioValueLabel.getBounds().getCentre().toFloat());

    auto* entry = e.ratioValueLabel.getCurrentTextEditor();
    ASSERT_NE (entry, nullptr);
    entry->setText ("9");

    // The label shows the value for a moment, then its caption again. The value is held until
    // the test has seen it, so that a slow machine cannot miss it, and then for the usual time.
    auto& timings = e.ratioFader.valueLabelTimings;
    const auto holdMs = timings.holdMs;
    timings.holdMs = std::numeric_limits<int>::max();

    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    pumpMessages (20);

    EXPECT_FLOAT_EQ (get (Ids::ratio), 4.04f) << "not rounded to the one-decimal text";
    EXPECT_EQ (e.ratioValueLabel.getCurrentTextEditor(), nullptr);

    EXPECT_TRUE (pumpUntil ([&e] { return e.ratioValueLabel.getText() == "4.0:1"; }));
    timings.holdMs = holdMs;
    EXPECT_TRUE (pumpUntil ([&e] { return e.ratioValueLabel.getText() == "ratio"; }));
}

TEST_F (EditorOnDesktop, ClosingTheAdvancedPageFadesAProxyAndTheWindowMayCloseMeanwhile)
{
    processor->setUiAdvPanelOpen (true);
    auto& e = openOnDesktop();
    auto& animator = juce::Desktop::getInstance().getAnimator();

    tarno::test::click (e.advancedButton);

    EXPECT_FALSE (e.advancedPanel.isVisible()) << "the page is hidden at once";
    EXPECT_TRUE (animator.isAnimating (&e.advancedPanel)) << "while its image fades out";

    // The window closes before the fade and the delayed re-ordering are over; both then end
    // without the editor.
    window.reset();
    closeEditor();
    EXPECT_TRUE (tarno::test::pumpUntilTimersDueWithin (300));
    EXPECT_TRUE (pumpUntil ([&animator] { return ! animator.isAnimating(); }));
}

} // namespace
