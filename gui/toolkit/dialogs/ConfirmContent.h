#pragma once

#include "gui/toolkit/dialogs/QelModalContent.h"

#include <functional>

namespace tarno::gui::QelDialog
{
/** A question or a notice: brand and title in the header, a centred message, and a confirm
    button with an optional cancel button. 480 x 180. Message thread only. */
class ConfirmContent : public QelModalContent
{
public:
    /** An empty confirmText gives "OK"; an empty cancelText hides the cancel button. The
        button texts are shown in upper case. */
    ConfirmContent (const juce::String& title, const juce::String& message,
                    const juce::String& confirmText, const juce::String& cancelText);

    /** @internal */
    void resized() override;

    juce::Label brandLabel, titleLabel, messageLabel;
    BarButton confirmButton { "OK", dialogFont (16.0f) };
    BarButton cancelButton { "CANCEL", dialogFont (16.0f) };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};

/** The buttons close the dialog (confirm 1, cancel 0) and the host takes the content's
    look-and-feel. Nothing without both a content and a host. */
void wireConfirmContent (ConfirmContent* content, juce::Component* host, std::function<void (int)> close);

} // namespace tarno::gui::QelDialog
