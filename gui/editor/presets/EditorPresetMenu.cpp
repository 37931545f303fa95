// The preset list and the preset menu of the editor.

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "gui/editor/WhileEditorOpen.h"

#include "gui/editor/presets/PresetCalloutContent.h"
#include "gui/editor/presets/PresetMenuReopenBlock.h"
#include "gui/toolkit/TransparentCalloutLaf.h"
#include "processor/presets/PresetManager.h"

using tarno::gui::PresetCalloutContent;

namespace
{
constexpr int menuGapBelowBar = 6;  // pixels between the preset bar and the menu
// Milliseconds between a call-out box's visibility change and the check made by
// releaseMenuHoverLock().
constexpr int hoverLockReleaseDelayMs = 1;

/** A count with its thousands grouped, 20000 as "20,000". */
juce::String groupThousands (int count)
{
    auto text = juce::String (count);

    // Inserts a comma every three digits from the right, moving leftwards so that earlier
    // insertions never shift the positions still to visit. For 1234567, i is 4 and then 1, giving
    // "1,234,567". The digit test keeps a comma from following a minus sign, so -100 stays "-100"
    // and -1000 becomes "-1,000".
    for (auto i = text.length() - 3; i > 0 && juce::CharacterFunctions::isDigit (text[i - 1]); i -= 3)
        text = text.substring (0, i) + "," + text.substring (i);

    return text;
}

/** What the menu says when the scan of the preset folder stopped at a limit; empty when it
    read everything. */
juce::String describeMissingPresets (const tarno::PresetListing& listing)
{
    if (listing.complete)
        return {};

    // The entry limit is reported in preference to the depth limit; any other incomplete listing
    // is put down to depth.
    if (listing.entryLimitReached)
        return "Not all presets are shown: the preset folder holds over "
               + groupThousands (listing.limits.maximumEntries) + " entries";

    return "Not all presets are shown: some lie more than " + juce::String (listing.limits.maximumDepth)
           + " folders deep";
}
} // namespace

//==============================================================================
void TarnoAudioProcessorEditor::refreshPresetList()
{
    // Both are emptied first, so with no preset manager the menu has no presets and no notice.
    presetList.clear();
    missingPresetsNotice = {};

    if (presetManager != nullptr)
    {
        const auto listing = presetManager->listPresets();
        presetList = tarno::gui::makePresetList (listing.names);
        missingPresetsNotice = describeMissingPresets (listing);
    }

    // Set whether or not a manager exists, so the check in showPresetMenu() refreshes only on its
    // first call.
    presetListBuilt = true;
}

tarno::gui::PresetMenuModel TarnoAudioProcessorEditor::buildPresetMenuModel() const
{
    return tarno::gui::buildPresetMenuModel (presetList);
}

//==============================================================================
void TarnoAudioProcessorEditor::showPresetMenu()
{
    // Nothing opens while the editor is closing.
    if (closing)
        return;

    // The state menu is closed before this one can open.
    closeStateMenu();

    if (! presetListBuilt)
        refreshPresetList();

    if (presetManager == nullptr)
        return;

    // A call while the menu is open works as a toggle. It dismisses the box and starts the reopen
    // block, so a further call before the deadline returns at the next check instead of opening
    // the menu again.
    if (auto* openBox = presetMenuBox.getComponent())
    {
        openBox->dismiss();
        blockPresetMenuReopen();
        return;
    }

    if (isPresetMenuReopenBlocked())
        return;

    // Presets may have come or gone on disk since the list was read.
    refreshPresetList();

    // The rows mark the preset keyed for the active slot in slotKeyCache and report whether
    // deleting is allowed. The height counts only the rows visible under presetFolderExpanded, the
    // same map the content receives, so the first size matches the content's own count.
    auto [rows, canDelete] = tarno::gui::buildPresetMenuRows (buildPresetMenuModel(), slotKeyCache[activeSlot()]);
    tarno::gui::appendPresetMenuNotice (rows, missingPresetsNotice);
    const auto height = PresetCalloutContent::heightForRows (tarno::gui::countVisibleMenuRows (rows, presetFolderExpanded));

    // The callbacks take the editor as a parameter rather than capturing this. The folder map
    // belongs to the editor, so expanded and collapsed folders carry over to the next opening.
    auto content = std::make_unique<PresetCalloutContent> (
        std::move (rows),
        whileEditorOpen (*this, [] (TarnoAudioProcessorEditor& e, const juce::String& key) { e.loadPresetByName (key); }),
        whileEditorOpen (*this, [] (TarnoAudioProcessorEditor& e) { e.requestSavePreset(); }),
        whileEditorOpen (*this, [] (TarnoAudioProcessorEditor& e) { e.requestDeletePreset(); }),
        canDelete,
        &presetFolderExpanded);

    // The bar stays lit while the menu shows.
    for (auto* button : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
    {
        // releaseMenuHoverLock() clears this property again once no menu box shows.
        button->getProperties().set (BarButton::menuHoverLockProperty, true);
        button->animateHighlightTo (1.0f);
    }

    // The box is anchored on the area covering all three bar buttons.
    const auto bar = prevPresetButton.getBounds()
                         .getUnion (presetDisplayButton.getBounds())
                         .getUnion (nextPresetButton.getBounds());

    // The content gets its size before launch, since the box takes its own size from its content.
    content->setSize (PresetCalloutContent::menuWidth, height);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), bar, this);
    // The transparent look and the zero arrow leave only the card that the content paints.
    box.setLookAndFeel (&tarno::gui::QelDialog::getTransparentCalloutLaf());
    box.setArrowSize (0.0f);

    // Left-aligned with "<", just below the bar.
    box.setSize (PresetCalloutContent::menuWidth, height);
    // Pins the box below the bar's left edge, overriding the placement the box makes around the
    // anchor area.
    tarno::gui::placeCalloutTopLeft (box, { bar.getX(), bar.getBottom() + menuGapBelowBar });
    presentMenuBox (box, presetMenuBox);
}

//==============================================================================
void TarnoAudioProcessorEditor::blockPresetMenuReopen()
{
    // Records the counter value before which showPresetMenu() ignores calls.
    presetMenuReopenAfterMs = tarno::gui::presetMenuReopenDeadline (juce::Time::getMillisecondCounter());
}

bool TarnoAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    return tarno::gui::isBeforePresetMenuReopenDeadline (presetMenuReopenAfterMs, juce::Time::getMillisecondCounter());
}

//==============================================================================
void TarnoAudioProcessorEditor::releaseMenuHoverLock()
{
    if (closing)
        return;

    // While a menu box still shows, the bar stays lit; the lock and highlights go only after it
    // stops showing.
    if (auto* box = presetMenuBox.getComponent(); box != nullptr && box->isShowing())
        return;

    const auto bar = { &prevPresetButton, &presetDisplayButton, &nextPresetButton };

    for (auto* button : bar)
        button->getProperties().set (BarButton::menuHoverLockProperty, false);

    // A button under the mouse keeps its highlight, as after any hover.
    const auto mouse = juce::Desktop::getMousePosition();

    for (auto* button : bar)
        if (! button->getScreenBounds().contains (mouse))
            button->animateHighlightTo (0.0f);
}

void TarnoAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    // Only call-out boxes matter here, whichever menu they belong to.
    if (closing || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    // Released a moment later, once a box that is being hidden for good no longer shows.
    juce::Timer::callAfterDelay (hoverLockReleaseDelayMs,
                                 [safeThis = juce::Component::SafePointer<TarnoAudioProcessorEditor> (this)]
                                 {
                                     // The editor may be deleted during the delay; the SafePointer
                                     // then turns the callback into nothing.
                                     if (safeThis != nullptr)
                                         safeThis->releaseMenuHoverLock();
                                 });
}

void TarnoAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (closing)
        return;

    // The pointers to the dying box are cleared before the lock is released, so the showing check
    // there cannot find the preset box and keep the bar lit.
    if (&component == presetMenuBox.getComponent())
        presetMenuBox = nullptr;

    if (&component == stateMenuBox.getComponent())
        stateMenuBox = nullptr;

    releaseMenuHoverLock();
}
