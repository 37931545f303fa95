#pragma once

#include "gui/toolkit/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::gui::QelDialog
{
/** The little menu of an A/B slot: a column of four BarButtons, a header item whose text and
    action the caller chooses, then "Copy state", "Paste state" and "Reset to default".

    It paints nothing itself, so shown in a call-out box drawn with TransparentCalloutLaf only
    the buttons are visible; the column has rounded top corners on the header and rounded
    bottom corners on the last item. A click on an item runs its action and then dismisses the
    nearest call-out box above the menu (asynchronously, as juce::CallOutBox::dismiss() does),
    unless the action has deleted the menu. A menu outside a call-out box stays open.

    Message thread only.
*/
class QelStateMenu : public juce::Component
{
public:
    /** The paste item is enabled only when pasteEnabled is true; any action may be empty.
        Each row is 32 pixels high; the editor gives the menu 160 x 128. */
    QelStateMenu (const juce::String& headerText, bool pasteEnabled,
                  std::function<void()> headerAction, std::function<void()> copyAction,
                  std::function<void()> pasteAction, std::function<void()> resetAction);

    /** Draws nothing: the items are the menu. */
    void paint (juce::Graphics&) override;

    /** Rows of min (remaining height, 32) from the top, full width. */
    void resized() override;

    /** The property set to true on each item (nothing reads it). */
    static const juce::Identifier stateMenuButtonProperty;

    BarButton headerButton;
    BarButton copyButton;
    BarButton pasteButton;
    BarButton resetButton;

private:
    void addItem (BarButton& button, std::function<void()> action,
                  bool roundTopLeft, bool roundTopRight, bool roundBottomLeft, bool roundBottomRight);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QelStateMenu)
};

} // namespace tarno::gui::QelDialog
