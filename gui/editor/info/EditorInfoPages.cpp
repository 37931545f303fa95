// The info panel and the developer page.

#include "gui/editor/TarnoAudioProcessorEditor.h"

// Placeholders until the info panel is built.
void TarnoAudioProcessorEditor::InfoPanelAutoCloseListener::mouseDown (const juce::MouseEvent&) {}
void TarnoAudioProcessorEditor::toggleInfoPanel() {}

void TarnoAudioProcessorEditor::updateShortcutsButton()
{
    shortcutsButton.setToggleState (processorRef.getUiShortcutsEnabled(), juce::dontSendNotification);
    shortcutsButton.repaint();
}

void TarnoAudioProcessorEditor::pushDevSliderValues()
{
    processorRef.setDevPercentages ((float) devSpeedKnob.getValue(), (float) devTailKnob.getValue(),
                                    (float) devDcKnob.getValue());
}
