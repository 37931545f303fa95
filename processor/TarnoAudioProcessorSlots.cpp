// The two A/B parameter slots and the default preset.

#include "processor/TarnoAudioProcessor.h"

#include "processor/state/BaselineBlob.h"
#include "processor/ParameterLayout.h"
#include "processor/presets/PresetNames.h"
#include "processor/presets/RegularFile.h"
#include "processor/state/SlotTreeHelpers.h"
#include "processor/state/FiniteNumber.h"
#include "processor/state/SafeXml.h"
#include "processor/state/StateTreeIds.h"

#include <algorithm>

namespace
{
constexpr int defaultPresetTimerMs = 1;

const juce::String factoryDefaultKey ("Factory/Default");

std::unique_ptr<juce::XmlElement> xmlFromBlob (const juce::MemoryBlock& blob)
{
    if (blob.isEmpty())
        return nullptr;

    return tarno::xmlFromBinary (blob.getData(), blob.getSize());
}

juce::MemoryBlock blobFromTree (const juce::ValueTree& tree)
{
    juce::MemoryBlock blob;

    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);

    return blob;
}
} // namespace

//==============================================================================
thread_local TarnoAudioProcessor::HeldChangesBeingTold TarnoAudioProcessor::heldChangesBeingTold;

TarnoAudioProcessor::WholeStateScope::WholeStateScope (TarnoAudioProcessor& processor) : owner (processor)
{
    owner.wholeStateLock.enter();

    if (owner.wholeStateDepth++ == 0)
        ++owner.stateOperations;

    operation = owner.stateOperations.load();
}

TarnoAudioProcessor::WholeStateScope::~WholeStateScope()
{
    tarno::HeldParameterChanges toTell;

    if (--owner.wholeStateDepth == 0)
        std::swap (toTell, owner.heldChanges);

    // The host may take a lock of its own when it is told, one that its thread may hold while
    // it waits for ours in a save: it is told only once ours is free.
    owner.wholeStateLock.exit();
    owner.sendHeldChanges (toTell, operation);
}

void TarnoAudioProcessor::sendHeldChanges (tarno::HeldParameterChanges& changes, juce::uint32 operation)
{
    if (changes.isEmpty())
        return;

    const juce::ScopedValueSetter<HeldChangesBeingTold> telling (heldChangesBeingTold, { this, operation });
    changes.send();
}

//==============================================================================
void TarnoAudioProcessor::snapshotLiveState (juce::MemoryBlock& out)
{
    auto tree = tarno::copyLiveParameterTree (apvts);
    tarno::normaliseSlotTree (tree);
    out = blobFromTree (tree);
}

juce::ValueTree TarnoAudioProcessor::readSlotTree (const juce::MemoryBlock& blob) const
{
    const auto xml = xmlFromBlob (blob);

    if (xml == nullptr || xml->getTagName() != tarno::treeids::parameters.toString())
        return {};

    // A tree of ours that holds no value of a slot's parameters (none listed, or none that
    // counts) is no slot state: taking it would put a preset's name over values it never set.
    auto tree = tarno::readParameterTree (*xml, apvts);

    for (const auto& param : tree)
        if (param[tarno::treeids::id].toString() != tarno::ParamIds::bypass)
            return tree;

    return {};
}

juce::MemoryBlock TarnoAudioProcessor::keptSlotBlob (const juce::MemoryBlock& blob) const
{
    auto tree = readSlotTree (blob);

    if (! isParameterTree (tree))
        return blob;   // refused whenever it is applied

    tarno::normaliseSlotTree (tree);
    return blobFromTree (tree);
}

bool TarnoAudioProcessor::applyStateBlob (const juce::MemoryBlock& blob)
{
    // Only a parameter tree of our own type may become the live state. A refused blob leaves
    // everything as it was, the dirty-tracking pause included.
    auto tree = readSlotTree (blob);

    if (! isParameterTree (tree))
        return false;

    suppressDirtyFor (stateReplacePauseMs);
    tarno::normaliseSlotTree (tree);

    // Each parameter the blob lists takes exactly its value; Bypass, and what the blob lacks or
    // refuses, stay as they are. Listeners and the host hear of it once the operation ends.
    jassert (wholeStateDepth > 0);
    heldChanges.setFromTree (tree, apvts, tarno::ParamIds::bypass);

    clearDirtySuppression();
    return true;
}

bool TarnoAudioProcessor::isParameterTree (const juce::ValueTree& tree) const
{
    return tree.isValid() && tree.getType() == tarno::treeids::parameters;
}

bool TarnoAudioProcessor::isCompatibleStateBlob (const juce::MemoryBlock& blob) const
{
    return isParameterTree (readSlotTree (blob));
}

void TarnoAudioProcessor::snapshotSlotsForPrepare()
{
    const juce::SpinLock::ScopedLockType lock (slotStateLock);

    for (auto& state : slotStates)
        if (state.isEmpty())
            snapshotLiveState (state);
}

//==============================================================================
bool TarnoAudioProcessor::getSlotState (int slot, juce::MemoryBlock& out)
{
    // Which slot is live and what it holds are read together.
    const WholeStateScope wholeState (*this);
    slot = clampSlot (slot);

    if (slot == activeSlot())
    {
        snapshotLiveState (out);
    }
    else
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        tarno::StateBlob::assign (out, slotStates[slot]);
    }

    return isCompatibleStateBlob (out);
}

bool TarnoAudioProcessor::setSlotState (int slot, const juce::MemoryBlock& blob)
{
    const WholeStateScope wholeState (*this);
    slot = clampSlot (slot);

    auto tree = readSlotTree (blob);

    if (! isParameterTree (tree))
        return false;

    tarno::normaliseSlotTree (tree);
    auto normalised = blobFromTree (tree);

    if (normalised.isEmpty())
        return false;

    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        slotStates[slot] = normalised;
    }

    if (slot == activeSlot())
        return applyStateBlob (normalised);

    return true;
}

void TarnoAudioProcessor::switchToSlot (int target)
{
    // A save meanwhile would find the incoming slot's values live while the outgoing slot is
    // still the active one, and store them as that slot's; a restore meanwhile would have its
    // live state replaced by a slot from before it.
    const WholeStateScope wholeState (*this);

    if (activeSlot() == target)
        return;

    const auto current = 1 - target;
    tarno::StateBlob incoming;

    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        snapshotLiveState (slotStates[current]);

        if (slotStates[target].isEmpty())
            snapshotLiveState (slotStates[target]);

        incoming = slotStates[target];
    }

    applyStateBlob (incoming);

    isStateA.store (target == 0);
    clearDirtySuppression();
    notifyStateChanged();
}

void TarnoAudioProcessor::switchToSlotA() { switchToSlot (0); }
void TarnoAudioProcessor::switchToSlotB() { switchToSlot (1); }

bool TarnoAudioProcessor::copySlot (int from, int to)
{
    const WholeStateScope wholeState (*this);   // the read and the write are one step
    from = clampSlot (from);
    to = clampSlot (to);

    if (from == to)
        return true;

    SlotContents contents;
    return getSlotContents (from, contents) && setSlotContents (to, contents);
}

bool TarnoAudioProcessor::getSlotContents (int slot, SlotContents& out)
{
    const WholeStateScope wholeState (*this);
    slot = clampSlot (slot);

    const auto compatible = getSlotState (slot, out.state);
    out.presetKey = getPresetKey (slot);
    out.dirty = isSlotDirty (slot);
    out.hasBaseline = hasBaseline (slot);
    getBaselineValues (slot, out.baselineValues);
    return compatible;
}

bool TarnoAudioProcessor::setSlotContents (int slot, const SlotContents& contents)
{
    // A save never finds the new state with the slot's old record, nor does a restore have its
    // record of the slot replaced by the one that belongs to the state it replaced.
    const WholeStateScope wholeState (*this);

    if (! setSlotState (slot, contents.state))
        return false;

    setSlotPresetInfo (slot, contents.presetKey, contents.dirty, contents.hasBaseline, contents.baselineValues);
    return true;
}

bool TarnoAudioProcessor::resetSlotToDefaults (int slot)
{
    const WholeStateScope wholeState (*this);
    slot = clampSlot (slot);

    auto tree = tarno::copyLiveParameterTree (apvts);
    tarno::resetParamsToDefaults (tree, apvts);
    tree.setProperty (tarno::treeids::scFilterVersion, 1, nullptr);

    if (! setSlotState (slot, blobFromTree (tree)))   // strips the slot's extras as it stores
        return false;

    if (slot == activeSlot())
        captureBaseline (slot);
    else
        setBaselineBlob (slot, {});

    setPresetKey (slot, factoryDefaultKey);
    clearDirty (slot);
    notifyStateChanged();
    return true;
}

void TarnoAudioProcessor::setSlotPresetInfo (int slot, const juce::String& key, bool dirty, bool withBaseline,
                                             const std::vector<float>& values)
{
    const WholeStateScope wholeState (*this);
    slot = clampSlot (slot);
    auto normalisedKey = tarno::normalisePresetName (key);

    if (presetManager != nullptr
        && (normalisedKey.isEmpty() || ! tarno::isRegularFile (presetManager->resolvePresetFile (normalisedKey))))
    {
        normalisedKey = tarno::isRegularFile (presetManager->resolvePresetFile (factoryDefaultKey)) ? factoryDefaultKey
                                                                                                    : juce::String ("Default");
    }

    setPresetKey (slot, normalisedKey);

    auto mask = 0;

    // A baseline with a value that is not a number is no baseline.
    if (withBaseline && ! std::all_of (values.begin(), values.end(), [] (float v) { return tarno::isFiniteNumber (v); }))
        withBaseline = false;

    if (withBaseline)
    {
        std::array<float, tarno::numTrackedParameters> clamped {};
        for (size_t i = 0; i < clamped.size(); ++i)
            clamped[i] = i < values.size() ? juce::jlimit (0.0f, 1.0f, values[i]) : 0.0f;

        setBaselineBlob (slot, tarno::BaselineBlob::write (clamped));

        // A dirty slot keeps the parameters that really differ from the baseline, so that it
        // stays dirty while any of them does; a clean one arrives clean.
        if (dirty)
            mask = juce::jmax (1, computeDirtyMask (slot));
    }
    else
    {
        setBaselineBlob (slot, {});
    }

    setDirtyMask (slot, mask);
    notifyStateChanged();
}

int TarnoAudioProcessor::computeDirtyMask (int slot)
{
    slot = clampSlot (slot);
    juce::ValueTree storedTree;

    if (slot != activeSlot())
    {
        tarno::StateBlob blob;
        {
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            blob = slotStates[slot];
        }

        // A snapshot from before the sidechain filters' index scale is compared as it will be
        // applied: migrated, like the baseline it is measured against.
        storedTree = readSlotTree (blob);
        tarno::migrateSidechainFilterValues (storedTree);
    }

    auto mask = 0;

    for (int i = 0; i < tarno::numTrackedParameters; ++i)
    {
        auto* parameter = apvts.getParameter (trackedIds[i]);

        if (parameter == nullptr)
            continue;

        auto value = parameter->getValue();

        for (const auto& param : storedTree)
            if (param.hasType (tarno::treeids::param) && param[tarno::treeids::id].toString() == trackedIds[i])
                if (const auto stored = tarno::readFiniteNumber (param[tarno::treeids::value]))
                    value = parameter->convertTo0to1 (*stored);

        if (! tarno::valuesEqualAtDisplayPrecision (apvts, trackedIds[i], baselineValues[slot][i].load(), value))
            mask |= 1 << i;
    }

    return mask;
}

int TarnoAudioProcessor::loadPresetIntoActiveSlot (const juce::File& file, const juce::String& key)
{
    const WholeStateScope wholeState (*this);

    if (presetManager == nullptr)
        return -1;

    const auto tree = presetManager->readPreset (file);

    if (! tree.isValid())
        return -1;

    // A preset never switches Bypass, whatever the file holds.
    heldChanges.setFromTree (tree, apvts, tarno::ParamIds::bypass);

    const auto slot = activeSlot();
    setPresetKey (slot, key);
    captureBaseline (slot);
    return slot;
}

//==============================================================================
void TarnoAudioProcessor::startDefaultPresetTimerIfNeeded()
{
    if (! defaultPresetHandled.load())
        defaultPresetTimer.startTimer (defaultPresetTimerMs);
}

void TarnoAudioProcessor::loadDefaultPresetOnce()
{
    // A restore that the host runs on another thread meanwhile either ends before the check
    // below or starts after the default preset is in place, and so always has the last word.
    const WholeStateScope wholeState (*this);

    if (defaultPresetHandled.exchange (true))
        return;

    if (stateRestored.load() || presetManager == nullptr)
        return;

    // Only a regular file is a preset: a FIFO or a dangling link of that name is none.
    const auto exists = [this] (const juce::String& k) { return tarno::isRegularFile (presetManager->resolvePresetFile (k)); };

    juce::String key;

    if (exists (factoryDefaultKey))
    {
        key = factoryDefaultKey;
    }
    else if (exists ("Default"))
    {
        key = "Default";
    }
    else
    {
        const auto names = presetManager->getPresetNames();

        for (const auto& name : names)
        {
            if (name.startsWith ("Factory/"))
            {
                key = name;
                break;
            }
        }

        if (key.isEmpty() && ! names.isEmpty())
            key = names[0];
    }

    if (key.isEmpty() || ! exists (key))
        return;

    suppressDirtyFor (stateReplacePauseMs);
    heldChanges.setFromTree (presetManager->readPreset (presetManager->resolvePresetFile (key)), apvts);

    resetSlotsToLiveState (key);
    notifyStateChanged();
}

void TarnoAudioProcessor::resetSlotsToLiveState (const juce::String& key)
{
    isStateA.store (true);
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        snapshotLiveState (slotStates[0]);
        snapshotLiveState (slotStates[1]);
    }

    setPresetKey (0, key);
    setPresetKey (1, key);
    captureBaseline (0);   // each capture leaves its slot clean and ends the dirty pause
    captureBaseline (1);
}
