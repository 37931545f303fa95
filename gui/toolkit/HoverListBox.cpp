/*
 * Tracks the row under the mouse by listening to the list box's row container. It turns each event
 * back into list coordinates and repaints only the rows whose hover changes.
 */
#include "gui/toolkit/HoverListBox.h"

namespace tarno::gui
{
HoverListBox::HoverListBox (const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox (name, listModel)
{
    attachToRowContainer();
}

HoverListBox::~HoverListBox()
{
    // The row container is unhooked only if it was hooked and still exists.
    if (listenerAdded)
        if (auto* rows = findRowContainer())
            rows->removeMouseListener (this);
}

juce::Component* HoverListBox::findRowContainer() const
{
    if (auto* view = getViewport())
        return view->getViewedComponent();

    return nullptr;
}

void HoverListBox::attachToRowContainer()
{
    if (listenerAdded)
        return;

    if (auto* rows = findRowContainer())
    {
        rows->addMouseListener (this, true);
        listenerAdded = true;
    }
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    // Attaching is tried again on every resize in case the row container was not there at
    // construction; listenerAdded keeps it to one registration.
    attachToRowContainer();
}

void HoverListBox::mouseMove (const juce::MouseEvent& e) { updateHoveredRow (e); }
void HoverListBox::mouseDrag (const juce::MouseEvent& e) { updateHoveredRow (e); }

void HoverListBox::updateHoveredRow (const juce::MouseEvent& e)
{
    // Events arrive in the row container's coordinates; getRowContainingPosition needs this list
    // box's coordinates and gives -1 off the rows.
    const auto position = e.getEventRelativeTo (this).getPosition();
    setHoveredRow (getRowContainingPosition (position.x, position.y));
}

void HoverListBox::setHoveredRow (int row)
{
    // Returns early for an unchanged row, so moves within one row cause no repaints.
    if (row == hoveredRow)
        return;

    const auto oldRow = hoveredRow;
    hoveredRow = row;

    if (oldRow >= 0)
        repaintRow (oldRow);

    if (hoveredRow >= 0)
        repaintRow (hoveredRow);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    setHoveredRow (-1);
}

} // namespace tarno::gui
