#pragma once

#include "gui/toolkit/QelGlobalLNF.h"

namespace tarno::gui
{
/** The look of a dialog's content: window background Theme::controlFillHover, text fields with
    a rounded background (radius 12) and a white outline only while they have the keyboard
    focus, and no window border or title bar. Every dialog content owns one. Message thread only.
*/
class QelDialogLookAndFeel : public QelGlobalLNF
{
public:
    QelDialogLookAndFeel();

    /** Fills the text field in its background colour, corners rounded by 12 pixels. */
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** Strokes a white 2-pixel rounded outline while the field or a child of it has the
        keyboard focus; nothing otherwise. */
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** Draws nothing. */
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&, juce::ResizableWindow&) override;

    /** Draws nothing. */
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QelDialogLookAndFeel)
};

} // namespace tarno::gui
