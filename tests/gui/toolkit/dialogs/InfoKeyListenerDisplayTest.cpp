// The keyboard shortcuts against keyboard focus on a (virtual) display: a focused text field
// keeps its letters, and keys pressed in the window reach the shortcuts.

#include "gui/toolkit/dialogs/DialogLaunchers.h"
#include "gui/toolkit/dialogs/InfoKeyListener.h"
#include "tests/gui/editor/DesktopEditorSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
namespace
{
    using KeyListenerDisplayTest = DesktopEditorTest;

    // Builds a key press whose key code is the upper-case letter and whose text character is the
    // letter as given, with no modifiers; 'b' gives key code 'B' with text 'b'.
    juce::KeyPress letter (juce::juce_wchar c) { return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (c), {}, c); }
} // namespace

TEST_F (KeyListenerDisplayTest, KeysPressedInTheWindowReachTheShortcuts)
{
    auto& e = openOnDesktop();
    // The peer hands a key to whichever component holds keyboard focus, so the test waits until
    // the editor or one of its children has it.
    ASSERT_TRUE (runMessageLoopUntil ([&e] { return e.hasKeyboardFocus (true); }));

    const auto bypassBefore = get (ParamIds::bypass);
    // The key goes in through the window's peer, as one pressed on the display would, rather than
    // straight to the listener.
    window->getPeer()->handleKeyPress (letter ('b'));
    EXPECT_NE (get (ParamIds::bypass), bypassBefore);
}

TEST_F (KeyListenerDisplayTest, FocusedTextFieldKeepsItsLetters)
{
    auto& e = openOnDesktop();
    juce::TextEditor field;
    field.setBounds (300, 340, 200, 24);
    e.addAndMakeVisible (field);
    field.grabKeyboardFocus();
    // Focus moves through the message loop, so the test waits for it before asking whether text
    // entry is active.
    ASSERT_TRUE (runMessageLoopUntil ([&field] { return field.hasKeyboardFocus (false); }));
    ASSERT_TRUE (e.isTextEntryActive());

    const auto bypassBefore = get (ParamIds::bypass);
    const auto slotA = processor->isSlotAActive();

    // Asked directly with the field as origin, the listener must decline every shortcut letter and
    // leave it to the field.
    for (auto c : { 'b', 'a', 'c', 'm', 'i' })
        EXPECT_FALSE (e.infoKeyListener->keyPressed (letter (c), &field)) << (char) c;

    // Through the peer, these two letters land in the focused field as "ba", and neither bypass
    // nor the active slot changes.
    window->getPeer()->handleKeyPress (letter ('b'));
    window->getPeer()->handleKeyPress (letter ('a'));

    EXPECT_EQ (field.getText(), "ba") << "typed into the field";
    EXPECT_EQ (get (ParamIds::bypass), bypassBefore);
    EXPECT_EQ (processor->isSlotAActive(), slotA);

    // The field lives on the stack, so it is taken out of the editor before it goes out of scope.
    e.removeChildComponent (&field);
}

TEST_F (KeyListenerDisplayTest, LettersChangeNothingBehindAConfirmation)
{
    auto& e = openOnDesktop();
    int result = -1;
    gui::QelDialog::showConfirmDialog (&e, "Delete Preset", "Delete the preset?", "Delete", "Cancel",
                                       [&result] (int r) { result = r; });
    // The open confirmation counts as one overlay on the editor.
    ASSERT_EQ (e.openOverlayCount.load(), 1);
    // Gives the dialog turns of the message loop to settle before any keys arrive.
    pumpMessages (50);

    const auto bypassBefore = get (ParamIds::bypass);
    const auto vintageBefore = get (ParamIds::vintage);
    const auto advancedOpen = e.advancedButton.getToggleState();

    for (auto c : { 'b', 'a', 'c', 'm', 'i' })
        window->getPeer()->handleKeyPress (letter (c));

    pumpMessages (50);
    EXPECT_EQ (get (ParamIds::bypass), bypassBefore);
    EXPECT_EQ (get (ParamIds::vintage), vintageBefore);
    EXPECT_TRUE (processor->isSlotAActive());
    EXPECT_EQ (e.advancedButton.getToggleState(), advancedOpen);
    EXPECT_EQ (e.openOverlayCount.load(), 1) << "the confirmation is still asking";
    // A result of -1 means the callback never ran, so no letter chose either button.
    EXPECT_EQ (result, -1);
}

} // namespace tarno::test
