/*
 * Builds the confirm dialog's labels and buttons, places them in a 480 by 180 frame, and connects
 * the buttons to the dialog's close callback through the base-class helpers.
 */
#include "gui/toolkit/dialogs/ConfirmContent.h"

namespace tarno::gui::QelDialog
{
namespace
{
    constexpr int contentWidth = 480;
    constexpr int contentHeight = 180;
    constexpr int maxHeaderHeight = 40;
    constexpr int messageInset = 14;       // from the left and right edges
    constexpr int maxMessageBand = 80;     // header to buttons, the message keeping 12 pixels free
    constexpr int messageBottomGap = 12;
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
                                const juce::String& confirmText, const juce::String& cancelText)
{
    addHeaderAndMessage (brandLabel, titleLabel, messageLabel, title, message);
    addDialogButton (confirmButton, confirmText.isEmpty() ? juce::String ("OK") : confirmText);
    addDialogButton (cancelButton, cancelText.isEmpty() ? juce::String ("CANCEL") : cancelText);
    // The cancel button is still created with the text "CANCEL", but it is hidden when no cancel
    // text is given.
    cancelButton.setVisible (cancelText.isNotEmpty());

    setSize (contentWidth, contentHeight);
}

void ConfirmContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The header takes at most 40 pixels, or less when the component is shorter.
    const auto headerHeight = juce::jmin (h, maxHeaderHeight);

    layOutHeader (brandLabel, titleLabel, headerHeight);
    // At the default size the message band is min(140, 80) − 12 = 68 pixels tall and 480 − 28 =
    // 452 wide. jmax keeps both at zero for tiny sizes.
    messageLabel.setBounds (messageInset, headerHeight + headerInset,
                            juce::jmax (0, w - 2 * messageInset),
                            juce::jmax (0, juce::jmin (h - headerHeight, maxMessageBand) - messageBottomGap));
    layOutButtons (confirmButton, cancelButton);
}

void wireConfirmContent (ConfirmContent* content, juce::Component* host, std::function<void (int)> close)
{
    // With either pointer null, nothing is wired and the buttons do not close the dialog.
    if (content == nullptr || host == nullptr)
        return;

    content->wireButtons (*host, content->confirmButton, content->cancelButton, close);
}

} // namespace tarno::gui::QelDialog
