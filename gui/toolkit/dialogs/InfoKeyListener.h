#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui::QelDialog
{
/** The editor's keyboard shortcuts: letter keys and Shift + arrows become EditorCommandId
    commands, handed straight to the editor's handleCommandMessage(). Message thread only. */
class InfoKeyListener : public juce::KeyListener
{
public:
    /** Serves the given editor (a TarnoAudioProcessorEditor), which it references weakly. */
    explicit InfoKeyListener (juce::Component& editor);

    /** True when the key became a command. */
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

private:
    juce::Component::SafePointer<juce::Component> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoKeyListener)
};

} // namespace tarno::gui::QelDialog
