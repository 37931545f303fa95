#include "gui/toolkit/dialogs/InfoKeyListener.h"

namespace tarno::gui::QelDialog
{
// Placeholder until the keyboard shortcuts are built.
InfoKeyListener::InfoKeyListener (juce::Component& e) : editor (&e) {}

bool InfoKeyListener::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}

} // namespace tarno::gui::QelDialog
