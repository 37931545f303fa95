// The knob's inline numeric entry on a real (virtual) display: keyboard focus, Return, Escape
// and loss of focus go through JUCE's own label and text-editor handling.

#include "gui/toolkit/InteractiveSlider.h"
#include "tests/gui/toolkit/DisplayTestSupport.h"
#include "tests/gui/toolkit/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using tarno::gui::InteractiveSlider;

// Puts an InteractiveSlider and a second focusable TextEditor in a window on the desktop and waits
// for the focus, so that focus changes go through the real window system.
struct InlineEditorTest : public ::testing::Test
{
    juce::Component window;
    InteractiveSlider slider;
    juce::TextEditor elsewhere;   // something else that can take the keyboard focus

    void SetUp() override
    {
        slider.setRange (0.0, 100.0);
        slider.setValue (50.0);
        slider.valueFontHeight = 18.0f;
        slider.setBounds (20, 20, 100, 100);
        elsewhere.setBounds (150, 20, 100, 30);

        window.setSize (300, 160);
        window.addAndMakeVisible (slider);
        window.addAndMakeVisible (elsewhere);
        window.addToDesktop (0);
        window.setVisible (true);
        window.toFront (true);
        // The assertion ends the test in SetUp if the window never gets the keyboard focus or the
        // process never becomes the foreground one.
        ASSERT_TRUE (tarno::test::waitForKeyboardFocus (window));
    }

    void TearDown() override
    {
        // Any open entry is closed before the window leaves the desktop, and the pump then lets
        // pending messages run.
        slider.dismissInlineEditor();
        window.removeFromDesktop();
        pump (20);
    }

    static void pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    juce::TextEditor* openEntry()
    {
        const juce::Point<float> p { 50.0f, 50.0f };
        // A left-button double click (click count 2) at the knob's centre opens the entry; the
        // pump lets the label create its editor and take the focus.
        slider.mouseDoubleClick (tarno::test::makeLeftButtonEvent (slider, p, p, {}, 2));
        pump (50);

        auto* label = slider.getInlineEditor();
        // Null when no entry is open or when its label has no active editor.
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    }

    static void type (juce::TextEditor& editor, const juce::String& text)
    {
        for (auto c : text)
            editor.keyPressed (juce::KeyPress ((int) c, {}, c));
    }

    void expectClosed()
    {
        // A closed entry leaves no label, no editing state and no child components behind.
        EXPECT_EQ (slider.getInlineEditor(), nullptr);
        EXPECT_FALSE (slider.isInlineEditing());
        EXPECT_EQ (slider.getNumChildComponents(), 0);

        // The readout shows for 15 s after an entry, committed or not.
        EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 1.0f);
        EXPECT_EQ (slider.getTimerInterval(), 15000);
    }
};

TEST_F (InlineEditorTest, DoubleClickOpensAnEmptyFocusedFieldInTheMiddle)
{
    auto* editor = openEntry();
    ASSERT_NE (editor, nullptr);

    EXPECT_TRUE (slider.isInlineEditing());
    EXPECT_TRUE (editor->hasKeyboardFocus (false));
    EXPECT_TRUE (editor->getText().isEmpty());
    EXPECT_TRUE (editor->isCaretVisible());
    EXPECT_FLOAT_EQ (slider.getValueTextAlpha(), 0.0f) << "the readout gives way to the field";

    // The field spans the width, is the font height plus 2 high and sits in the middle.
    EXPECT_EQ (slider.getInlineEditor()->getBounds(), juce::Rectangle<int> (0, 40, 100, 20));
    EXPECT_EQ (editor->getBounds(), slider.getInlineEditor()->getLocalBounds());
}

TEST_F (InlineEditorTest, ReturnCommitsEscapeAndLossOfFocusDiscard)
{
    enum class Finish { returnKey, escapeKey, focusLoss };
    struct Case { const char* typed; Finish finish; double expected; };

    const Case cases[] {
        { "2.3", Finish::returnKey, 2.3 },       // rounded, not truncated to 2.29
        { "12abc", Finish::returnKey, 50.0 },    // does not parse: the value stays
        { "42", Finish::escapeKey, 50.0 },
        { "42", Finish::focusLoss, 50.0 },
    };

    for (const auto& c : cases)
    {
        // The Finish value is cast to int to name the case in failure messages.
        SCOPED_TRACE (c.typed + juce::String (" finished by ") + juce::String ((int) c.finish));
        // All cases share one slider, so its value is reset to 50 before each.
        slider.setValue (50.0);

        auto* editor = openEntry();
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (editor->hasKeyboardFocus (false));
        type (*editor, c.typed);

        switch (c.finish)
        {
            case Finish::returnKey: editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); break;
            case Finish::escapeKey: editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); break;
            // The focus moves to the other editor, which must discard the entry just as Escape
            // does.
            case Finish::focusLoss: elsewhere.grabKeyboardFocus(); break;
        }

        // Committing and closing happen through the message loop, so it runs before the value is
        // read.
        pump (50);
        EXPECT_DOUBLE_EQ (slider.getValue(), c.expected);
        expectClosed();
    }
}

TEST_F (InlineEditorTest, DismissClosesWithoutCommitting)
{
    auto* editor = openEntry();
    ASSERT_NE (editor, nullptr);

    type (*editor, "42");
    slider.dismissInlineEditor();
    pump (50);

    EXPECT_DOUBLE_EQ (slider.getValue(), 50.0);
    EXPECT_EQ (slider.getInlineEditor(), nullptr);
    EXPECT_FALSE (slider.isInlineEditing());
    // Unlike the keys that finish an entry, dismissing leaves no 15 s readout timer running.
    EXPECT_FALSE (slider.isTimerRunning());
}

// The knob is destroyed while its entry is open and the loop then runs; the test passes if nothing
// fails in between.
TEST_F (InlineEditorTest, DestroyingTheKnobWithAnOpenEntryIsSafe)
{
    auto knob = std::make_unique<InteractiveSlider>();
    knob->setBounds (20, 20, 100, 100);
    window.addAndMakeVisible (*knob);

    const juce::Point<float> p { 50.0f, 50.0f };
    knob->mouseDoubleClick (tarno::test::makeLeftButtonEvent (*knob, p, p, {}, 2));
    pump (20);
    ASSERT_NE (knob->getInlineEditor(), nullptr);

    knob.reset();
    pump (20);
    SUCCEED();
}

} // namespace
