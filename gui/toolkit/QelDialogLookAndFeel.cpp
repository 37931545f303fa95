/*
 * Gives dialog content rounded text fields, a focus-only outline and a fixed window background.
 * The window border and title bar are suppressed by overriding their drawing with empty bodies.
 */
#include "gui/toolkit/QelDialogLookAndFeel.h"

#include "gui/toolkit/Theme.h"

namespace tarno::gui
{
namespace
{
    constexpr float fieldCornerRadius = 12.0f;
    constexpr float focusOutlineThickness = 2.0f;
} // namespace

QelDialogLookAndFeel::QelDialogLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, Theme::controlFillHover);
}

void QelDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    g.setColour (textEditor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, fieldCornerRadius);
}

void QelDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    // Passing true also counts focus held by any child component of the field.
    if (! textEditor.hasKeyboardFocus (true))
        return;

    g.setColour (Theme::white);
    // The path is inset half a pixel and shrunk by one pixel, so the stroke's centre line sits
    // just inside the field's edges.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, fieldCornerRadius, focusOutlineThickness);
}

void QelDialogLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&)
{
}

void QelDialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int,
                                                       const juce::Image*, bool)
{
}

} // namespace tarno::gui
