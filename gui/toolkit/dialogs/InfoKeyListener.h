#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui::QelDialog
{
/** The editor's keyboard shortcuts: letter keys and Shift + arrows become EditorCommandId
    commands, handed straight to the editor's handleCommandMessage().

    I, A, B, C, P and M (either case, Shift allowed), Shift + right arrow and Shift + left
    arrow. A key is left alone while a text field (or the ratio entry) has the keyboard, while
    the shortcuts are switched off in the processor, while a dialog is open in the editor, and
    whenever Ctrl, Alt or Command is held, so that the host's own shortcuts (Ctrl+C and the
    like) never reach the plug-in's commands. G, which shows the developer page, is the editor's
    own key. Message thread only.
*/
class InfoKeyListener : public juce::KeyListener
{
public:
    /** Serves the given editor (a TarnoAudioProcessorEditor), which it references weakly. */
    explicit InfoKeyListener (juce::Component& editor);

    /** True when the key became a command; false when the editor is gone or the key is not
        a shortcut now. */
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

private:
    juce::Component::SafePointer<juce::Component> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoKeyListener)
};

} // namespace tarno::gui::QelDialog
