/*
 * Offers two entry points that open modal dialogs through showDialog. Each supplies a factory that
 * builds the content from copied arguments, the matching wire function, and a result handler that
 * forwards to the caller's callback.
 */
#include "gui/toolkit/dialogs/DialogLaunchers.h"

#include "gui/toolkit/dialogs/ConfirmContent.h"
#include "gui/toolkit/dialogs/PresetNameContent.h"
#include "gui/toolkit/dialogs/ShowDialog.h"

namespace tarno::gui::QelDialog
{
void showConfirmDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                        const juce::String& confirmText, const juce::String& cancelText,
                        std::function<void (int)> onResult)
{
    // The factory captures by value, so it holds its own copies of the strings however late it
    // runs.
    showDialog<ConfirmContent> (
        parent,
        [=] { return new ConfirmContent (title, message, confirmText, cancelText); },
        wireConfirmContent,
        [onResult = std::move (onResult)] (ConfirmContent*, int result)
        {
            // An empty onResult is skipped, so callers may pass no callback.
            if (onResult)
                onResult (result);
        });
}

void showPresetNameDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
                           const juce::String& initialText,
                           std::function<void (int, const juce::String&)> onResult)
{
    showDialog<PresetNameContent> (
        parent,
        [=] { return new PresetNameContent (title, message, initialText); },
        wirePresetNameContent,
        [onResult = std::move (onResult)] (PresetNameContent* content, int result)
        {
            // A null content passes an empty string, so the callback always receives a name
            // argument alongside the result.
            if (onResult)
                onResult (result, content != nullptr ? content->textEditor.getText() : juce::String());
        });
}

} // namespace tarno::gui::QelDialog
