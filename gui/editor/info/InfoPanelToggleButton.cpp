#include "gui/editor/info/InfoPanelToggleButton.h"

namespace tarno::gui
{
// Placeholder until the info panel is built.
InfoPanelToggleButton::InfoPanelToggleButton (const juce::String& componentName) : juce::TextButton (componentName) {}
InfoPanelToggleButton::~InfoPanelToggleButton() { stopTimer(); }
void InfoPanelToggleButton::animateHoverTo (float) {}
void InfoPanelToggleButton::mouseEnter (const juce::MouseEvent& e) { juce::Button::mouseEnter (e); }
void InfoPanelToggleButton::mouseExit (const juce::MouseEvent& e) { juce::Button::mouseExit (e); }
void InfoPanelToggleButton::mouseDown (const juce::MouseEvent& e) { juce::Button::mouseDown (e); }
void InfoPanelToggleButton::mouseUp (const juce::MouseEvent& e) { juce::Button::mouseUp (e); }
void InfoPanelToggleButton::timerCallback() {}

} // namespace tarno::gui
