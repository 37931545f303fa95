// What drives the editor after construction: its timer, the parameter listener with its
// asynchronous update, button clicks, keys and command ids, and the z-order of its layers.

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "gui/editor/WhileEditorOpen.h"

#include "gui/editor/info/WebAddresses.h"
#include "gui/toolkit/Theme.h"
#include "gui/toolkit/dialogs/EditorCommandId.h"
#include "processor/FiniteParameter.h"
#include "processor/ParameterIds.h"

using tarno::gui::Theme;
namespace ParamIds = tarno::ParamIds;
namespace EditorCommandId = tarno::gui::EditorCommandId;

namespace
{
constexpr int fadeMs = 150;
constexpr int advancedPageReorderDelayMs = 220;  // after the page's fade-out has ended
constexpr float bypassDimAlpha = 0.8f;
constexpr float pressFlashLevel = 0.4f;

/** Raises abBusyCount for the lifetime of an A/B operation, however it ends. */
struct BusyScope
{
    explicit BusyScope (std::atomic<int>& c) : count (c) { ++count; }
    ~BusyScope() { --count; }
    std::atomic<int>& count;
};
} // namespace

//==============================================================================
void TarnoAudioProcessorEditor::timerCallback()
{
    if (closing)
        return;

    const auto inputs = processorRef.getTotalNumInputChannels();
    const auto outputs = processorRef.getTotalNumOutputChannels();

    if (inputs != lastInputChannels || outputs != lastOutputChannels)
    {
        lastInputChannels = inputs;
        lastOutputChannels = outputs;
        updateChannelModeText();
    }

    // While a preset loads the counters are left alone; the first tick after the load sees them.
    if (loadingPreset)
        return;

    const auto restores = processorRef.getStateRestoreCounter();
    const auto restored = restores != lastStateRestoreCount;

    if (restored)
    {
        lastStateRestoreCount = restores;
        followRestoredState();
    }

    // A restore is a state change, also where it moved none of the processor's records.
    const auto count = processorRef.getStateChangeCounter();

    if (count == lastStateChangeCount && ! restored)
        return;

    lastStateChangeCount = count;

    for (int slot = 0; slot < 2; ++slot)
    {
        const juce::SpinLock::ScopedLockType lock (processorRef.presetLock);
        slotKeyCache[slot] = processorRef.presetKeys[slot];
    }

    // The preset list stays as read: a state change moves no preset file.
    requestDisplayRefresh();

    // An open preset menu closes whenever the state changes.
    if (auto* box = presetMenuBox.getComponent())
        box->dismiss();

    refreshOverlayOrder();
}

void TarnoAudioProcessorEditor::followRestoredState()
{
    if (closing)
        return;

    // The A/B menu built on the old state closes (the preset menu closes with any state change).
    closeStateMenu();

    const auto slotAActive = activeSlot() == 0;
    slotAButton.setSelected (slotAActive);
    slotBButton.setSelected (! slotAActive);

    // Keys, baseline snapshots and the active slot's baseline, as when the editor opens.
    cacheSlotKeysAndSnapshots();

    // The dim follows a Bypass that the restore changed here, whether the parameter listener
    // has flagged it (this takes its update over) or a preset load kept the listener deaf. The
    // timer then puts the layers in order after it, so the open pages lie above the dim as in
    // a newly opened window, however the update and the timer fall.
    const auto bypassFlagged = pendingBypassUpdate.exchange (false);

    if (const auto restoredBypass = isParameterOn (ParamIds::bypass); bypassFlagged || restoredBypass != bypassed.load())
    {
        bypassed = restoredBypass;
        updateBypassDim();
    }

    // The page opens or closes as it does for a click on "+", without the click's flash.
    if (const auto open = processorRef.getUiAdvPanelOpen(); open != advancedButton.getToggleState())
    {
        advancedButton.setToggleState (open, juce::dontSendNotification);
        showAdvancedPage (open);
    }

    // The keyboard listener reads the setting from the processor at each key.
    updateShortcutsButton();
}

void TarnoAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (closing || loadingPreset)
        return;

    if (parameterID == ParamIds::bypass)
    {
        bypassed = newValue > 0.5f;
        pendingBypassUpdate = true;
        triggerAsyncUpdate();
        return;
    }

    if (parameterID == ParamIds::vintage)
    {
        modOn = newValue > 0.5f;
        pendingModUpdate = true;
        triggerAsyncUpdate();
    }
    else if (parameterID == ParamIds::safeLimiterMode)
    {
        pendingSafeModeUpdate = true;
        triggerAsyncUpdate();
    }
    else if (parameterID == ParamIds::dualMono)
    {
        pendingDualMonoUpdate = true;
        triggerAsyncUpdate();
    }

    // An A/B operation refreshes the display itself.
    if (abBusyCount.load() > 0)
        return;

    pendingParameterTouched = true;
    triggerAsyncUpdate();
}

void TarnoAudioProcessorEditor::handleAsyncUpdate()
{
    if (closing)
        return;

    if (pendingBypassUpdate.exchange (false))
    {
        refreshOverlayOrder();
        updateBypassDim();
    }

    if (pendingModUpdate.exchange (false))
        showModState();

    if (pendingSafeModeUpdate.exchange (false))
    {
        showSafeMode (currentSafeMode());
        safeModeButton.repaint();
    }

    if (pendingDualMonoUpdate.exchange (false))
        updateChannelModeText();

    if (pendingParameterTouched.exchange (false))
        requestDisplayRefresh();

    if (displayRefreshPending.exchange (false))
        refreshPresetDisplay();
}

void TarnoAudioProcessorEditor::updateBypassDim()
{
    auto& dim = bypassDimOverlay;

    if (bypassed)
    {
        // Fades in from wherever it is and holds at the peak.
        dim.holdAtPeak = 1;
        dim.fadeInMs = fadeMs;
        dim.peakAlpha = bypassDimAlpha;
        dim.elapsed = 0.0f;
        dim.phase = 0;
        dim.startAlpha = dim.getAlpha();
        dim.setVisible (true);
        dim.toFront (false);
        dim.startTimer (tarno::gui::animation::timerIntervalMs);
    }
    else if (dim.isVisible() || dim.getAlpha() > 0.001f)
    {
        // Fades out from the alpha reached and ends hidden.
        dim.holdAtPeak = 2;
        dim.fadeOutMs = fadeMs;
        dim.startAlpha = dim.getAlpha();
        dim.elapsed = 0.0f;
        dim.phase = 2;
        dim.setVisible (true);
        dim.toFront (false);
        dim.startTimer (tarno::gui::animation::timerIntervalMs);
    }
    else
    {
        dim.setAlpha (0.0f);
        dim.setVisible (false);
    }
}

void TarnoAudioProcessorEditor::showModState()
{
    modButton.setText (modOn ? "VINTAGE" : "CLASSIC");
    modBackground.toBack();
    modBackground.setVisible (true);
    modBackground.fadeTo (modOn);
}

//==============================================================================
void TarnoAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (closing)
        return;

    if (button != &presetDisplayButton)
        if (auto* barButton = dynamic_cast<BarButton*> (button))
            flashPressedButton (*barButton, pressFlashLevel);

    if (button == &advancedButton)
        toggleAdvancedPageFromClick();
    else if (button == &safeModeButton)
        cycleSafeMode();
    else if (button == &slotAButton)
        switchToSlot (0);
    else if (button == &slotBButton)
        switchToSlot (1);
    else if (button == &prevPresetButton)
        stepPreset (-1);
    else if (button == &nextPresetButton)
        stepPreset (1);
    else if (button == &presetDisplayButton)
    {
        if (auto* box = presetMenuBox.getComponent())
        {
            box->dismiss();
            blockPresetMenuReopen();
        }
        else if (! isPresetMenuReopenBlocked())
        {
            showPresetMenu();
        }
    }
    else if (button == &manualButton)
        juce::URL (tarno::gui::manualPageUrl).launchInDefaultBrowser();
    else if (button == &websiteButton)
        juce::URL (tarno::gui::homePageUrl).launchInDefaultBrowser();
    else if (button == &shortcutsButton)
    {
        processorRef.setUiShortcutsEnabled (! processorRef.getUiShortcutsEnabled());
        updateShortcutsButton();
    }
}

void TarnoAudioProcessorEditor::toggleAdvancedPageFromClick()
{
    // The click has already flipped the toggle state.
    const auto open = advancedButton.getToggleState();
    processorRef.setUiAdvPanelOpen (open);
    showAdvancedPage (open);
}

void TarnoAudioProcessorEditor::showAdvancedPage (bool open)
{
    advancedButton.setTextAnimated (open ? "-" : "+");

    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (open)
    {
        advancedPanel.toFront (false);
        animator.fadeIn (&advancedPanel, fadeMs);
        refreshOverlayOrder();
        return;
    }

    // A proxy image fades out while the page itself is hidden at once.
    if (advancedPanel.isShowing())
        animator.animateComponent (&advancedPanel, advancedPanel.getBounds(), 0.0f, fadeMs, true, 1.0, 1.0);

    advancedPanel.setVisible (false);

    juce::Timer::callAfterDelay (advancedPageReorderDelayMs,
                                 [safeThis = juce::Component::SafePointer<TarnoAudioProcessorEditor> (this)]
                                 {
                                     if (safeThis != nullptr && ! safeThis->closing)
                                         safeThis->refreshOverlayOrder();
                                 });
}

void TarnoAudioProcessorEditor::cycleSafeMode()
{
    auto* p = processorRef.apvts.getParameter (ParamIds::safeLimiterMode);

    if (p == nullptr)
        return;

    int next = 0;
    float normalised = 0.0f;

    if (auto* limiterMode = dynamic_cast<tarno::ChoiceParameter*> (p))
    {
        const auto& choice = limiterMode->getJuceParameter();
        const auto n = choice.choices.size();
        next = n < 1 ? 0 : (juce::roundToInt ((float) choice.getIndex()) + 1) % n;
        normalised = n < 2 ? 0.0f : (float) next / (float) (n - 1);
    }
    else
    {
        constexpr int modes = 3;  // Off, Safe, Aggro
        next = (currentSafeMode() + 1) % modes;
        normalised = (float) next * 0.5f;
    }

    p->beginChangeGesture();
    p->setValueNotifyingHost (normalised);
    p->endChangeGesture();

    showSafeMode (next);
    safeModeButton.repaint();
}

void TarnoAudioProcessorEditor::switchToSlot (int target)
{
    const BusyScope busy (abBusyCount);

    if (target == 0)
        processorRef.switchToSlotA();
    else
        processorRef.switchToSlotB();

    slotAButton.setSelected (target == 0);
    slotBButton.setSelected (target != 0);
    slotAButton.animateHighlightTo (0.0f);
    slotBButton.animateHighlightTo (0.0f);

    ensureSlotSnapshot (target);
    requestDisplayRefresh();
}

void TarnoAudioProcessorEditor::stepPreset (int direction)
{
    if (loadingPreset)
        return;

    // Steps through the presets on disk now, also ones another window has saved meanwhile.
    refreshPresetList();

    if (presetList.empty())
        return;

    auto key = slotKeyCache[activeSlot()].trim();

    if (key.isEmpty())
        key = presetList.front().key;

    const auto n = (int) presetList.size();
    const auto index = tarno::gui::findPresetListIndex (presetList, key);
    const auto start = juce::jmax (0, index);   // a key that is not in the list counts as the first entry
    const auto keyAt = [&] (int steps) { return presetList[(size_t) (((start + steps * direction) % n + n) % n)].key; };

    // A preset that cannot be read is passed over, once round the list at most, and never back
    // to the one loaded now.
    const auto others = index >= 0 && n > 1 ? n - 1 : n;

    for (int steps = 1; steps <= others; ++steps)
        if (loadPresetByName (keyAt (steps), UnloadablePreset::skip))
            return;

    // None can be read: the neighbour's notice, as a click on it gives, and nothing changes.
    juce::MessageManager::callAsync (whileEditorOpen (*this, [key = keyAt (1)] (auto& e) { e.showPresetReadNotice (key); }));
}

//==============================================================================
void TarnoAudioProcessorEditor::flashPressedButton (juce::Component& button, float level)
{
    tarno::gui::CornerRadii radii { 12.0f, 12.0f, 12.0f, 12.0f };

    if (auto* barButton = dynamic_cast<BarButton*> (&button))
        radii = barButton->getCornerRadii();

    pressFlashOverlay.flash (button, Theme::white, radii.topLeft, radii.topRight, radii.bottomLeft,
                             radii.bottomRight, juce::jlimit (0.0f, 1.0f, level), 1);
}

bool TarnoAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (isTextEntryActive())
        return false;

    const auto c = key.getTextCharacter();

    const auto mods = key.getModifiers();

    // Ctrl+G and the like belong to the host, as with the other letter shortcuts.
    if ((c != 'g' && c != 'G') || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    // A dialog is modal for the keyboard too: the key is used but changes nothing.
    if (openOverlayCount.load() > 0)
        return true;

    devPageVisible = ! devPageVisible;
    devPage.setVisible (devPageVisible);

    if (devPageVisible)
        devPage.toFront (false);

    refreshOverlayOrder();
    return true;
}

bool TarnoAudioProcessorEditor::isTextEntryActive() const
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;

    return ratioValueLabel.isBeingEdited();
}

void TarnoAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (closing)
        return;

    switch (commandId)
    {
        case EditorCommandId::toggleAdvancedPanel:
        {
            // Behaves exactly as a click on "+", press flash included.
            const auto open = ! advancedButton.getToggleState();
            processorRef.setUiAdvPanelOpen (open);
            advancedButton.setToggleState (open, juce::sendNotificationSync);
            break;
        }

        case EditorCommandId::switchSlot:
            switchToSlot (activeSlot() == 0 ? 1 : 0);
            break;

        case EditorCommandId::toggleBypass:
            toggleBooleanParameter (ParamIds::bypass);
            break;

        case EditorCommandId::copySlotToOther:
        {
            const BusyScope busy (abBusyCount);
            const auto from = activeSlot();
            const auto to = 1 - from;

            if (processorRef.copySlot (from, to))
            {
                refreshSlotFromProcessor (to);
                flashSlotButton (to);
            }
            break;
        }

        case EditorCommandId::toggleMod:
            toggleBooleanParameter (ParamIds::vintage);
            break;

        case EditorCommandId::showPresetMenu:
            showPresetMenu();
            break;

        case EditorCommandId::nextPreset:
            buttonClicked (&nextPresetButton);
            break;

        case EditorCommandId::previousPreset:
            buttonClicked (&prevPresetButton);
            break;

        default:
            break;
    }
}

void TarnoAudioProcessorEditor::toggleBooleanParameter (const juce::String& parameterId)
{
    if (auto* p = processorRef.apvts.getParameter (parameterId))
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->getValue() < 0.5f ? 1.0f : 0.0f);
        p->endChangeGesture();
    }
}

//==============================================================================
void TarnoAudioProcessorEditor::refreshOverlayOrder()
{
    bypassDimOverlay.setBounds (0, 64, getWidth(), juce::jmax (0, getHeight() - 64));

    modBackground.toBack();
    bypassDimOverlay.toFront (false);

    for (auto* page : { &advancedPanel, &devPage, &infoPanel })
        if (page->isVisible())
            page->toFront (false);

    for (auto* button : { &prevPresetButton, &nextPresetButton, &presetDisplayButton, &slotAButton,
                          &slotBButton, &advancedButton, &bypassButton })
        button->toFront (false);

    loadFlashOverlay.toFront (false);
    pressFlashOverlay.toFront (false);
    slotFlashOverlay.toFront (false);

    if (auto* box = presetMenuBox.getComponent())
        box->toFront (false);

    if (auto* box = stateMenuBox.getComponent())
        box->toFront (false);

    if (openOverlayCount.load() > 0)
        if (auto* overlay = currentOverlay.getComponent())
            overlay->toFront (true);
}

void TarnoAudioProcessorEditor::presentMenuBox (juce::CallOutBox& box, juce::Component::SafePointer<juce::CallOutBox>& holder)
{
    box.addComponentListener (this);
    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, fadeMs);

    holder = &box;
    refreshOverlayOrder();
}

void TarnoAudioProcessorEditor::letGoOfMenuBox (juce::Component::SafePointer<juce::CallOutBox>& holder)
{
    if (auto* box = holder.getComponent())
    {
        box->removeComponentListener (this);
        box->dismiss();
    }

    holder = nullptr;
}

void TarnoAudioProcessorEditor::updateChannelModeText()
{
    if (processorRef.getTotalNumInputChannels() == 2 && processorRef.getTotalNumOutputChannels() == 2)
    {
        dualMonoButton.setEnabled (true);

        if (processorRef.apvts.getParameter (ParamIds::dualMono) != nullptr)
            dualMonoButton.setText (isParameterOn (ParamIds::dualMono) ? "DUAL MONO" : "STEREO");
    }
    else
    {
        dualMonoButton.setEnabled (false);
        dualMonoButton.setText ("MONO");
        dualMonoButton.animateHighlightTo (0.0f);
    }

    dualMonoButton.repaint();
}

//==============================================================================
void TarnoAudioProcessorEditor::showSafeMode (int mode)
{
    safeModeButton.getProperties().set (BarButton::modeIndexProperty, mode);
    safeModeButton.setText (mode == 0 ? "OFF" : (mode == 1 ? "SAFE" : "AGGRO"));
}

int TarnoAudioProcessorEditor::currentSafeMode() const
{
    if (auto* raw = processorRef.apvts.getRawParameterValue (ParamIds::safeLimiterMode))
        return (int) raw->load();

    return 0;
}

bool TarnoAudioProcessorEditor::isParameterOn (const juce::String& parameterId) const
{
    if (auto* raw = processorRef.apvts.getRawParameterValue (parameterId))
        return raw->load() > 0.5f;

    return false;
}
