// A host with a lock of its own: its thread holds the lock around each save, and it takes the
// same lock when told of a parameter change, while the message thread works the A/B slots and
// loads presets. Run under ThreadSanitizer with scripts/tsan-tests.sh.

#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace
{
using namespace tarno;
using namespace tarno::test;

/** The host's side of the plug-in: told of every parameter change and gesture, it takes its own
    lock, as a host does that guards its project with one lock. A wait that lasts longer than any
    save could is taken for a deadlock: it gives up and says so, so the test ends instead. */
struct HostDouble : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override       { takeHostLock(); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override   { takeHostLock(); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override     { takeHostLock(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override      {}

    void takeHostLock()
    {
        ++calls;

        // Tried rather than waited for with a timeout: ThreadSanitizer follows try_lock().
        for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (5); ! lock.try_lock();)
        {
            if (std::chrono::steady_clock::now() > giveUp)
            {
                stalled.store (true);
                return;
            }

            std::this_thread::yield();
        }

        lock.unlock();
    }

    std::mutex lock;
    std::atomic<bool> stalled { false };
    std::atomic<int> calls { 0 };
};

/** What a slot holds, told apart by its preset key and its Attack. */
struct SlotRecord
{
    juce::String key;
    float attack;
};

TEST (HostLockThreading, SlotOperationsNeverCallTheHostWhileASaveWaitsForThem)
{
    // The presets' keys with their Attack, and what a paste and a reset bring.
    const SlotRecord startA { "Factory/Pump That Room", 2.98f }, startB { "Factory/Vintage Snare", 2.01f };
    const SlotRecord presets[] { { "Factory/Large Kick", 6.79f }, { "Factory/Overhead Heaven", 1.84f } };
    const SlotRecord pasted { "Factory/Drum Parallel", 7.5f }, reset { "Factory/Default", 5.0f };
    const SlotRecord known[] { startA, startB, presets[0], presets[1], pasted, reset };

    TarnoAudioProcessor processor;
    auto& library = *processor.getPresetManager();
    const auto load = [&] (const SlotRecord& r) { return processor.loadPresetIntoActiveSlot (library.resolvePresetFile (r.key), r.key); };
    ASSERT_EQ (load (startA), 0);
    processor.switchToSlotB();
    ASSERT_EQ (load (startB), 1);

    TarnoAudioProcessor::SlotContents clipboard;
    clipboard.state = makeSlotBlob ({ { ParamIds::attack, pasted.attack } });
    clipboard.presetKey = pasted.key;

    HostDouble host;
    processor.addListener (&host);

    // The host's thread saves over and over, each time under its own lock; each document it
    // writes is kept once.
    std::atomic<bool> running { true };
    std::atomic<int> saves { 0 };
    std::map<std::string, int> documents;

    std::thread saver ([&]
    {
        while (running.load())
        {
            {
                const std::lock_guard<std::mutex> hostLock (host.lock);
                const auto block = saveState (processor);
                ++documents[std::string (static_cast<const char*> (block.getData()), block.getSize())];
                ++saves;
            }

            // Short of saving without pause, which would leave the message thread hardly a turn.
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    while (saves.load() == 0)
        std::this_thread::yield();

    constexpr int operations = 2000;
    auto done = 0;

    for (; done < operations && ! host.stalled.load(); ++done)
    {
        const auto slot = (done / 6) % 2;

        switch (done % 6)
        {
            case 0:  processor.switchToSlotA(); break;
            case 1:  processor.switchToSlotB(); break;
            case 2:  processor.copySlot (slot, 1 - slot); break;
            case 3:  processor.setSlotContents (slot, clipboard); break;
            case 4:  processor.resetSlotToDefaults (slot); break;
            default: load (presets[(done / 6) % 2]); break;
        }
    }

    running.store (false);
    saver.join();
    processor.removeListener (&host);

    ASSERT_FALSE (host.stalled.load()) << "the host was told of a change while a save waited for the plug-in, after "
                                       << done << " operations";
    EXPECT_GT (host.calls.load(), operations) << "the host heard of the changes";

    // Every saved state holds in each slot a preset key with that preset's values.
    TarnoAudioProcessor restored;
    auto mixedSaves = 0;
    juce::String firstMixed;

    for (const auto& [bytes, count] : documents)
    {
        loadState (restored, juce::MemoryBlock (bytes.data(), bytes.size()));

        for (int s = 0; s < 2; ++s)
        {
            const SlotRecord held { restored.getPresetKey (s), getSlotPlain (restored, s, ParamIds::attack) };
            const auto isKnown = std::any_of (std::begin (known), std::end (known), [&] (const SlotRecord& r)
            {
                return r.key == held.key && std::abs (r.attack - held.attack) < 0.01f;
            });

            if (! isKnown)
            {
                if (mixedSaves == 0)
                    firstMixed << "slot " << s << ": " << held.key << ", Attack " << held.attack;

                mixedSaves += count;
                break;
            }
        }
    }

    EXPECT_EQ (mixedSaves, 0) << "of " << saves.load() << " saves; the first: " << firstMixed;
}

} // namespace
