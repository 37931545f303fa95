#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui
{
/** A list box that knows which row the mouse is over, so that its model can paint a hover
    highlight.

    JUCE's list box reports selection but not hover, and its rows are children of the viewport's
    row container, so their mouse events never reach the list box. This list box therefore
    registers itself as a mouse listener of that row container (once, for its whole life) and
    maps every move, drag and exit back to a row.

    Message thread only.
*/
class HoverListBox : public juce::ListBox
{
public:
    /** Creates the list box and hooks it onto the row container JUCE creates with it. */
    HoverListBox (const juce::String& name, juce::ListBoxModel* listModel);

    /** Unhooks from the row container while it still exists. */
    ~HoverListBox() override;

    /** The row under the mouse, or -1 for none. The model reads it in paintListBoxItem. */
    int hoveredRow = -1;

    /** @internal */
    void mouseMove (const juce::MouseEvent&) override;
    /** @internal */
    void mouseDrag (const juce::MouseEvent&) override;
    /** @internal */
    void mouseExit (const juce::MouseEvent&) override;
    /** @internal */
    void resized() override;

private:
    juce::Component* findRowContainer() const;
    void attachToRowContainer();
    void updateHoveredRow (const juce::MouseEvent&);
    void setHoveredRow (int row);   // repaints the rows that gain and lose the hover

    bool listenerAdded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};

} // namespace tarno::gui
