/*
 * Checks that QelDialogLookAndFeel draws a text editor's outline in white while the field has
 * keyboard focus and in the field's background colour once focus moves to another component. A
 * real desktop window is needed for focus to move. The checks render background and outline into a
 * 200 x 40 image and sample the middle of the top edge.
 */
#include "gui/toolkit/QelDialogLookAndFeel.h"
#include "gui/toolkit/Theme.h"
#include "tests/gui/toolkit/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
TEST (QelDialogLookAndFeelDisplayTest, OutlineShowsOnlyWhileTheFieldHasFocus)
{
    QelDialogLookAndFeel lnf;
    juce::TextEditor field;
    juce::TextButton other;
    field.setLookAndFeel (&lnf);
    field.setColour (juce::TextEditor::backgroundColourId, Theme::controlFill);
    field.setBounds (10, 10, 200, 40);
    other.setBounds (220, 10, 60, 40);

    juce::Component content;
    content.addAndMakeVisible (field);
    content.addAndMakeVisible (other);
    content.setBounds (0, 0, 320, 120);
    test::DesktopWindow window (content);

    auto outlinePixel = [&]
    {
        juce::Image image (juce::Image::ARGB, 200, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        lnf.fillTextEditorBackground (g, 200, 40, field);
        lnf.drawTextEditorOutline (g, 200, 40, field);
        return image.getPixelAt (100, 0);
    };

    field.grabKeyboardFocus();
    // The grab is repeated inside the message loop because focus is only granted once the window
    // can take it.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { field.grabKeyboardFocus(); return field.hasKeyboardFocus (true); }));
    EXPECT_EQ (outlinePixel(), Theme::white);

    other.setWantsKeyboardFocus (true);
    // The other button takes focus, so the field must lose it.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { other.grabKeyboardFocus(); return other.hasKeyboardFocus (false); }));
    EXPECT_FALSE (field.hasKeyboardFocus (true));
    // Without focus the outline matches the controlFill background set on the field.
    EXPECT_EQ (outlinePixel(), Theme::controlFill);

    field.setLookAndFeel (nullptr);
}

} // namespace tarno::gui
