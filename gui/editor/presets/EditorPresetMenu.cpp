// The preset list and the preset menu of the editor.

#include "gui/editor/TarnoAudioProcessorEditor.h"

// Placeholders until the preset browser is built.
void TarnoAudioProcessorEditor::refreshPresetList() { presetListBuilt = true; }
tarno::gui::PresetMenuModel TarnoAudioProcessorEditor::buildPresetMenuModel() const { return {}; }
void TarnoAudioProcessorEditor::showPresetMenu() {}
void TarnoAudioProcessorEditor::blockPresetMenuReopen() {}
bool TarnoAudioProcessorEditor::isPresetMenuReopenBlocked() const { return false; }
void TarnoAudioProcessorEditor::releaseMenuHoverLock() {}
void TarnoAudioProcessorEditor::componentVisibilityChanged (juce::Component&) {}
void TarnoAudioProcessorEditor::componentBeingDeleted (juce::Component&) {}
