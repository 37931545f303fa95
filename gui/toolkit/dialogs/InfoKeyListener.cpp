/*
 * Turns key presses that reach the editor into EditorCommandId commands. keyPressed() first checks
 * that the editor still exists and is not closing, that no text entry or dialog is active, and
 * that shortcuts are allowed. Only then does it ask commandForKey() and call
 * handleCommandMessage() directly. Returning false leaves the key to other listeners.
 */
#include "gui/toolkit/dialogs/InfoKeyListener.h"

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "gui/toolkit/dialogs/EditorCommandId.h"

namespace tarno::gui::QelDialog
{
namespace
{
    /** The command a key stands for, or 0 for none; Ctrl, Alt or Command held give none. */
    int commandForKey (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();

        if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
            return 0;

        switch (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()))
        {
            case 'i': return EditorCommandId::toggleAdvancedPanel;
            case 'a': return EditorCommandId::switchSlot;
            case 'b': return EditorCommandId::toggleBypass;
            case 'c': return EditorCommandId::copySlotToOther;
            case 'p': return EditorCommandId::showPresetMenu;
            case 'm': return EditorCommandId::toggleMod;
            default: break;
        }

        if (! mods.isShiftDown())
            return 0;

        if (key.getKeyCode() == juce::KeyPress::rightKey)
            return EditorCommandId::nextPreset;

        if (key.getKeyCode() == juce::KeyPress::leftKey)
            return EditorCommandId::previousPreset;

        return 0;
    }
} // namespace

InfoKeyListener::InfoKeyListener (juce::Component& e) : editor (&e) {}

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The editor is looked up again on each press; once it is deleted, the SafePointer yields
    // null.
    auto* e = dynamic_cast<TarnoAudioProcessorEditor*> (editor.getComponent());

    if (e == nullptr || e->closing)
        return false;

    if (e->isTextEntryActive() || ! e->processorRef.getUiShortcutsEnabled())
        return false;

    // A dialog is modal: nothing may change behind it.
    if (e->openOverlayCount.load() > 0)
        return false;

    const auto command = commandForKey (key);

    if (command == 0)
        return false;

    e->handleCommandMessage (command);
    return true;
}

} // namespace tarno::gui::QelDialog

