// The A/B compare menu, the process-wide state clipboard and the editor's slot caches.

#include "gui/editor/TarnoAudioProcessorEditor.h"

// Placeholders until the A/B compare menu is built.
void TarnoAudioProcessorEditor::showStateMenu (int, juce::Component&) {}
void TarnoAudioProcessorEditor::closeStateMenu() {}
bool TarnoAudioProcessorEditor::copySlotToClipboard (int) { return false; }
bool TarnoAudioProcessorEditor::pasteStateIntoSlot (int) { return false; }
void TarnoAudioProcessorEditor::refreshSlotFromProcessor (int) {}
void TarnoAudioProcessorEditor::flashSlotButton (int) {}
void TarnoAudioProcessorEditor::loadSlotSnapshot (int) {}
void TarnoAudioProcessorEditor::ensureSlotSnapshot (int) {}
void TarnoAudioProcessorEditor::cacheSlotKeysAndSnapshots() {}
