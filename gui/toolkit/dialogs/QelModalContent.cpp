/*
 * Provides the parts every dialog content shares: the card background, the header, message and
 * button styling, their layout, and the look-and-feel the host adopts. Subclasses call
 * addHeaderAndMessage() and addDialogButton() while building, layOutHeader() and layOutButtons()
 * from resized(), and wireButtons() once a host exists. From then on the buttons report 1 or 0
 * through callResult(). EmbeddedDialogHost reads returnKeyConfirms() to decide whether Return
 * confirms.
 */
#include "gui/toolkit/dialogs/QelModalContent.h"

#include "gui/toolkit/CardPainter.h"
#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/TextElision.h"
#include "gui/toolkit/Theme.h"
#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"

namespace tarno::gui::QelDialog
{
namespace
{
    constexpr float cardCornerRadius = 12.0f;
    constexpr float buttonCornerRadius = 12.0f;
    constexpr float textHeight = 16.0f;
    const juce::Colour headerTextColour { 0xFFF2F0E9 };
    const juce::String brandText ("queLIX  |");

    constexpr int buttonWidth = 128;
    constexpr int buttonHeight = 32;
    constexpr int buttonStep = 148;      // from the confirm button's left edge to the cancel button's
} // namespace

QelModalContent::QelModalContent()
{
    dialogLookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, Theme::controlFillHover);
    setOpaque (false);
}

QelModalContent::~QelModalContent() = default;

bool QelModalContent::returnKeyConfirms() const
{
    return true;
}

void QelModalContent::paint (juce::Graphics& g)
{
    auto style = makeDefaultCardStyle();
    style.cornerRadius = cardCornerRadius;
    drawCard (g, getLocalBounds().toFloat(), style);
}

void QelModalContent::wireButtons (juce::Component& host, BarButton& confirm, BarButton& cancel,
                                   const std::function<void (int)>& close)
{
    // Each lambda holds its own copy of close, and callResult() calls through a further copy. This
    // lets the call finish even though closing deletes these buttons and their onClick.
    confirm.onClick = [close] { callResult (close, 1); };
    cancel.onClick = [close] { callResult (close, 0); };
    host.setLookAndFeel (&dialogLookAndFeel);
}

juce::Font QelModalContent::dialogFont (float height)
{
    return juce::Font (makeMontserratMediumFontWithFallback (height));
}

void QelModalContent::addHeaderAndMessage (juce::Label& brand, juce::Label& title, juce::Label& message,
                                           const juce::String& titleText, const juce::String& messageText)
{
    brand.setText (brandText, juce::dontSendNotification);
    brand.setFont (juce::Font (makeMontserratBoldFont (textHeight)));
    brand.setColour (juce::Label::textColourId, headerTextColour);
    brand.setJustificationType (juce::Justification::centredLeft);

    title.setText (titleText, juce::dontSendNotification);
    title.setFont (dialogFont (textHeight));
    title.setColour (juce::Label::textColourId, headerTextColour);
    title.setJustificationType (juce::Justification::centredLeft);

    message.setText (messageText, juce::dontSendNotification);
    message.setFont (dialogFont (textHeight));
    message.setColour (juce::Label::textColourId, Theme::white);
    message.setJustificationType (juce::Justification::centred);

    for (auto* label : { &brand, &title, &message })
        addAndMakeVisible (*label);
}

void QelModalContent::addDialogButton (BarButton& button, const juce::String& text)
{
    button.setText (text.toUpperCase());
    button.styled = true;
    button.lightText = true;
    button.accentHover = true;
    button.setCornerRadius (buttonCornerRadius);
    addAndMakeVisible (button);
}

void QelModalContent::layOutHeader (juce::Label& brand, juce::Label& title, int headerHeight)
{
    const juce::Rectangle<int> header (edgeInset, headerInset,
                                       juce::jmax (0, getWidth() - 2 * edgeInset),
                                       juce::jmax (0, headerHeight - 2 * headerInset));

    // The brand is measured in the same bold font it is drawn with, rounded up so the text fits,
    // and the title takes whatever width is left. Example: a 640-wide content gives a 616-pixel
    // row; with a 40-pixel header height the row is 28 high at y 6.
    const auto brandWidth = juce::jmin (header.getWidth(),
                                        measureTextWidthCeil (brand.getText(), makeMontserratBoldFont (textHeight)));
    brand.setBounds (header.withWidth (brandWidth));
    title.setBounds (header.withTrimmedLeft (brandWidth));
}

void QelModalContent::layOutButtons (BarButton& confirm, BarButton& cancel)
{
    // Example: in a 640-wide content with cancel visible, the pair spans 276 pixels, so confirm
    // starts at 182 and cancel at 330. Without cancel, confirm alone sits at 256. A hidden cancel
    // is still placed at x + 148.
    const auto pairWidth = cancel.isVisible() ? buttonStep + buttonWidth : buttonWidth;
    const auto x = (getWidth() - pairWidth) / 2;
    const auto y = getHeight() - buttonsFromBottom;

    confirm.setBounds (x, y, buttonWidth, buttonHeight);
    cancel.setBounds (x + buttonStep, y, buttonWidth, buttonHeight);
}

} // namespace tarno::gui::QelDialog
