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
    const WholeStateScope wholeState (*this);

    juce::XmlElement root (stateTag);
    root.setAttribute (tarno::treeids::scFilterVersion, "1");
    root.setAttribute (tarno::treeids::isStateA, flag (isStateA.load()));
    // Read from the parameter rather than from the audio's copy of it, which hears of a value
    // only once it is told: the state written is always the one in place.
    const auto* bypassParameter = apvts.getParameter (tarno::ParamIds::bypass);
    root.setAttribute ("globalBypassOn", flag (bypassParameter->convertFrom0to1 (bypassParameter->getValue()) > 0.5f));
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

    {
        const WholeStateScope wholeState (*this);

        if (isOurs)
            restoreTarnoState (*xml);
        else
            restoreLegacyState (*xml);
    }

    // Only now that the values are told (the audio and the editor's controls have them) does
    // an open editor learn of the restore.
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

    // What the state holds for each slot's parameters: a parameter state of ours, nothing (an
    // empty block), or nothing that can be used (no child, text that is not base-64, or bytes
    // that are not a parameter tree of ours). A slot's preset key, baseline and dirty record are
    // taken only together with its parameters: a slot whose parameters are unusable keeps its
    // own parameters and record, and one that holds nothing takes the other slot's, so that no
    // slot ever shows a preset over values that are not that preset's.
    enum class Held { parameters, nothing, unusable };
    Held held[2] { Held::unusable, Held::unusable };
    juce::MemoryBlock restored[2];

    for (int slot = 0; slot < 2; ++slot)
    {
        juce::MemoryBlock block;

        if (auto* child = root.getChildByName (slotChildNames[slot]);
            child != nullptr && tarno::decodeBase64Bounded (child->getAllSubText(), block))
        {
            if (block.isEmpty())
            {
                held[slot] = Held::nothing;
            }
            else if (isCompatibleStateBlob (block))
            {
                held[slot] = Held::parameters;
                restored[slot] = keptSlotBlob (block);   // reduced to our own settings, so nothing
                                                         // else rides along into every later save
            }
        }
    }

    const auto fromState = [&held] (int slot) { return held[slot] == Held::parameters; };

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);
        for (int slot = 0; slot < 2; ++slot)
            if (fromState (slot))
                presetKeys[slot] = keptPresetKey (root.getStringAttribute (presetKeyAttributes[slot]));
    }

    bool baselineRestored[2] {};

    for (int slot = 0; slot < 2; ++slot)
    {
        if (auto* child = root.getChildByName (baselineChildNames[slot]); child != nullptr && fromState (slot))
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
        if (! fromState (slot))
            continue;

        const auto dirty = root.getBoolAttribute (dirtyAttributes[slot], false);
        maskGiven[slot] = root.hasAttribute (dirtyMaskAttributes[slot]);
        setDirtyMask (slot, root.getIntAttribute (dirtyMaskAttributes[slot], dirty ? 1 : 0));
    }

    // A slot that holds nothing is a copy of the other, unless that holds nothing either.
    const auto copiesOther = [&held] (int slot) { return held[slot] == Held::nothing && held[1 - slot] != Held::nothing; };

    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);

        for (int slot = 0; slot < 2; ++slot)
            if (fromState (slot))
                slotStates[slot] = std::move (restored[slot]);

        for (int slot = 0; slot < 2; ++slot)
            if (copiesOther (slot))
                slotStates[slot] = slotStates[1 - slot];
    }

    isStateA.store (root.getBoolAttribute (tarno::treeids::isStateA, true));

    suppressDirtyFor (stateReplacePauseMs);
    tarno::StateBlob active;
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        active = slotStates[activeSlot()];
    }

    applyStateBlob (active);

    if (auto* bypassParameter = apvts.getParameter (tarno::ParamIds::bypass))
        heldChanges.setInGesture (*bypassParameter, bypass != 0 ? 1.0f : 0.0f);

    clearDirtySuppression();

    // A dirty slot saved with its baseline but without its mask: find the parameters that
    // really differ from that baseline rather than marking only one.
    for (int slot = 0; slot < 2; ++slot)
        if (! maskGiven[slot] && baselineRestored[slot] && isSlotDirty (slot))
            if (const auto mask = computeDirtyMask (slot); mask != 0)
                setDirtyMask (slot, mask);

    for (int slot = 0; slot < 2; ++slot)
    {
        if (! copiesOther (slot))
            continue;

        const auto other = 1 - slot;
        {
            const juce::SpinLock::ScopedLockType lock (presetLock);
            presetKeys[slot] = presetKeys[other];
        }
        setBaselineBlob (slot, getBaselineBlob (other));
        setDirtyMask (slot, getDirtyMask (other));
    }
}

void TarnoAudioProcessor::restoreLegacyState (const juce::XmlElement& root)
{
    stateRestored.store (true);
    suppressDirtyFor (stateReplacePauseMs);

    // The tag may differ from ours in letter case; the live tree keeps its own type and takes
    // only our parameters' finite values from the old state, Bypass included.
    auto tree = tarno::readParameterTree (root, apvts);
    tarno::migrateSidechainFilterValues (tree);
    heldChanges.setFromTree (tree, apvts);

    resetSlotsToLiveState ({});
}
