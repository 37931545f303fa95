// The keyboard shortcuts: which key becomes which editor command, and when keys are left alone.

#include "gui/toolkit/dialogs/EditorCommandId.h"
#include "gui/toolkit/dialogs/InfoKeyListener.h"
#include "tests/gui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarno::gui::QelDialog
{
namespace
{
    namespace Cmd = EditorCommandId;

    /** The real editor, except that it records the commands it is handed. */
    struct CommandRecordingEditor : TarnoAudioProcessorEditor
    {
        using TarnoAudioProcessorEditor::TarnoAudioProcessorEditor;
        // Records each command id instead of running it; press reads the list as soon as
        // keyPressed returns.
        void handleCommandMessage (int commandId) override { commands.push_back (commandId); }
        std::vector<int> commands;
    };

    juce::KeyPress letter (juce::juce_wchar c, juce::ModifierKeys mods = {})
    {
        return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (c), mods, c);
    }

    // Arrow keys carry no text character, hence 0.
    juce::KeyPress arrow (int keyCode, juce::ModifierKeys mods = {}) { return juce::KeyPress (keyCode, mods, 0); }

    // These modifier sets are used to check that shortcut keys held with a modifier are left
    // alone.
    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
    const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
    const juce::ModifierKeys command { juce::ModifierKeys::commandModifier };

    struct KeyListenerTest : ::testing::Test
    {
        KeyListenerTest()
        {
            processor->loadDefaultPresetOnce();
            editor = std::make_unique<CommandRecordingEditor> (*processor);
        }

        ~KeyListenerTest() override
        {
            // The editor is reset before the pump, so pending messages drain while the processor
            // still exists.
            editor.reset();
            test::pumpMessages (5);
        }

        /** The command the key gave (0 for none), checking that "used" matches. */
        int press (const juce::KeyPress& key)
        {
            // Cleared so that only the commands from this key count.
            editor->commands.clear();
            const auto used = editor->infoKeyListener->keyPressed (key, editor.get());
            // A key that records nothing gives 0. At most one command may come per key, and
            // keyPressed must return true exactly when one came: 'b' returns true with
            // toggleBypass, while 'x' returns false with nothing recorded.
            const auto given = editor->commands.empty() ? 0 : editor->commands.front();
            EXPECT_LE (editor->commands.size(), 1u);
            EXPECT_EQ (used, given != 0);
            return given;
        }

        /** True when none of the shortcut keys gives a command. */
        bool allShortcutsIgnored()
        {
            // The same keys that give commands in KeysToCommands; the loop stops at the first one
            // that still gives a command.
            for (const auto& key : { letter ('i'), letter ('a'), letter ('b'), letter ('c'), letter ('m'), letter ('p'),
                                     arrow (juce::KeyPress::rightKey, shift), arrow (juce::KeyPress::leftKey, shift) })
                if (press (key) != 0)
                    return false;

            return true;
        }

        std::unique_ptr<TarnoAudioProcessor> processor = std::make_unique<TarnoAudioProcessor>();
        std::unique_ptr<CommandRecordingEditor> editor;
    };
} // namespace

TEST_F (KeyListenerTest, KeysToCommands)
{
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        // A case with 0 also expects keyPressed to return false, because press checks "used"
        // against the command.
        int command;   // 0: the key is not used
    };

    const Case cases[] = {
        { "i", letter ('i'), Cmd::toggleAdvancedPanel },
        { "I", letter ('I'), Cmd::toggleAdvancedPanel },
        { "a", letter ('a'), Cmd::switchSlot },
        { "A", letter ('A'), Cmd::switchSlot },
        { "Shift+A", letter ('A', shift), Cmd::switchSlot },
        { "b", letter ('b'), Cmd::toggleBypass },
        { "Shift+B", letter ('B', shift), Cmd::toggleBypass },
        { "c", letter ('c'), Cmd::copySlotToOther },
        { "C", letter ('C'), Cmd::copySlotToOther },
        { "m", letter ('m'), Cmd::toggleMod },
        { "M", letter ('M'), Cmd::toggleMod },
        { "p", letter ('p'), Cmd::showPresetMenu },
        { "P", letter ('P'), Cmd::showPresetMenu },
        { "Shift+Right", arrow (juce::KeyPress::rightKey, shift), Cmd::nextPreset },
        { "Shift+Left", arrow (juce::KeyPress::leftKey, shift), Cmd::previousPreset },
        { "Right", arrow (juce::KeyPress::rightKey), 0 },
        { "Left", arrow (juce::KeyPress::leftKey), 0 },
        { "Shift+Up", arrow (juce::KeyPress::upKey, shift), 0 },
        { "g (the editor's own key)", letter ('g'), 0 },
        { "G (the editor's own key)", letter ('G'), 0 },
        { "x", letter ('x'), 0 },
        { "Ctrl+C", letter ('c', ctrl), 0 },
        { "Ctrl+B", letter ('b', ctrl), 0 },
        { "Ctrl+Shift+A", letter ('A', ctrl.withFlags (juce::ModifierKeys::shiftModifier)), 0 },
        { "Alt+A", letter ('a', alt), 0 },
        { "Alt+P", letter ('p', alt), 0 },
        { "Command+M", letter ('m', command), 0 },
        { "Ctrl+Shift+Right", arrow (juce::KeyPress::rightKey, shift.withFlags (juce::ModifierKeys::ctrlModifier)), 0 },
        { "Alt+Shift+Left", arrow (juce::KeyPress::leftKey, shift.withFlags (juce::ModifierKeys::altModifier)), 0 },
    };

    // For example, "Ctrl+C" builds letter('c', ctrl) and expects 0, while plain "c" expects
    // copySlotToOther.
    for (const auto& c : cases)
        EXPECT_EQ (press (c.key), c.command) << c.what;
}

TEST_F (KeyListenerTest, NothingWhileShortcutsAreOffButGStillShowsTheDeveloperPage)
{
    // With shortcuts off, the listener gives no command for any shortcut key.
    processor->setUiShortcutsEnabled (false);
    EXPECT_TRUE (allShortcutsIgnored());

    // G is called on the editor itself, not through the listener, and still opens the developer
    // page.
    EXPECT_TRUE (editor->keyPressed (letter ('g')));
    EXPECT_TRUE (editor->devPage.isVisible());

    processor->setUiShortcutsEnabled (true);
    // Turning shortcuts back on makes the keys work again.
    EXPECT_EQ (press (letter ('b')), Cmd::toggleBypass);
}

TEST_F (KeyListenerTest, NothingWhileTheRatioEntryIsOpen)
{
    // Opening the ratio label's text editor makes the editor report that text entry is active.
    editor->ratioValueLabel.showEditor();
    ASSERT_TRUE (editor->isTextEntryActive());
    EXPECT_TRUE (allShortcutsIgnored());

    // Closing the label's editor ends text entry, so the shortcuts come back.
    editor->ratioValueLabel.hideEditor (true);
    EXPECT_EQ (press (letter ('a')), Cmd::switchSlot);
}

TEST_F (KeyListenerTest, NothingWhileADialogIsOpen)
{
    auto dialog = std::make_unique<juce::Component>();
    auto* open = dialog.get();
    // The overlay is handed over as ownership, and the raw pointer is kept so that removeOverlay
    // can find it.
    editor->addOverlay (std::move (dialog));
    ASSERT_EQ (editor->openOverlayCount.load(), 1);
    EXPECT_TRUE (allShortcutsIgnored());

    editor->removeOverlay (open);
    EXPECT_EQ (press (letter ('m')), Cmd::toggleMod);
}

TEST (KeyListenerWithoutEditor, LeavesKeysAloneWhenItsEditorIsGoneOrNoEditor)
{
    auto other = std::make_unique<juce::Component>();
    // The listener is built on a plain Component, so it has no editor to hand commands to and
    // declines the key.
    InfoKeyListener listener (*other);
    EXPECT_FALSE (listener.keyPressed (letter ('b'), other.get())) << "not an editor";

    // After its component is deleted, the listener is still called and must decline the key
    // without touching the component.
    other.reset();
    EXPECT_FALSE (listener.keyPressed (letter ('b'), nullptr)) << "editor deleted";
}

// The keys on the real editor, end to end.
class ShortcutEffectsTest : public test::EditorTest
{
};

TEST_F (ShortcutEffectsTest, CCopiesTheActiveSlotButCtrlCDoesNot)
{
    auto& e = openEditor();
    // Attack is set in slot A, which is active at this point.
    set (ParamIds::attack, 7.5f);

    // Ctrl+C is declined, so slot B still holds its own attack value.
    EXPECT_FALSE (e.infoKeyListener->keyPressed (letter ('c', ctrl), &e));
    processor->switchToSlotB();
    EXPECT_NE (get (ParamIds::attack), 7.5f) << "Ctrl+C must leave slot B alone";

    processor->switchToSlotA();
    // Plain c copies the active slot A into B, so B then reads 7.5.
    EXPECT_TRUE (e.infoKeyListener->keyPressed (letter ('c'), &e));
    processor->switchToSlotB();
    EXPECT_FLOAT_EQ (get (ParamIds::attack), 7.5f);
}

TEST_F (ShortcutEffectsTest, BTogglesBypassAndShiftAJumpsToTheOtherSlot)
{
    auto& e = openEditor();
    const auto bypassBefore = get (ParamIds::bypass);

    // The shortcut still works with Shift held.
    EXPECT_TRUE (e.infoKeyListener->keyPressed (letter ('B', shift), &e));
    EXPECT_NE (get (ParamIds::bypass), bypassBefore);

    ASSERT_TRUE (processor->isSlotAActive());
    EXPECT_TRUE (e.infoKeyListener->keyPressed (letter ('A', shift), &e));
    EXPECT_FALSE (processor->isSlotAActive());
    // The selected slot button follows the switch to B.
    EXPECT_TRUE (e.slotBButton.isSelected());
}

} // namespace tarno::gui::QelDialog
