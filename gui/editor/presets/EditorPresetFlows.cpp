// Loading presets, the preset display, and the save and delete flows.

#include "gui/editor/TarnoAudioProcessorEditor.h"

// Placeholders until the preset browser is built.
void TarnoAudioProcessorEditor::loadPresetByName (const juce::String&) {}
void TarnoAudioProcessorEditor::refreshPresetDisplay() {}
void TarnoAudioProcessorEditor::requestDisplayRefresh()
{
    displayRefreshPending = true;
    triggerAsyncUpdate();
}
void TarnoAudioProcessorEditor::requestSavePreset() {}
void TarnoAudioProcessorEditor::promptSavePreset() {}
void TarnoAudioProcessorEditor::validateAndSavePreset (int, const juce::String&) {}
void TarnoAudioProcessorEditor::writeUserPreset (const juce::String&) {}
void TarnoAudioProcessorEditor::requestDeletePreset() {}
void TarnoAudioProcessorEditor::showNoPresetSelectedNotice() {}
void TarnoAudioProcessorEditor::showFactoryPresetDeleteNotice() {}
void TarnoAudioProcessorEditor::confirmDeletePreset (const juce::String&) {}
void TarnoAudioProcessorEditor::handleDeleteConfirmed (int, const juce::String&) {}
