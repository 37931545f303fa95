// The in-window dialogs with real keyboard focus: the editor sits on a virtual display and keys
// arrive through its window, as a user's keys would.

#include "gui/editor/EditorTestSupport.h"
#include "gui/toolkit/dialogs/ConfirmContent.h"
#include "gui/toolkit/dialogs/DialogLaunchers.h"
#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"
#include "gui/toolkit/dialogs/PresetNameContent.h"
#include "tests/gui/toolkit/dialogs/DialogDisplayTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tarno::gui::QelDialog
{
namespace
{
class DialogFrameworkDisplay : public test::EditorTest
{
protected:
    DialogFrameworkDisplay() : window (test::showInFocusedWindow (openEditor()))
    {
        windowHasFocus = editor().hasKeyboardFocus (true);
    }

    ~DialogFrameworkDisplay() override { window.reset(); }

    void press (const juce::KeyPress& key) { test::pressKey (editor(), key); }

    PresetNameContent* nameContent() { return test::shownDialog<PresetNameContent> (editor()); }

    /** Shows the preset-name dialog and waits until its field has the focus and all its text
        is selected. */
    PresetNameContent& showPresetName (const juce::String& initialText)
    {
        showPresetNameDialog (&editor(), "Save Preset", "Enter a name for the new preset", initialText,
                              [this] (int r, const juce::String& text) { results.emplace_back (r, text); });

        auto* content = nameContent();
        EXPECT_NE (content, nullptr);
        test::pumpMessages (30);  // what the dialog posted when it opened
        const auto whole = juce::Range<int> (0, initialText.length());
        EXPECT_TRUE (test::runMessageLoopUntil ([&]
        {
            return content->textEditor.hasKeyboardFocus (false) && content->textEditor.getHighlightedRegion() == whole;
        })) << "the field has the focus with all its text selected";

        return *content;
    }

    std::unique_ptr<test::DesktopWindow> window;
    bool windowHasFocus = false;
    std::vector<std::pair<int, juce::String>> results;
};

TEST_F (DialogFrameworkDisplay, TypingAndReturnInThePresetNameField)
{
    ASSERT_TRUE (windowHasFocus);

    auto& content = showPresetName ("My Preset");
    const juce::Component::SafePointer<juce::Component> shownContent (&content);

    test::typeText (editor(), "Ki");

    // The editor puts its layers back in order (as after any state change) and brings the
    // dialog to the front with the focus: the field keeps the keyboard.
    editor().refreshOverlayOrder();
    EXPECT_TRUE (content.textEditor.hasKeyboardFocus (false));
    test::typeText (editor(), "ck");
    EXPECT_EQ (content.textEditor.getText(), "Kick") << "typing replaces the selection";

    // Escape stays in the field.
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    test::pumpMessages (30);
    ASSERT_NE (shownContent.getComponent(), nullptr);
    EXPECT_TRUE (results.empty());

    // Return closes the dialog once the field has finished with the key.
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_NE (shownContent.getComponent(), nullptr);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! results.empty(); }));

    EXPECT_EQ (results, (std::vector<std::pair<int, juce::String>> { { 1, "Kick" } }));
    EXPECT_EQ (shownContent.getComponent(), nullptr);
    EXPECT_EQ (editor().openOverlayCount.load(), 0);
    EXPECT_TRUE (test::runMessageLoopUntil ([this] { return editor().hasKeyboardFocus (false); }))
        << "the window takes the keyboard back";
}

TEST_F (DialogFrameworkDisplay, ConfirmDialogTakesEscapeAndReturn)
{
    ASSERT_TRUE (windowHasFocus);

    for (const auto& [key, expected] : { std::pair (juce::KeyPress::escapeKey, 0), std::pair (juce::KeyPress::returnKey, 1) })
    {
        std::vector<int> got;
        showConfirmDialog (&editor(), "Delete Preset", "Gone?", "Delete", "Cancel", [&got] (int r) { got.push_back (r); });
        auto* host = editor().currentOverlay.getComponent();
        ASSERT_TRUE (test::runMessageLoopUntil ([host] { return host->hasKeyboardFocus (true); }));

        press (juce::KeyPress (key));
        test::pumpMessages (20);
        EXPECT_EQ (got, std::vector<int> { expected });
        EXPECT_EQ (editor().openOverlayCount.load(), 0);
    }
}

TEST_F (DialogFrameworkDisplay, ReturnWhileTheWindowClosesLeavesNothingBehind)
{
    ASSERT_TRUE (windowHasFocus);
    auto& content = showPresetName ("Kick");
    const juce::Component::SafePointer<juce::Component> shownContent (&content);

    press (juce::KeyPress (juce::KeyPress::returnKey));
    window.reset();
    closeEditor();
    test::pumpMessages (50);

    EXPECT_EQ (shownContent.getComponent(), nullptr);
    EXPECT_TRUE (results.empty());
}

} // namespace
} // namespace tarno::gui::QelDialog
