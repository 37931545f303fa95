// Loading presets, the preset display, and the save and delete flows.

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "gui/editor/WhileEditorOpen.h"

#include "gui/toolkit/TextDirection.h"
#include "gui/toolkit/dialogs/DialogLaunchers.h"
#include "processor/ParameterIds.h"
#include "processor/presets/FileSystemPath.h"
#include "processor/presets/PresetManager.h"
#include "processor/presets/PresetNames.h"
#include "processor/presets/RegularFile.h"

#include <algorithm>
#include <utility>

namespace ParamIds = tarno::ParamIds;
namespace QelDialog = tarno::gui::QelDialog;

namespace
{
const juce::String factoryDefaultKey ("Factory/Default");
const juce::String bareDefaultKey ("Default");
const juce::String factoryPrefix ("Factory/");
const juce::String defaultDisplayName ("Default");
const juce::String proposedPresetName ("My Preset");

// The load flash over the preset display: 50 ms in to alpha 0.4, 300 ms out, once.
constexpr int loadFlashInMs = 50;
constexpr int loadFlashOutMs = 300;
constexpr float loadFlashPeakAlpha = 0.4f;

/** The part of a key after its last '/', or the whole key when it has no folder. */
juce::String presetNameOf (const juce::String& key)
{
    juce::String folder, name;
    return tarno::gui::splitPresetKey (key, folder, name) ? name : key;
}

/** Whether the preset of a key is still on disk, as resolvePresetFile() would find it, without
    reading any folder in the usual case. A key that the listing holds names a file spelled
    exactly like it below the root, so while that file is there a look at it is enough; anything
    else (the file gone, a key the listing does not hold) is looked up in full. This keeps a state
    change as cheap with thousands of presets as with ten, also where file names ignore letter
    case and the full lookup reads every folder on the key's way. */
bool presetStillOnDisk (const tarno::PresetManager& manager, const std::vector<tarno::gui::PresetListEntry>& list,
                        const juce::String& key)
{
    const auto listed = std::any_of (list.begin(), list.end(), [&key] (const auto& entry) { return entry.key == key; });

    if (listed && tarno::isRegularFile (tarno::fileBelow (manager.getRootFolder(), key + tarno::presetExtension)))
        return true;

    return tarno::isRegularFile (manager.resolvePresetFile (key));
}

/** Clears loadingPreset however the load ends. */
struct LoadingScope
{
    explicit LoadingScope (std::atomic<bool>& f) : flag (f) { flag = true; }
    ~LoadingScope() { flag = false; }
    std::atomic<bool>& flag;
};

/** A notice: one "OK" button, and its result is of no interest. */
void showNotice (TarnoAudioProcessorEditor& editor, const juce::String& title, const juce::String& message)
{
    QelDialog::showConfirmDialog (&editor, title, message, "OK", {}, nullptr);
}

/** What a notice says about a key that names several presets differing only in letter case. */
juce::String severalSpellingsText (const juce::String& key)
{
    return "\"" + tarno::gui::isolateTextDirection (key) + "\" matches several presets that differ only in letter case.";
}

/** A dialog's answer: true for confirm; any other answer repaints the editor. */
bool wasConfirmed (TarnoAudioProcessorEditor& editor, int result)
{
    if (result == 1)
        return true;

    editor.repaint();
    return false;
}

/** What the preset menu's actions do first: the A/B state menu closes and the preset list is
    built. False, doing nothing, while the editor is closing. */
bool startMenuAction (TarnoAudioProcessorEditor& editor)
{
    if (editor.closing)
        return false;

    editor.closeStateMenu();

    if (! editor.presetListBuilt)
        editor.refreshPresetList();

    return true;
}

/** Runs an editor operation from a posted message (see whileEditorOpen()). */
template <typename Operation>
void postToEditor (TarnoAudioProcessorEditor& editor, Operation operation)
{
    juce::MessageManager::callAsync (whileEditorOpen (editor, operation));
}
} // namespace

//==============================================================================
bool TarnoAudioProcessorEditor::loadPresetByName (const juce::String& requestedKey, UnloadablePreset unloadable)
{
    if (closing || presetManager == nullptr || loadingPreset)
        return false;

    const LoadingScope loading (loadingPreset);

    if (! presetListBuilt)
        refreshPresetList();

    if (auto* box = presetMenuBox.getComponent())
        box->dismiss();

    auto key = requestedKey.trim();

    if (key.isEmpty())
        key = factoryDefaultKey;

    auto file = presetManager->resolvePresetFile (key);
    const auto skipUnloadable = unloadable == UnloadablePreset::skip;

    if (skipUnloadable && ! tarno::isRegularFile (file))
        return false;

    // A missing preset falls back to the factory default, then to a bare "Default". One that is
    // there but cannot be read is reported below instead.
    for (const auto& fallback : { factoryDefaultKey, bareDefaultKey })
    {
        if (file.exists() || key.equalsIgnoreCase (fallback))
            continue;

        const auto fallbackFile = presetManager->resolvePresetFile (fallback);

        if (tarno::isRegularFile (fallbackFile))
        {
            key = fallback;
            file = fallbackFile;
        }
    }

    const auto slot = activeSlot();

    if (! file.exists())
    {
        // Nothing to load: the live state stays, the slot just forgets its preset.
        slotKeyCache[slot] = {};
        processorRef.setPresetKey (slot, {});
        requestDisplayRefresh();
        processorRef.updateHostDisplay();
        return false;
    }

    // The values, the key and the baseline go in as one step, never split by a host's save or
    // restore; the slot is the one active when it was taken.
    const auto loadedSlot = processorRef.loadPresetIntoActiveSlot (file, key);

    if (loadedSlot < 0)
    {
        // The file is there but cannot be read: the window goes on showing what is loaded,
        // and says so. The notice is posted, as this may run inside a menu click.
        if (! skipUnloadable)
            postToEditor (*this, [key] (auto& e) { e.showPresetReadNotice (key); });

        return false;
    }

    slotKeyCache[loadedSlot] = processorRef.getPresetKey (loadedSlot);
    loadSlotSnapshot (loadedSlot);

    requestDisplayRefresh();
    updateChannelModeText();

    // The parameter listener was deaf during the load, so the mode buttons catch up here.
    if (processorRef.apvts.getParameter (ParamIds::safeLimiterMode) != nullptr)
    {
        showSafeMode (currentSafeMode());
        safeModeButton.repaint();
    }

    modOn = isParameterOn (ParamIds::vintage);
    showModState();
    modButton.repaint();

    auto& flash = loadFlashOverlay;
    flash.setCornerRadius (0.0f);
    flash.setBounds (presetDisplayButton.getBounds());
    flash.holdAtPeak = 0;
    flash.fadeInMs = loadFlashInMs;
    flash.fadeOutMs = loadFlashOutMs;
    flash.peakAlpha = loadFlashPeakAlpha;
    flash.startAlpha = 0.0f;
    flash.elapsed = 0.0f;
    flash.phase = 0;
    flash.repeatsLeft = 1;
    flash.setAlpha (0.0f);
    flash.setVisible (true);
    flash.toFront (false);
    flash.startTimer (tarno::gui::animation::timerIntervalMs);

    refreshOverlayOrder();
    processorRef.updateHostDisplay();
    return true;
}

void TarnoAudioProcessorEditor::refreshPresetDisplay()
{
    if (closing)
        return;

    if (presetManager != nullptr && ! presetListBuilt)
        refreshPresetList();

    const auto slot = activeSlot();
    const auto key = slotKeyCache[slot].trim();
    auto name = defaultDisplayName;

    if (key.isNotEmpty())
    {
        if (presetManager != nullptr && ! presetStillOnDisk (*presetManager, presetList, key))
        {
            // The preset's file has gone: the slot forgets it, unless a restore has given the
            // slot another key since the window took this one.
            processorRef.forgetPresetKey (slot, slotKeyCache[slot]);
            slotKeyCache[slot] = {};
        }
        else
        {
            // isolated, a right-to-left name leaves the spaces and the dirty mark in their places
            name = tarno::gui::isolateTextDirection (presetNameOf (key));

            if (name.isEmpty())
                name = defaultDisplayName;
        }
    }

    // A long name is shortened to fit the display, but never the dirty mark after it.
    const juce::String end = processorRef.isSlotDirty (slot) ? " * " : " ";
    presetDisplayButton.setText (" " + name + end, end);
}

void TarnoAudioProcessorEditor::requestDisplayRefresh()
{
    displayRefreshPending = true;
    triggerAsyncUpdate();
}

//==============================================================================
void TarnoAudioProcessorEditor::requestSavePreset()
{
    if (! startMenuAction (*this))
        return;

    postToEditor (*this, [] (auto& e) { e.promptSavePreset(); });
}

void TarnoAudioProcessorEditor::promptSavePreset()
{
    if (closing || presetManager == nullptr)
        return;

    auto initialText = proposedPresetName;
    const auto key = slotKeyCache[activeSlot()].trim();

    if (key.isNotEmpty() && ! key.startsWithIgnoreCase (factoryPrefix))
        initialText = presetNameOf (key);

    QelDialog::showPresetNameDialog (this, "Save Preset", "Enter a name for the new preset", initialText,
                                     whileEditorOpen (*this, [] (auto& e, int result, const juce::String& text)
                                                      { e.validateAndSavePreset (result, text); }));
}

void TarnoAudioProcessorEditor::validateAndSavePreset (int result, const juce::String& text)
{
    if (closing || presetManager == nullptr || ! wasConfirmed (*this, result))
        return;

    const auto showInvalidName = [this]
    {
        showNotice (*this, "Invalid Name",
                    "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces.");
        repaint();
    };

    if (text.trim().isEmpty())
    {
        showInvalidName();
        return;
    }

    juce::String sanitiserError;
    const auto name = tarno::sanitisePresetName (text, sanitiserError);

    if (name.isEmpty())
    {
        showInvalidName();
        return;
    }

    saveUserPresetNamed (name);
}

void TarnoAudioProcessorEditor::saveUserPresetNamed (const juce::String& name, const juce::File& agreedTarget,
                                                     const juce::String& agreedName)
{
    if (closing || presetManager == nullptr)
        return;

    const auto key = "User/" + name;
    const auto [target, ambiguous] = presetManager->findUserPresetTarget (key);

    // The browser lists a folder spelt "USER" or "user" among the user presets too, so a name
    // that several of those spell in other letter cases is refused as well.
    if (ambiguous || presetManager->findPresetFile (key).ambiguous)
    {
        // None of them is the one meant, so none is replaced.
        showNotice (*this, "Save Preset", severalSpellingsText (name) + " Save it under another name.");
        repaint();
        return;
    }

    // A preset is replaced only after a question that named it, as it reads now. Asked earlier
    // about another file (one copied in since may have taken the name), or by a name that now
    // reads as another preset's (a restore has loaded a look-alike), the question comes again.
    if (tarno::isRegularFile (target) && (target != agreedTarget || overwriteQuestionName (target) != agreedName))
    {
        askBeforeReplacing (name, target);
        return;
    }

    writeUserPresetFile (target);
}

void TarnoAudioProcessorEditor::askBeforeReplacing (const juce::String& name, const juce::File& target)
{
    if (closing || presetManager == nullptr)
        return;

    // A right-to-left name leaves the words around it in place.
    const auto shown = overwriteQuestionName (target);

    QelDialog::showConfirmDialog (this, "Overwrite Preset",
                                  "\"" + tarno::gui::isolateTextDirection (shown) + "\" already exists. Overwrite it?",
                                  "Overwrite", "Cancel",
                                  whileEditorOpen (*this, [name, target, shown] (auto& e, int answer)
                                                   {
                                                       if (answer == 1)
                                                           e.saveUserPresetNamed (name, target, shown);
                                                   }));
}

juce::String TarnoAudioProcessorEditor::overwriteQuestionName (const juce::File& target) const
{
    // The file as it is spelt on disk. Its name alone is enough when it is the preset loaded;
    // any other preset (User/Kick, while User/Drums/Kick or Mine/Kick is loaded, reads "Kick"
    // in the display just the same) is named in full.
    const auto targetKey = presetManager->keyForFile (target);
    // The active slot's preset as the processor has it: a restore the window has yet to follow
    // counts already.
    const auto activeKey = processorRef.getPresetKey (activeSlot()).trim();
    const auto isLoadedPreset = activeKey.isNotEmpty() && presetManager->resolvePresetFile (activeKey) == target;
    return isLoadedPreset ? presetNameOf (targetKey) : targetKey;
}

void TarnoAudioProcessorEditor::writeUserPreset (const juce::String& key)
{
    if (closing || presetManager == nullptr)
        return;

    writeUserPresetFile (presetManager->findUserPresetTarget (key).file);
}

void TarnoAudioProcessorEditor::writeUserPresetFile (const juce::File& target)
{
    if (closing || presetManager == nullptr)
        return;

    const auto result = presetManager->saveUserPresetFile (target);

    if (result.code != tarno::PresetSaveResult::saved)
    {
        showNotice (*this, result.presetSaveErrorTitle(), result.presetSaveErrorMessage());
    }
    else
    {
        // Loaded under the key of the file written, which may differ in letter case from the
        // name typed when it replaced an existing preset.
        refreshPresetList();
        loadPresetByName (presetManager->keyForFile (target));
    }

    repaint();
}

//==============================================================================
void TarnoAudioProcessorEditor::requestDeletePreset()
{
    if (! startMenuAction (*this))
        return;

    const auto key = slotKeyCache[activeSlot()].trim();

    if (key.isEmpty())
        postToEditor (*this, [] (auto& e) { e.showNoPresetSelectedNotice(); });
    else if (key.startsWithIgnoreCase (factoryPrefix))
        postToEditor (*this, [] (auto& e) { e.showFactoryPresetDeleteNotice(); });
    else
        postToEditor (*this, [key] (auto& e) { e.confirmDeletePreset (key); });
}

void TarnoAudioProcessorEditor::showPresetReadNotice (const juce::String& key)
{
    if (! closing)
        showNotice (*this, "Load Preset", "\"" + tarno::gui::isolateTextDirection (key)
                                              + "\" could not be read. It is not a preset file, or it cannot be opened.");
}

void TarnoAudioProcessorEditor::showNoPresetSelectedNotice()
{
    if (! closing)
        showNotice (*this, "Delete Preset", "No preset selected. Select a preset to delete.");
}

void TarnoAudioProcessorEditor::showFactoryPresetDeleteNotice()
{
    if (! closing)
        showNotice (*this, "Delete Preset", "Factory presets cannot be deleted.");
}

void TarnoAudioProcessorEditor::confirmDeletePreset (const juce::String& key)
{
    if (closing)
        return;

    QelDialog::showConfirmDialog (this, "Delete Preset",
                                  "Are you sure you want to permanently delete\n\"" + tarno::gui::isolateTextDirection (key) + "\"?",
                                  "Delete", "Cancel",
                                  whileEditorOpen (*this, [key] (auto& e, int result) { e.handleDeleteConfirmed (result, key); }));
}

void TarnoAudioProcessorEditor::handleDeleteConfirmed (int result, const juce::String& key)
{
    if (closing || presetManager == nullptr || ! wasConfirmed (*this, result))
        return;

    // The confirmed key names the file, whichever slot is active by now.
    const auto [file, ambiguous] = presetManager->findPresetFile (key);
    const auto slot = activeSlot();
    const auto activeSlotHeldIt = file != juce::File()
                                  && presetManager->resolvePresetFile (slotKeyCache[slot].trim()) == file;

    if (! tarno::isRegularFile (file))
    {
        // Only a preset file that the key names is ever deleted: not one of several that
        // differ from it only in letter case.
        showNotice (*this, "Delete Preset",
                    (ambiguous ? severalSpellingsText (key) : "\"" + tarno::gui::isolateTextDirection (key) + "\" was not found.")
                        + " Nothing was deleted.");
        repaint();
        return;
    }

    const auto deletable = ! file.isAChildOf (presetManager->getFactoryFolder())
                           && (file.isAChildOf (presetManager->getUserFolder())
                               || file.isAChildOf (presetManager->getRootFolder()));

    if (! deletable || ! file.deleteFile())
    {
        // Nothing was deleted: the list, the keys and the state stay as they are.
        showNotice (*this, "Delete Preset",
                    "\"" + tarno::gui::isolateTextDirection (key) + "\" could not be deleted. Check folder permissions.");
        repaint();
        return;
    }

    refreshPresetList();

    // Only the slot that used the deleted preset falls back to the default; another slot
    // keeps its state.
    if (activeSlotHeldIt)
        loadPresetByName (factoryDefaultKey);

    repaint();
}
