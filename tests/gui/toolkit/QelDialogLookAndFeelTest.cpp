/*
 * Checks the dialog look-and-feel: windows take the hover fill as their background, and an
 * unfocused text field is drawn as a rounded box in its own background colour with no outline on
 * top.
 */
#include "gui/toolkit/QelDialogLookAndFeel.h"
#include "gui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
TEST (QelDialogLookAndFeelTest, WindowBackgroundAndFieldFill)
{
    QelDialogLookAndFeel lnf;
    EXPECT_EQ (lnf.findColour (juce::ResizableWindow::backgroundColourId), Theme::controlFillHover);

    juce::TextEditor field;
    field.setLookAndFeel (&lnf);
    field.setColour (juce::TextEditor::backgroundColourId, Theme::controlFill);

    juce::Image image (juce::Image::ARGB, 120, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        lnf.fillTextEditorBackground (g, 120, 40, field);
        lnf.drawTextEditorOutline (g, 120, 40, field);
    }

    // The samples run from the middle of the field, to its top edge where an outline would show,
    // to the rounded corner left transparent at (0, 0) and (2, 2), and to (12, 1), which lies past
    // the curve and is filled again.
    EXPECT_EQ (image.getPixelAt (60, 20), Theme::controlFill);
    EXPECT_EQ (image.getPixelAt (60, 0), Theme::controlFill) << "no outline without focus";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "corners rounded by 12";
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (12, 1), Theme::controlFill);

    field.setLookAndFeel (nullptr);
}

} // namespace tarno::gui
