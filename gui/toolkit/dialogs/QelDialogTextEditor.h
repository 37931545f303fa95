#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::gui::QelDialog
{
/** The text field of a dialog: a juce::TextEditor that hands Return to its dialog.

    JUCE's text editor calls returnPressed() from inside its own key handling, so whatever
    onReturnPressed does must not delete the field there and then; the dialogs post their close
    instead (see wirePresetNameContent()). Message thread only.
*/
class QelDialogTextEditor : public juce::TextEditor
{
public:
    QelDialogTextEditor() = default;

    /** Called for Return in a single-line field; when empty, JUCE's own return notification
        is posted instead. */
    std::function<void()> onReturnPressed;

    /** @internal */
    void returnPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QelDialogTextEditor)
};

} // namespace tarno::gui::QelDialog
