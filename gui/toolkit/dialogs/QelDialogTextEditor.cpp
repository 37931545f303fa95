/*
 * Routes Return to onReturnPressed when it is set, otherwise to JUCE's default handling.
 */
#include "gui/toolkit/dialogs/QelDialogTextEditor.h"

namespace tarno::gui::QelDialog
{
void QelDialogTextEditor::returnPressed()
{
    if (onReturnPressed)
        onReturnPressed();
    else
        juce::TextEditor::returnPressed();
}

} // namespace tarno::gui::QelDialog
