#pragma once

#include "gui/toolkit/dialogs/QelDialogTextEditor.h"
#include "gui/toolkit/dialogs/QelModalContent.h"

#include <functional>

namespace tarno::gui::QelDialog
{
/** A dialog that asks for text: brand and title, a message, a text field and the buttons
    "CONFIRM" and "CANCEL". 640 x 384.

    Single-line, Return in the field calls onSubmit and Return confirms; multi-line, Return
    starts a new line in the field and only Ctrl+Return (reaching the host) confirms.
    Message thread only.
*/
class TextInputContent : public QelModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message,
                      const juce::String& initialText, bool singleLine);

    /** singleLine. */
    bool returnKeyConfirms() const override;

    /** @internal */
    void resized() override;

    /** Called for Return in a single-line field (empty by default). */
    std::function<void()> onSubmit;

    juce::Label brandLabel, titleLabel, messageLabel;
    QelDialogTextEditor textEditor;
    BarButton confirmButton { "CONFIRM", dialogFont (16.0f) };
    BarButton cancelButton { "CANCEL", dialogFont (16.0f) };
    const bool singleLine;

protected:
    /** The tallest the header row gets: the dialog's height, at most this. */
    static constexpr int maxHeaderHeight = 48;

    /** Pixels between the text field and the left and right edges. */
    static constexpr int fieldInset = 24;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};

} // namespace tarno::gui::QelDialog
