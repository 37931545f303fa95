#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::gui::QelDialog
{
/** Shows a confirmation inside the editor (parent must be the TarnoAudioProcessorEditor;
    anything else shows nothing and never calls back). An empty confirmText gives "OK", an
    empty cancelText no cancel button. onResult gets 1 (confirm, Return) or 0 (cancel, Escape)
    exactly once. */
void showConfirmDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                        const juce::String& confirmText, const juce::String& cancelText,
                        std::function<void (int)> onResult);

/** Shows the one-line preset-name dialog inside the editor with initialText selected.
    onResult gets the result and the field's text at closing (also on cancel). */
void showPresetNameDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                           const juce::String& initialText,
                           std::function<void (int, const juce::String&)> onResult);

} // namespace tarno::gui::QelDialog
