// Saving a preset from the keyboard, with real focus: the editor sits on a virtual display and
// keys arrive through its window.

#include "gui/editor/presets/PresetFlowsTestSupport.h"

#include "tests/gui/toolkit/dialogs/DialogDisplayTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
namespace
{
using tarno::gui::QelDialog::ConfirmContent;
using tarno::gui::QelDialog::PresetNameContent;

class PresetFlowsDisplay : public PresetFlows
{
protected:
    PresetFlowsDisplay() : window (showInFocusedWindow (openEditor()))
    {
        windowHasFocus = editor().hasKeyboardFocus (true);
    }

    ~PresetFlowsDisplay() override { window.reset(); }

    void press (const juce::KeyPress& key) { pressKey (editor(), key); }

    /** Waits for the name dialog with its field focused and its whole text selected. */
    PresetNameContent* waitForNameField()
    {
        auto* dialog = waitForDialog<PresetNameContent>();

        if (dialog == nullptr)
            return nullptr;

        pumpMessages (30);  // what the dialog posted when it opened
        auto& field = dialog->textEditor;
        const auto ready = runMessageLoopUntil ([&field]
        {
            return field.hasKeyboardFocus (false) && field.getHighlightedRegion().getLength() == field.getTotalNumChars();
        });

        return ready ? dialog : nullptr;
    }

    std::unique_ptr<DesktopWindow> window;
    bool windowHasFocus = false;
};

TEST_F (PresetFlowsDisplay, SaveAndOverwriteFromTheKeyboard)
{
    ASSERT_TRUE (windowHasFocus);
    set ("Attack", 3.3f);

    editor().requestSavePreset();
    ASSERT_NE (waitForNameField(), nullptr);
    typeText (editor(), "Lead");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([this] { return processor->getPresetKey (0) == "User/Lead"; }));
    EXPECT_TRUE (user.getChildFile ("Lead.qel").existsAsFile());
    EXPECT_EQ (editor().openOverlayCount.load(), 0);

    // Again: the field proposes "Lead"; Return asks to overwrite, Return again says yes.
    set ("Attack", 4.4f);
    editor().requestSavePreset();
    auto* dialog = waitForNameField();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->textEditor.getText(), "Lead");
    press (juce::KeyPress (juce::KeyPress::returnKey));

    auto* question = waitForDialog<ConfirmContent>();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->titleLabel.getText(), "Overwrite Preset");
    ASSERT_TRUE (runMessageLoopUntil ([this] { return host() != nullptr && host()->hasKeyboardFocus (false); }));
    press (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([this] { return editor().openOverlayCount.load() == 0; }));
    EXPECT_NEAR (presetValue (user.getChildFile ("Lead.qel"), "Attack"), 4.4f, 1e-4f);
    EXPECT_FALSE (processor->isSlotDirty (0));
}

} // namespace
} // namespace tarno::test
