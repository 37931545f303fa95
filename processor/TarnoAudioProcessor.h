#pragma once

#include "processor/dsp/CompressorEngine.h"
#include "processor/HeldParameterChanges.h"
#include "processor/ParameterIds.h"
#include "processor/presets/PresetManager.h"
#include "processor/state/StateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The TARNO audio processor: owns the parameters, the preset manager, the two A/B slots with
    their baselines and dirty records, and the compressor and colour engine.

    Threads: the host's audio thread runs processBlock(); parameterChanged() runs on whichever
    thread changes a parameter; getStateInformation() and setStateInformation() run on whichever
    thread the host saves or restores on; everything else runs on the message thread. A save, a
    restore, the default preset's load and each A/B slot operation never overlap (see
    wholeStateLock).
*/
class TarnoAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    TarnoAudioProcessor();
    ~TarnoAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** The plug-in state for the host's project. Any thread but the audio thread. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Replaces the whole state from the host's project. Any thread but the audio thread: an
        open editor follows on its next timer tick. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Dirty tracking of the active slot; runs on any thread, takes no lock. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    // UI flags kept in the plug-in state. Any thread: the editor writes them on the message
    // thread, and a restore on whatever thread the host calls it.
    bool getUiShortcutsEnabled() const noexcept       { return uiShortcutsEnabled.load(); }
    void setUiShortcutsEnabled (bool enabled) noexcept { uiShortcutsEnabled.store (enabled); }
    bool getUiAdvPanelOpen() const noexcept           { return uiAdvPanelOpen.load(); }
    void setUiAdvPanelOpen (bool open) noexcept       { uiAdvPanelOpen.store (open); }

    // Developer settings, read by the audio thread.
    bool getDevV3() const noexcept                    { return devV3.load(); }
    void setDevV3 (bool on) noexcept                  { devV3.store (on); }
    void setDevReleaseMode (bool on) noexcept         { devReleaseMode.store (on); }
    /** Each percentage is stored as 0 when below 0, else as min (value, 100). */
    void setDevPercentages (float speed, float tail, float dc) noexcept;

    // Meter feed, written by the audio thread once per processed chunk.
    int getMeterUpdateCounter() const noexcept        { return meterUpdateCounter.load(); }
    /** Gain reduction in dB (-80..0); any non-zero channel gives the second value. */
    float getGainReductionDb (int channel) const noexcept;
    /** Output peak in dBFS (rest -100); any non-zero channel gives the second value. */
    float getOutputPeakDb (int channel) const noexcept;

    //==============================================================================
    // A/B slots (message thread). Slot 0 is A, 1 is B; slot arguments are clamped to 0..1.
    // Each operation here is indivisible for a save or a restore on the host's thread: a save
    // writes the state from before it or from after it, and a restore that comes meanwhile waits
    // for it to end, so that no operation undoes part of a restore. The parameters' listeners
    // and the host are told of the values an operation (or a restore) changed once it has
    // ended, before it returns: never while a save on another thread waits for it.

    /** What the A/B clipboard carries of a slot: its parameter state (a slot blob, empty when
        there is none), its preset key, whether it is dirty, and its baseline values in
        trackedParameterIds order. It copies safely when the state is empty (StateBlob). */
    struct SlotContents
    {
        tarno::StateBlob state;
        juce::String presetKey;
        bool dirty = false;
        bool hasBaseline = false;
        std::vector<float> baselineValues;
    };

    void switchToSlotA();
    void switchToSlotB();
    bool copySlot (int from, int to);
    bool resetSlotToDefaults (int slot);
    bool getSlotState (int slot, juce::MemoryBlock& out);
    bool setSlotState (int slot, const juce::MemoryBlock& blob);
    void setSlotPresetInfo (int slot, const juce::String& key, bool dirty, bool hasBaseline,
                            const std::vector<float>& baselineValues);
    /** A slot's state with its preset record, read in one step; false when the state is not
        one this processor takes. */
    bool getSlotContents (int slot, SlotContents& out);
    /** The state as setSlotState() takes it, then the record as setSlotPresetInfo() does, in
        one step; false, with nothing changed, when the state is refused. */
    bool setSlotContents (int slot, const SlotContents& contents);
    bool isCompatibleStateBlob (const juce::MemoryBlock& blob) const;
    /** Loads a preset file into the active slot as the window does: the live parameters take
        its values (Bypass stays as it is), the slot takes the key and the loaded values as its
        clean baseline. One step for a save or a restore on the host's thread, like the other
        slot operations, so a restore never leaves the slot with this key and its own values.

        @returns the slot loaded into, or -1 with nothing changed when the file cannot be read
                 as a preset (PresetManager::loadPreset()). */
    int loadPresetIntoActiveSlot (const juce::File& file, const juce::String& key);
    /** Loads the default preset into both slots the first time it is called, unless a state
        has been restored; waits for a restore that is under way on another thread. */
    void loadDefaultPresetOnce();
    void startDefaultPresetTimerIfNeeded();
    bool isSlotAActive() const noexcept                { return isStateA.load(); }

    //==============================================================================
    // Baselines, preset keys and dirty records (message thread unless stated).
    /** Records the live values as a slot's baseline and leaves the slot clean; indivisible for
        a save or a restore, like the slot operations. */
    void captureBaseline (int slot);
    void setBaselineBlob (int slot, const juce::MemoryBlock& blob);
    juce::MemoryBlock getBaselineBlob (int slot) const;
    bool hasBaseline (int slot) const;
    void getBaselineValues (int slot, std::vector<float>& out) const;
    /** A key holding a character that XML cannot carry (tarno::containsOnlyXmlCharacters())
        is not kept: the slot then has no key, as the host's project could not hold it. */
    void setPresetKey (int slot, const juce::String& key);
    juce::String getPresetKey (int slot) const;
    void clearPresetKey (int slot);
    /** Clears the slot's key only while it is still the given one: the window forgets a preset
        whose file has gone without taking a key that a restore has put there meanwhile. */
    void forgetPresetKey (int slot, const juce::String& key);
    void setDirtyMask (int slot, int mask);
    void clearDirty (int slot);
    int getDirtyMask (int slot) const noexcept;
    bool isSlotDirty (int slot) const noexcept;
    int getStateChangeCounter() const noexcept        { return stateChangeCounter.load(); }
    /** Advanced once each time setStateInformation() has replaced the state (on whatever
        thread the host calls it), so that an open editor can bring everything it shows or
        caches per slot up to date. Any thread. */
    int getStateRestoreCounter() const noexcept       { return stateRestoreCounter.load(); }
    /** Advances the change counter and wakes UiAsync; lock-free, any thread. */
    void notifyStateChanged();
    void suppressDirtyFor (int milliseconds);
    void clearDirtySuppression();
    bool isDirtySuppressed() const;

    tarno::PresetManager* getPresetManager() const noexcept { return presetManager.get(); }

    /** The compressor engine, for inspection by tests (never null). */
    const tarno::CompressorEngine& getEngine() const noexcept { return *engine; }

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<bool> devReleaseMode { false };
    std::atomic<bool> devV3 { false };
    std::atomic<float> devSpeedPercent { 50.0f };
    std::atomic<float> devTailPercent { 50.0f };
    std::atomic<float> devDcPercent { 50.0f };

    std::atomic<float> outputPeakDb[2] { { -100.0f }, { -100.0f } };
    std::atomic<float> gainReductionDb[2] { { 0.0f }, { 0.0f } };
    std::atomic<int> meterUpdateCounter { 0 };

    std::atomic<int> stateChangeCounter { 0 };
    std::atomic<int> stateRestoreCounter { 0 };

    /** Guards presetKeys and baselineBlobs; the editor takes it while it reads them. */
    mutable juce::SpinLock presetLock;
    juce::String presetKeys[2];
    tarno::StateBlob baselineBlobs[2];
    std::atomic<bool> slotDirty[2] { { false }, { false } };

private:
    /** Sends the processor's change message on the message thread after a state change. */
    class UiAsync : public juce::AsyncUpdater
    {
    public:
        explicit UiAsync (TarnoAudioProcessor& p) : owner (&p) {}
        void handleAsyncUpdate() override { owner->sendChangeMessage(); }

    private:
        TarnoAudioProcessor* owner;
    };

    /** One-shot timer that loads the default preset when no editor has done it yet. */
    class DefaultPresetTimer : public juce::Timer
    {
    public:
        explicit DefaultPresetTimer (TarnoAudioProcessor& p) : owner (&p) {}
        void timerCallback() override
        {
            stopTimer();
            owner->loadDefaultPresetOnce();
        }

    private:
        TarnoAudioProcessor* owner;
    };

    static BusesProperties makeBusesProperties();

    static int clampSlot (int slot) noexcept { return juce::jlimit (0, 1, slot); }

    /** A preset key as a slot keeps it: the key is saved in the host's project, whose XML cannot
        carry every character, so a key with one it cannot carry (it names no preset: none is
        ever listed) becomes no key rather than one that would make the saved state unreadable. */
    static juce::String keptPresetKey (const juce::String& key);

    /** How long dirty tracking pauses while a whole parameter state is swapped in. */
    static constexpr int stateReplacePauseMs = 300;

    // Slot and state helpers
    void snapshotLiveState (juce::MemoryBlock& out);
    /** Makes a slot blob the live state; false, with nothing changed, unless it holds a tree
        of the live tree's type. */
    bool applyStateBlob (const juce::MemoryBlock& blob);
    bool isParameterTree (const juce::ValueTree& tree) const;
    /** The parameter tree a slot blob holds, reduced to our parameters' finite values (see
        tarno::readParameterTree); invalid unless the blob holds a tree of the live tree's type
        with a value for at least one parameter of a slot (any but Bypass). */
    juce::ValueTree readSlotTree (const juce::MemoryBlock& blob) const;
    /** A slot blob from outside as the processor keeps it: a tree of ours reduced as in
        readSlotTree and normalised; anything else as it came (applying it is refused). */
    juce::MemoryBlock keptSlotBlob (const juce::MemoryBlock& blob) const;
    int activeSlot() const noexcept { return isStateA.load() ? 0 : 1; }
    void snapshotSlotsForPrepare();
    /** Both slots become the live state with the given preset key, captured as their clean
        baselines; slot A is active. */
    void resetSlotsToLiveState (const juce::String& key);
    void switchToSlot (int target);
    void restoreTarnoState (const juce::XmlElement& root);
    void restoreLegacyState (const juce::XmlElement& root);
    /** Which tracked parameters of a slot differ from its baseline at display precision. */
    int computeDirtyMask (int slot);

    // Dirty tracking helpers
    void initTrackedParameters();
    void removeTrackedParameterListeners();
    int findTrackedIndex (const juce::String& id) const;
    bool parseBaselineBlob (int slot, const juce::MemoryBlock& blob);

    // Slot state
    tarno::StateBlob slotStates[2];
    juce::SpinLock slotStateLock;
    std::atomic<bool> isStateA { true };
    std::atomic<bool> uiAdvPanelOpen { false };
    std::atomic<bool> uiShortcutsEnabled { true };
    std::atomic<bool> stateRestored { false };
    std::atomic<bool> defaultPresetHandled { false };

    /** Held for a whole restore, a whole save, the default preset's load and each A/B slot
        operation, so that none of them sees or leaves a half-replaced state when the host saves
        or restores on a thread of its own. Taken before any other lock of the processor, never
        while one is held, and never on the audio thread nor in parameterChanged(). Recursive:
        an operation made of others (a copy) holds it across them.

        Nothing is called out of the processor while it is held: parameters are changed through
        heldChanges, which their listeners and the host hear of once it is released. Only ever
        taken through a WholeStateScope. */
    juce::CriticalSection wholeStateLock;

    /** Holds wholeStateLock for one operation. When the outermost scope on the holding thread
        ends, the lock is released first and the parameter changes made meanwhile are told
        after (sendHeldChanges()). */
    class WholeStateScope
    {
    public:
        explicit WholeStateScope (TarnoAudioProcessor& processor);
        ~WholeStateScope();

    private:
        TarnoAudioProcessor& owner;
        juce::uint32 operation = 0;
        JUCE_DECLARE_NON_COPYABLE (WholeStateScope)
    };

    /** The parameter changes of the operation that holds wholeStateLock, and how deeply the
        holding thread has entered it; touched only by that thread while it holds the lock. */
    tarno::HeldParameterChanges heldChanges;
    int wholeStateDepth = 0;

    /** Counts the operations that have taken wholeStateLock (the outermost scope of each). */
    std::atomic<juce::uint32> stateOperations { 0 };

    /** Tells an operation's held changes with dirty tracking set aside for them on this
        thread: they are the values of a state being put in place, not the user's edits. */
    void sendHeldChanges (tarno::HeldParameterChanges& changes, juce::uint32 operation);

    /** Whose held changes this thread is telling: the processor and its operation, if any.
        parameterChanged() leaves those changes to the operation that made them, but only while
        no other operation has started since: a change that comes while they are told after
        another state was put in place (a host that restores from inside its callback and then
        hands back the value it was told, say) counts as an edit. */
    struct HeldChangesBeingTold
    {
        const TarnoAudioProcessor* processor = nullptr;
        juce::uint32 operation = 0;
    };

    static thread_local HeldChangesBeingTold heldChangesBeingTold;

    // Dirty tracking
    juce::String trackedIds[tarno::numTrackedParameters];
    int trackedIdHashes[tarno::numTrackedParameters] {};
    std::atomic<float> baselineValues[2][tarno::numTrackedParameters] {};
    std::atomic<int> dirtyMasks[2] { { 0 }, { 0 } };
    std::atomic<juce::uint32> dirtySuppressedUntilMs { 0 };

    UiAsync uiAsync { *this };
    DefaultPresetTimer defaultPresetTimer { *this };

    std::unique_ptr<tarno::PresetManager> presetManager;
    std::array<std::atomic<float>*, tarno::numRawParams> rawParams {};
    std::unique_ptr<tarno::CompressorEngine> engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnoAudioProcessor)
};
