// The A/B compare menu, the process-wide state clipboard and the editor's slot caches.

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "gui/editor/WhileEditorOpen.h"

#include "gui/editor/compare/StateClipboard.h"
#include "gui/toolkit/TransparentCalloutLaf.h"
#include "gui/toolkit/dialogs/QelStateMenu.h"
#include "processor/state/BaselineBlob.h"

namespace
{
constexpr int menuWidth = 160;
constexpr int menuHeight = 128;       // four 32-pixel rows
constexpr int menuLiftPx = 12;        // the menu's target area sits this far above the button

const juce::Colour slotFlashColour { 0xFFB84444 };
constexpr float slotFlashPeakAlpha = 0.4f;
constexpr int slotFlashPulses = 2;

/** The key that stands for "no preset" on the clipboard. */
const juce::String fallbackPresetKey ("Factory/Default");

int clampSlot (int slot) noexcept { return juce::jlimit (0, 1, slot); }

} // namespace

//==============================================================================
void TarnoAudioProcessorEditor::showStateMenu (int slot, juce::Component& button)
{
    if (closing)
        return;

    slot = clampSlot (slot);
    const auto other = 1 - slot;

    // At most one menu is open: the previous state menu and the preset menu close first.
    closeStateMenu();

    if (presetMenuBox != nullptr)
    {
        letGoOfMenuBox (presetMenuBox);
        releaseMenuHoverLock();   // the box no longer tells us when it has gone
    }

    // Whether the clipboard holds a state this processor takes, decided once for this menu.
    // Until the first copy its state is empty, which a StateBlob copies as such.
    tarno::StateBlob clipboardState;
    {
        auto& clipboard = tarno::gui::getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        clipboardState = clipboard.contents.state;
    }

    const auto canPaste = processorRef.isCompatibleStateBlob (clipboardState);

    auto menu = std::make_unique<tarno::gui::QelDialog::QelStateMenu> (
        slot == 0 ? "Copy A to B" : "Copy B to A",
        canPaste,
        whileEditorOpen (*this, [slot, other] (TarnoAudioProcessorEditor& e)
        {
            if (e.processorRef.copySlot (slot, other))
            {
                e.refreshSlotFromProcessor (other);
                e.flashSlotButton (other);
            }
        }),
        whileEditorOpen (*this, [slot] (TarnoAudioProcessorEditor& e)
        {
            if (e.copySlotToClipboard (slot))
                e.flashSlotButton (slot);
        }),
        whileEditorOpen (*this, [slot] (TarnoAudioProcessorEditor& e)
        {
            if (e.pasteStateIntoSlot (slot))
                e.flashSlotButton (slot);
        }),
        whileEditorOpen (*this, [slot] (TarnoAudioProcessorEditor& e)
        {
            if (e.processorRef.resetSlotToDefaults (slot))
            {
                e.refreshSlotFromProcessor (slot);
                e.flashSlotButton (slot);
            }
        }));

    menu->setSize (menuWidth, menuHeight);

    const auto target = getLocalArea (&button, button.getLocalBounds()).translated (0, -menuLiftPx);

    // The box owns the menu and deletes itself (and the menu) once dismissed.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (menu), target, this);
    auto& laf = tarno::gui::QelDialog::getTransparentCalloutLaf();

    // No arrow first: the new look-and-feel then lays the box out again without a border, so
    // the box is exactly the menu.
    box.setArrowSize (0.0f);

    if (&box.getLookAndFeel() != &laf)
        box.setLookAndFeel (&laf);

    presentMenuBox (box, stateMenuBox);
}

void TarnoAudioProcessorEditor::closeStateMenu()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (auto* box = stateMenuBox.getComponent())
        {
            juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
            box->removeComponentListener (this);

            // Hidden before its look-and-feel goes, so it never shows with the default call-out
            // frame while the dismiss message is on its way.
            box->setVisible (false);

            box->setLookAndFeel (nullptr);
            box->dismiss();
        }
    }

    stateMenuBox = nullptr;
}

//==============================================================================
bool TarnoAudioProcessorEditor::copySlotToClipboard (int slot)
{
    slot = clampSlot (slot);

    // The slot is read in one step (a restore on the host's thread lands before or after it),
    // before the clipboard's lock is taken.
    TarnoAudioProcessor::SlotContents contents;

    if (! processorRef.getSlotContents (slot, contents))
        return false;

    auto& clipboard = tarno::gui::getStateClipboard();
    const juce::ScopedLock lock (clipboard.lock);

    contents.presetKey = contents.presetKey.trim();

    if (contents.presetKey.isEmpty())
        contents.presetKey = fallbackPresetKey;

    clipboard.contents = std::move (contents);
    return true;
}

bool TarnoAudioProcessorEditor::pasteStateIntoSlot (int slot)
{
    slot = clampSlot (slot);

    TarnoAudioProcessor::SlotContents contents;

    {
        auto& clipboard = tarno::gui::getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        contents = clipboard.contents;
    }

    if (contents.presetKey.isEmpty())
        contents.presetKey = fallbackPresetKey;

    // The state and its preset record go in as one step, so a save or a restore on the host's
    // thread never finds the one without the other. An empty clipboard or a state of another
    // parameter layout is refused, and nothing changes.
    if (! processorRef.setSlotContents (slot, contents))
        return false;

    refreshSlotFromProcessor (slot);
    return true;
}

//==============================================================================
void TarnoAudioProcessorEditor::refreshSlotFromProcessor (int slot)
{
    slot = clampSlot (slot);

    slotKeyCache[slot] = processorRef.getPresetKey (slot);
    loadSlotSnapshot (slot);
    requestDisplayRefresh();
}

void TarnoAudioProcessorEditor::flashSlotButton (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    auto& button = slot == 0 ? slotAButton : slotBButton;
    const auto& radii = button.getCornerRadii();
    slotFlashOverlay.flash (button, slotFlashColour, radii.topLeft, radii.topRight, radii.bottomLeft,
                            radii.bottomRight, slotFlashPeakAlpha, slotFlashPulses);
    refreshOverlayOrder();
}

void TarnoAudioProcessorEditor::loadSlotSnapshot (int slot)
{
    slot = clampSlot (slot);

    auto blob = processorRef.getBaselineBlob (slot);

    // The active slot without a baseline takes its live values as one. An inactive slot stays
    // without: it captures its own values once it becomes active (ensureSlotSnapshot).
    if (blob.isEmpty() && slot == activeSlot())
    {
        processorRef.captureBaseline (slot);
        blob = processorRef.getBaselineBlob (slot);
    }

    std::map<juce::String, float> values;

    if (! blob.isEmpty())
        tarno::parseBaselineValues (blob, values);

    const juce::SpinLock::ScopedLockType lock (snapshotCacheLock);
    snapshotCache[slot] = std::move (values);
}

void TarnoAudioProcessorEditor::ensureSlotSnapshot (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    {
        const juce::SpinLock::ScopedLockType lock (snapshotCacheLock);
        const auto it = snapshotCache.find (slot);

        if (it != snapshotCache.end() && ! it->second.empty())
            return;
    }

    loadSlotSnapshot (slot);
    requestDisplayRefresh();
}

void TarnoAudioProcessorEditor::cacheSlotKeysAndSnapshots()
{
    for (int slot = 0; slot < 2; ++slot)
        slotKeyCache[slot] = processorRef.getPresetKey (slot);

    loadSlotSnapshot (0);
    loadSlotSnapshot (1);
}
