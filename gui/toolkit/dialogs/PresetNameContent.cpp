/*
 * Builds the preset-name dialog on top of TextInputContent. The constructor fixes the size and the
 * message font. resized() centres the message and field in the space between the header and the
 * buttons. wirePresetNameContent() connects the buttons, the field's focus and its Return submit
 * to the close function it is given.
 */
#include "gui/toolkit/dialogs/PresetNameContent.h"

#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"

namespace tarno::gui::QelDialog
{
namespace
{
    constexpr int contentWidth = 640;
    constexpr int contentHeight = 224;
    constexpr int messageHeight = 16;
    constexpr int fieldTop = 36;               // below the header, before centring
    constexpr int fieldHeight = 32;
    constexpr int messageAndFieldHeight = fieldTop + fieldHeight;  // centred above the buttons

    void focusAndSelectAll (juce::TextEditor& field)
    {
        field.grabKeyboardFocus();
        field.setCaretPosition (0);
        field.selectAll();
    }
} // namespace

PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText)
    : TextInputContent (title, message, initialText, true)
{
    setSize (contentWidth, contentHeight);
    messageLabel.setFont (dialogFont (15.0f));
}

void PresetNameContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto headerHeight = juce::jmin (h, maxHeaderHeight);
    const auto buttonsY = h - buttonsFromBottom;
    // Example: with height 224, buttonsY is 180. With a 40-pixel header, offset = (180 - 40 - 68)
    // / 2 = 36, so the message sits at y 82 and the field at y 112.
    const auto offset = juce::jmax (0, (buttonsY - headerHeight - messageAndFieldHeight) / 2);

    layOutHeader (brandLabel, titleLabel, headerHeight);
    messageLabel.setBounds (edgeInset, headerHeight + headerInset + offset, juce::jmax (0, w - 2 * edgeInset), messageHeight);
    textEditor.setBounds (fieldInset, headerHeight + fieldTop + offset, juce::jmax (0, w - 2 * fieldInset), fieldHeight);
    layOutButtons (confirmButton, cancelButton);
}

void wirePresetNameContent (PresetNameContent* content, juce::Component* host, std::function<void (int)> close)
{
    if (content == nullptr || host == nullptr)
        return;

    content->wireButtons (*host, content->confirmButton, content->cancelButton, close);

    auto& field = content->textEditor;
    field.setReadOnly (false);
    field.setPopupMenuEnabled (true);
    focusAndSelectAll (field);

    // The SafePointer makes the posted call do nothing if the dialog has already closed and
    // deleted the field.
    juce::MessageManager::callAsync ([safeField = juce::Component::SafePointer<juce::TextEditor> (&field)]
                                     {
                                         if (safeField != nullptr)
                                             focusAndSelectAll (*safeField);
                                     });

    // Closing deletes the field, so it must not happen inside the field's key handling.
    content->onSubmit = [safeHost = juce::Component::SafePointer<juce::Component> (host), close]
    {
        // close is captured by value, so the posted call still has it after the content, and the
        // onSubmit that held it, have been deleted.
        juce::MessageManager::callAsync ([safeHost, close]
                                         {
                                             if (safeHost != nullptr)
                                                 callResult (close, 1);
                                         });
    };
}

} // namespace tarno::gui::QelDialog
