// The plug-in state that the host keeps in its project.

#include "processor/TarnoAudioProcessor.h"

#include "processor/state/BaselineBlob.h"
#include "processor/state/BoundedBase64.h"
#include "processor/state/SlotTreeHelpers.h"
#include "processor/state/SafeXml.h"
#include "processor/state/StateTreeIds.h"

namespace
{
const juce::String stateTag ("TarnoState");
const char* const slotChildNames[2] = { "STATE_A", "STATE_B" };
const char* const baselineChildNames[2] = { "BASELINE_A", "BASELINE_B" };
const char* const presetKeyAttributes[2] = { "presetKeyA", "presetKeyB" };
const char* const dirtyAttributes[2] = { "dirtyA", "dirtyB" };
const char* const dirtyMaskAttributes[2] = { "dirtyMaskA", "dirtyMaskB" };

juce::String flag (bool on) { return on ? "1" : "0"; }

void appendTextChild (juce::XmlElement& root, const char* name, const juce::MemoryBlock& block)
{
    root.createNewChildElement (name)->addTextElement (block.toBase64Encoding());
}
} // namespace

//==============================================================================
void TarnoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock wholeState (wholeStateLock);

    juce::XmlElement root (stateTag);
    root.setAttribute (tarno::treeids::scFilterVersion, "1");
    root.setAttribute (tarno::treeids::isStateA, flag (isStateA.load()));
    root.setAttribute ("globalBypassOn", flag (rawParams[tarno::rawBypass]->load() > 0.5f));
    root.setAttribute ("uiAdvPanelOpen", flag (uiAdvPanelOpen.load()));
    root.setAttribute ("uiShortcutsEnabled", flag (uiShortcutsEnabled.load()));

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);
        root.setAttribute (presetKeyAttributes[0], presetKeys[0]);
        root.setAttribute (presetKeyAttributes[1], presetKeys[1]);
    }

    for (int slot = 0; slot < 2; ++slot)
        root.setAttribute (dirtyAttributes[slot], flag (slotDirty[slot].load()));

    for (int slot = 0; slot < 2; ++slot)
        root.setAttribute (dirtyMaskAttributes[slot], juce::String (dirtyMasks[slot].load()));

    // The active slot is written as it is live; the stored slots are only read, so a save
    // leaves the state exactly as it found it.
    tarno::StateBlob slots[2];
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        slots[0] = slotStates[0];
        slots[1] = slotStates[1];
    }

    snapshotLiveState (slots[activeSlot()]);

    for (int slot = 0; slot < 2; ++slot)
        appendTextChild (root, slotChildNames[slot], slots[slot]);

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);
        for (int slot = 0; slot < 2; ++slot)
            appendTextChild (root, baselineChildNames[slot], baselineBlobs[slot]);
    }

    copyXmlToBinary (root, destData);
}

void TarnoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto xml = tarno::xmlFromBinary (data, (size_t) sizeInBytes);

    if (xml == nullptr)
        return;

    const auto isOurs = xml->hasTagName (stateTag);

    if (! isOurs && ! xml->getTagName().equalsIgnoreCase (tarno::treeids::parameters.toString()))
        return;

    const juce::ScopedLock wholeState (wholeStateLock);

    if (isOurs)
        restoreTarnoState (*xml);
    else
        restoreLegacyState (*xml);

    ++stateRestoreCounter;
}

void TarnoAudioProcessor::restoreTarnoState (const juce::XmlElement& root)
{
    stateRestored.store (true);

    // A slot the state lacks, or holds unreadably, keeps what it holds now: for the active slot
    // that is its live state.
    {
        juce::MemoryBlock live;
        snapshotLiveState (live);
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        slotStates[activeSlot()] = std::move (live);
    }

    const auto hasScFilterVersion = root.hasAttribute (tarno::treeids::scFilterVersion);
    const auto bypass = root.getIntAttribute ("globalBypassOn", 0);
    uiAdvPanelOpen.store (root.getBoolAttribute ("uiAdvPanelOpen", false));
    uiShortcutsEnabled.store (root.getBoolAttribute ("uiShortcutsEnabled", true));

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);
        for (int slot = 0; slot < 2; ++slot)
            presetKeys[slot] = keptPresetKey (root.getStringAttribute (presetKeyAttributes[slot]));
    }

    bool baselineRestored[2] {};

    for (int slot = 0; slot < 2; ++slot)
    {
        if (auto* child = root.getChildByName (baselineChildNames[slot]))
        {
            juce::MemoryBlock block;

            // A baseline that is not readable base-64 keeps the slot's previous baseline.
            if (tarno::decodeBase64Bounded (child->getAllSubText(), block))
            {
                setBaselineBlob (slot, hasScFilterVersion ? block : tarno::migrateBaselineBlob (block));
                baselineRestored[slot] = hasBaseline (slot);
            }
        }
    }

    bool maskGiven[2] {};

    for (int slot = 0; slot < 2; ++slot)
    {
        const auto dirty = root.getBoolAttribute (dirtyAttributes[slot], false);
        maskGiven[slot] = root.hasAttribute (dirtyMaskAttributes[slot]);
        setDirtyMask (slot, root.getIntAttribute (dirtyMaskAttributes[slot], dirty ? 1 : 0));
    }

    for (int slot = 0; slot < 2; ++slot)
    {
        if (auto* child = root.getChildByName (slotChildNames[slot]))
        {
            juce::MemoryBlock block;

            if (tarno::decodeBase64Bounded (child->getAllSubText(), block))
            {
                // Kept reduced to our own settings, so nothing else in it rides along into
                // every later save.
                auto kept = keptSlotBlob (block);
                const juce::SpinLock::ScopedLockType lock (slotStateLock);
                slotStates[slot] = std::move (kept);
            }
        }
    }

    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);

        if (slotStates[0].isEmpty() && ! slotStates[1].isEmpty())
            slotStates[0] = slotStates[1];
        else if (slotStates[1].isEmpty() && ! slotStates[0].isEmpty())
            slotStates[1] = slotStates[0];
    }

    isStateA.store (root.getBoolAttribute (tarno::treeids::isStateA, true));

    suppressDirtyFor (stateReplacePauseMs);
    tarno::StateBlob active;
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        active = slotStates[activeSlot()];
    }

    applyStateBlob (active);   // a blob of another type is refused and changes nothing

    if (auto* bypassParameter = apvts.getParameter (tarno::ParamIds::bypass))
    {
        bypassParameter->beginChangeGesture();
        bypassParameter->setValueNotifyingHost (bypass != 0 ? 1.0f : 0.0f);
        bypassParameter->endChangeGesture();
    }

    clearDirtySuppression();

    // A dirty slot saved with its baseline but without its mask: find the parameters that
    // really differ from that baseline rather than marking only one.
    for (int slot = 0; slot < 2; ++slot)
        if (! maskGiven[slot] && baselineRestored[slot] && isSlotDirty (slot))
            if (const auto mask = computeDirtyMask (slot); mask != 0)
                setDirtyMask (slot, mask);
}

void TarnoAudioProcessor::restoreLegacyState (const juce::XmlElement& root)
{
    stateRestored.store (true);
    suppressDirtyFor (stateReplacePauseMs);

    // The tag may differ from ours in letter case; the live tree keeps its own type and takes
    // only our parameters' finite values from the old state.
    auto tree = tarno::readParameterTree (root, apvts);
    tarno::migrateSidechainFilterValues (tree);
    tarno::addMissingParameters (tree, apvts);
    apvts.replaceState (tree);

    resetSlotsToLiveState ({});
}
