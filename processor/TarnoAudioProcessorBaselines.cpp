// Baselines, preset keys and dirty tracking of the A/B slots.

#include "processor/TarnoAudioProcessor.h"

#include "processor/state/BaselineBlob.h"
#include "processor/ParameterLayout.h"
#include "processor/state/XmlCharacters.h"

namespace
{
// Dirty tracking pauses for this long while a baseline is captured. captureBaseline lifts the
// pause when it is done, so the length only matters for listener calls that arrive during the
// capture.
constexpr int baselineCapturePauseMs = 150;
} // namespace

//==============================================================================
void TarnoAudioProcessor::initTrackedParameters()
{
    // Caches each ID's hash so that findTrackedIndex compares full strings only for IDs whose
    // hashes match.
    for (int i = 0; i < tarno::numTrackedParameters; ++i)
    {
        trackedIds[i] = tarno::trackedParameterIds[(size_t) i];
        trackedIdHashes[i] = trackedIds[i].hashCode();
    }

    // An ID with no parameter in the tree gets no listener. removeTrackedParameterListeners still
    // calls remove for every ID.
    for (const auto& id : trackedIds)
        if (apvts.getParameter (id) != nullptr)
            apvts.addParameterListener (id, this);
}

void TarnoAudioProcessor::removeTrackedParameterListeners()
{
    for (const auto& id : trackedIds)
        apvts.removeParameterListener (id, this);
}

int TarnoAudioProcessor::findTrackedIndex (const juce::String& id) const
{
    const auto hash = id.hashCode();

    // The hash is checked first, then the full string, because different IDs can share a hash. An
    // untracked ID gives -1.
    for (int i = 0; i < tarno::numTrackedParameters; ++i)
        if (trackedIdHashes[i] == hash && trackedIds[i] == id)
            return i;

    return -1;
}

//==============================================================================
void TarnoAudioProcessor::captureBaseline (int slot)
{
    // A save never finds the new baseline with the old dirty record.
    const WholeStateScope wholeState (*this);
    slot = clampSlot (slot);
    // The pause is set before the values are read, so listener calls that arrive while the values
    // are stored are not counted as edits.
    suppressDirtyFor (baselineCapturePauseMs);

    // One reading of the values serves the blob and the compare values, so they always agree.
    const auto values = tarno::trackedParameterValues (apvts);
    auto blob = tarno::BaselineBlob::write (values);

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);
        baselineBlobs[slot] = std::move (blob);
    }

    // These are the values parameterChanged compares against getValue(), the normalised value,
    // indexed in trackedParameterIds order.
    for (size_t i = 0; i < values.size(); ++i)
        baselineValues[slot][i].store (values[i]);

    // The dirty record is cleared first, then the pause is lifted, then the editor is told, so it
    // sees a clean slot with its new baseline.
    clearDirty (slot);
    clearDirtySuppression();
    notifyStateChanged();
}

void TarnoAudioProcessor::setBaselineBlob (int slot, const juce::MemoryBlock& blob)
{
    slot = clampSlot (slot);

    // A baseline holding a value that is not a finite number is no baseline at all: the slot
    // behaves as one without.
    const auto kept = tarno::BaselineBlob::hasNonFiniteEntry (blob) ? juce::MemoryBlock() : blob;

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);
        baselineBlobs[slot] = kept;
    }

    // The compare values are rebuilt from the kept blob, so a refused blob leaves every one of
    // them at 0.
    parseBaselineBlob (slot, kept);
    notifyStateChanged();
}

juce::MemoryBlock TarnoAudioProcessor::getBaselineBlob (int slot) const
{
    const juce::SpinLock::ScopedLockType lock (presetLock);
    return baselineBlobs[clampSlot (slot)];
}

bool TarnoAudioProcessor::hasBaseline (int slot) const
{
    const juce::SpinLock::ScopedLockType lock (presetLock);
    return ! baselineBlobs[clampSlot (slot)].isEmpty();
}

void TarnoAudioProcessor::getBaselineValues (int slot, std::vector<float>& out) const
{
    slot = clampSlot (slot);
    out.resize ((size_t) tarno::numTrackedParameters);

    for (int i = 0; i < tarno::numTrackedParameters; ++i)
        out[(size_t) i] = baselineValues[slot][i].load();
}

bool TarnoAudioProcessor::parseBaselineBlob (int slot, const juce::MemoryBlock& blob)
{
    slot = clampSlot (slot);

    // Every value is zeroed first, so a tracked ID the blob lacks compares against 0.
    for (auto& value : baselineValues[slot])
        value.store (0.0f);

    // Returns whatever forEachStrictEntry reports. Entries whose names are not tracked are
    // skipped.
    return tarno::BaselineBlob::forEachStrictEntry (blob, [this, slot] (const juce::String& name, float value)
    {
        const auto index = findTrackedIndex (name);

        if (index >= 0)
            baselineValues[slot][index].store (value);
    });
}

//==============================================================================
juce::String TarnoAudioProcessor::keptPresetKey (const juce::String& key)
{
    return tarno::containsOnlyXmlCharacters (key) ? key : juce::String();
}

void TarnoAudioProcessor::setPresetKey (int slot, const juce::String& key)
{
    slot = clampSlot (slot);
    bool changed = false;

    const auto kept = keptPresetKey (key);

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);
        // The compare happens inside the lock, so setting the same key twice notifies only once.
        changed = presetKeys[slot] != kept;
        presetKeys[slot] = kept;
    }

    if (changed)
        notifyStateChanged();
}

juce::String TarnoAudioProcessor::getPresetKey (int slot) const
{
    const juce::SpinLock::ScopedLockType lock (presetLock);
    return presetKeys[clampSlot (slot)];
}

void TarnoAudioProcessor::clearPresetKey (int slot) { setPresetKey (slot, {}); }

void TarnoAudioProcessor::forgetPresetKey (int slot, const juce::String& key)
{
    slot = clampSlot (slot);
    bool changed = false;

    {
        const juce::SpinLock::ScopedLockType lock (presetLock);

        // An empty key never matches, so forgetting with an empty key changes nothing, even for a
        // slot that has no key.
        if (presetKeys[slot] == key && key.isNotEmpty())
        {
            presetKeys[slot] = {};
            changed = true;
        }
    }

    if (changed)
        notifyStateChanged();
}

void TarnoAudioProcessor::setDirtyMask (int slot, int mask)
{
    slot = clampSlot (slot);
    dirtyMasks[slot].store (mask);

    // exchange returns the old flag, so the editor is told only when the slot flips between clean
    // and dirty, not on every mask change.
    if (slotDirty[slot].exchange (mask != 0) != (mask != 0))
        notifyStateChanged();
}

void TarnoAudioProcessor::clearDirty (int slot)
{
    slot = clampSlot (slot);
    dirtyMasks[slot].store (0);

    if (slotDirty[slot].exchange (false))
        notifyStateChanged();
}

int TarnoAudioProcessor::getDirtyMask (int slot) const noexcept { return dirtyMasks[clampSlot (slot)].load(); }
bool TarnoAudioProcessor::isSlotDirty (int slot) const noexcept { return slotDirty[clampSlot (slot)].load(); }

void TarnoAudioProcessor::notifyStateChanged()
{
    ++stateChangeCounter;
    uiAsync.triggerAsyncUpdate();
}

//==============================================================================
void TarnoAudioProcessor::suppressDirtyFor (int milliseconds)
{
    // A negative duration counts as 0, and the pause is then already over.
    dirtySuppressedUntilMs.store (juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (milliseconds, 0));
}

void TarnoAudioProcessor::clearDirtySuppression() { dirtySuppressedUntilMs.store (0); }

bool TarnoAudioProcessor::isDirtySuppressed() const
{
    const auto deadline = dirtySuppressedUntilMs.load();

    // 0 is the "no pause" value stored by clearDirtySuppression. For example, with a deadline 100
    // ms ahead the signed difference is -100 and tracking stays paused; once the counter passes
    // the deadline the difference turns positive.
    if (deadline == 0)
        return false;

    // Wrap-safe: the millisecond counter wraps after about 49.7 days.
    return static_cast<juce::int32> (juce::Time::getMillisecondCounter() - deadline) < 0;
}

//==============================================================================
void TarnoAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    // A state put in place records its own dirty state; its values, told after it, are not
    // edits, unless another state operation has come since (see heldChangesBeingTold).
    if (isDirtySuppressed()
        || (heldChangesBeingTold.processor == this && heldChangesBeingTold.operation == stateOperations.load()))
        return;

    // A change to an untracked parameter leaves the mask alone.
    const auto index = findTrackedIndex (parameterID);

    if (index < 0)
        return;

    const auto slot = activeSlot();
    const auto* parameter = apvts.getParameter (parameterID);
    // current is normalised, like the baseline. A missing parameter compares as 0.
    const auto current = parameter != nullptr ? parameter->getValue() : 0.0f;
    const auto base = baselineValues[slot][index].load();
    // Compares at display precision, so moving a control away and back to the same shown value
    // clears its bit again.
    const auto equal = tarno::valuesEqualAtDisplayPrecision (apvts, parameterID, base, current);

    // Each tracked index owns one bit, so the number of tracked parameters has to fit in the bits
    // of an int.
    const auto bit = 1 << index;
    auto mask = dirtyMasks[slot].load();
    int newMask;

    // If another thread changes the mask in between, compare_exchange_weak fails and reloads mask,
    // and the new mask is rebuilt, so that thread's bit is kept.
    do
    {
        newMask = equal ? (mask & ~bit) : (mask | bit);
    } while (! dirtyMasks[slot].compare_exchange_weak (mask, newMask));

    // The editor is told only when the slot turns dirty or clean, as in setDirtyMask.
    if (slotDirty[slot].exchange (newMask != 0) != (newMask != 0))
        notifyStateChanged();
}
