/*
 * Builds and lays out a dialog that asks for one or more lines of text. The constructor adds the
 * header and message through the base class, sets up the field's behaviour and colours, and adds
 * the two buttons. Return is tied to onSubmit only in single-line mode, and returnKeyConfirms
 * reports the same flag. resized stacks header, message band, text field and buttons from top to
 * bottom. It clamps every size at zero, so a very small dialog still gets valid bounds.
 */
#include "gui/toolkit/dialogs/TextInputContent.h"

#include "gui/toolkit/Theme.h"

namespace tarno::gui::QelDialog
{
namespace
{
    constexpr int contentWidth = 640;
    constexpr int contentHeight = 384;
    // The message label gets this band minus bandGap, so at most 28 px tall.
    constexpr int maxMessageBand = 40;     // the message, then bandGap free
    constexpr int bandGap = 12;            // free below the message and below the field
    // With the default 384 px height: header 48, rest 336, message band 40, field height min(296,
    // 224) - 12 = 212.
    constexpr int belowFieldReserve = 160; // the field and its gap end at least this far above the bottom edge

    const juce::Colour highlightColour { 0x42D368AC };
    const juce::Colour caretColour { 0xFFD368AC };
    const juce::Colour scrollTrackColour { 0xFF383838 };
    constexpr juce::uint8 scrollThumbAlpha = 0x80;
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
                                    const juce::String& initialText, bool isSingleLine)
    : singleLine (isSingleLine)
{
    addHeaderAndMessage (brandLabel, titleLabel, messageLabel, title, message);

    addAndMakeVisible (textEditor);
    // The second argument turns on word wrap, which matters only in multi-line mode.
    textEditor.setMultiLine (! singleLine, true);
    // In single-line mode Return does not go into the text, so it can reach onReturnPressed below.
    textEditor.setReturnKeyStartsNewLine (! singleLine);
    textEditor.setFont (dialogFont (16.0f));
    textEditor.setText (initialText, true);
    textEditor.setJustification (juce::Justification::centred);
    textEditor.setColour (juce::TextEditor::backgroundColourId, Theme::controlFill);
    textEditor.setColour (juce::TextEditor::textColourId, Theme::white);
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::highlightColourId, highlightColour);
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, Theme::white);
    textEditor.setColour (juce::CaretComponent::caretColourId, caretColour);
    textEditor.setColour (juce::ScrollBar::thumbColourId, Theme::white.withAlpha (scrollThumbAlpha));
    textEditor.setColour (juce::ScrollBar::trackColourId, scrollTrackColour);

    addDialogButton (confirmButton, "CONFIRM");
    addDialogButton (cancelButton, "CANCEL");

    // No handler is installed for multi-line fields, where Return inserts a new line instead.
    if (singleLine)
        textEditor.onReturnPressed = [this]
        {
            if (onSubmit)
                onSubmit();
        };

    setSize (contentWidth, contentHeight);
}

// Return confirms exactly when the field is single-line, matching the Return handling set up in
// the constructor.
bool TextInputContent::returnKeyConfirms() const
{
    return singleLine;
}

void TextInputContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Clamped so that a dialog shorter than the header leaves rest at zero rather than negative.
    const auto headerHeight = juce::jmin (h, maxHeaderHeight);
    const auto rest = h - headerHeight;
    const auto messageBand = juce::jmin (rest, maxMessageBand);

    layOutHeader (brandLabel, titleLabel, headerHeight);
    messageLabel.setBounds (edgeInset, headerHeight + headerInset, juce::jmax (0, w - 2 * edgeInset),
                            juce::jmax (0, messageBand - bandGap));
    // The field's height is capped twice: by what remains below the message band, and by the
    // belowFieldReserve limit.
    textEditor.setBounds (fieldInset, headerHeight + headerInset + messageBand, juce::jmax (0, w - 2 * fieldInset),
                          juce::jmax (0, juce::jmin (rest - messageBand, h - belowFieldReserve) - bandGap));
    layOutButtons (confirmButton, cancelButton);
}

} // namespace tarno::gui::QelDialog
