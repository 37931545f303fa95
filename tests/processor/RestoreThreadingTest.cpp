// The host restores the state on a thread of its own while the default preset's timer fires or
// the A/B slots are worked on the message thread. Run under ThreadSanitizer with
// scripts/tsan-tests.sh.

#include "support/MessagePump.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <thread>

namespace
{
using namespace tarno;
using namespace tarno::test;

TEST (RestoreThreading, TheDefaultPresetNeverOverwritesARestoreOnAnotherThread)
{
    // A session on a changed factory preset.
    TarnoAudioProcessor saved;
    saved.loadDefaultPresetOnce();
    auto& presets = *saved.getPresetManager();
    ASSERT_TRUE (presets.loadPreset (presets.resolvePresetFile ("Factory/Large Kick")));
    saved.setPresetKey (0, "Factory/Large Kick");
    saved.captureBaseline (0);
    setPlain (saved, ParamIds::depth, 4.0f);
    const auto session = saveState (saved);

    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE (round);
        TarnoAudioProcessor processor;
        std::atomic<bool> restored { false };

        // A host that loads a project: it prepares the new instance, which starts the timer,
        // and hands over the saved state on a thread of its own.
        std::thread host ([&]
        {
            loadState (processor, session);
            restored.store (true);
        });

        processor.startDefaultPresetTimerIfNeeded();
        EXPECT_TRUE (pumpUntil ([&] { return restored.load(); }));
        host.join();
        EXPECT_TRUE (pumpUntilTimersDueWithin (2));

        EXPECT_EQ (processor.getPresetKey (0), "Factory/Large Kick");
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 4.0f);
        EXPECT_TRUE (processor.isSlotDirty (0));
    }
}

/** What a slot holds, told apart by its preset key and its Attack. */
struct SlotRecord
{
    juce::String key;
    float attack;
};

TEST (RestoreThreading, SlotOperationsThatStartedBeforeARestoreNeverUndoPartOfIt)
{
    // The sessions the host restores, one on slot A and one on slot B, each slot on a factory
    // preset of its own.
    const SlotRecord restoredA { "Factory/Large Kick", 2.5f }, restoredB { "Factory/Vox Push", 9.5f };
    juce::MemoryBlock sessions[2];

    for (int active = 0; active < 2; ++active)
    {
        TarnoAudioProcessor session;
        session.setSlotState (0, makeSlotBlob ({ { ParamIds::attack, restoredA.attack } }));
        session.setSlotState (1, makeSlotBlob ({ { ParamIds::attack, restoredB.attack } }));
        session.setPresetKey (0, restoredA.key);
        session.setPresetKey (1, restoredB.key);

        if (active == 1)
            session.switchToSlotB();

        sessions[active] = saveState (session);
    }

    // What the slots hold before the restore, and what a paste and a reset bring.
    const SlotRecord beforeA { "User/Before A", 1.5f }, beforeB { "User/Before B", 3.5f };
    const SlotRecord pasted { "Factory/Drum Parallel", 7.5f }, reset { "Factory/Default", 5.0f };
    const SlotRecord afterwards[] { restoredA, restoredB, pasted, reset };

    TarnoAudioProcessor::SlotContents clipboard;
    clipboard.state = makeSlotBlob ({ { ParamIds::attack, pasted.attack } });
    clipboard.presetKey = pasted.key;

    TarnoAudioProcessor processor;
    constexpr int rounds = 1000;
    auto roundsWithAnUndoneRestore = 0;
    juce::String firstUndone;

    for (int round = 0; round < rounds; ++round)
    {
        processor.switchToSlotA();
        processor.setSlotState (0, makeSlotBlob ({ { ParamIds::attack, beforeA.attack } }));
        processor.setSlotState (1, makeSlotBlob ({ { ParamIds::attack, beforeB.attack } }));
        processor.setPresetKey (0, beforeA.key);
        processor.setPresetKey (1, beforeB.key);

        // The host restores once, after a pause that lets it land anywhere among the message
        // thread's operations: four switches with a copy, a paste or a reset in their middle.
        std::atomic<bool> go { false };
        const auto& session = sessions[round % 2];
        const auto pauseTicks = juce::Time::secondsToHighResolutionTicks (juce::Random (round).nextDouble() * 0.001);

        std::thread host ([&]
        {
            while (! go.load())
                std::this_thread::yield();

            for (const auto end = juce::Time::getHighResolutionTicks() + pauseTicks; juce::Time::getHighResolutionTicks() < end;)
            {
            }

            loadState (processor, session);
        });

        go.store (true);
        processor.switchToSlotB();
        processor.switchToSlotA();

        const auto slot = (round / 3) % 2;

        switch (round % 3)
        {
            case 0:  processor.copySlot (slot, 1 - slot); break;
            case 1:  processor.setSlotContents (slot, clipboard); break;
            default: processor.resetSlotToDefaults (slot); break;
        }

        processor.switchToSlotB();
        processor.switchToSlotA();
        host.join();

        // Each slot holds what the restore put there or what an operation after it brought,
        // its key and its values always together.
        for (int s = 0; s < 2; ++s)
        {
            const SlotRecord held { processor.getPresetKey (s), getSlotPlain (processor, s, ParamIds::attack) };
            const auto expected = std::any_of (std::begin (afterwards), std::end (afterwards), [&] (const SlotRecord& r)
            {
                return r.key == held.key && std::abs (r.attack - held.attack) < 0.001f;
            });

            if (! expected)
            {
                if (roundsWithAnUndoneRestore++ == 0)
                    firstUndone << "round " << round << ", slot " << s << ": " << held.key << ", Attack " << held.attack;

                break;
            }
        }
    }

    EXPECT_EQ (roundsWithAnUndoneRestore, 0) << "of " << rounds << " rounds; the first: " << firstUndone;
}

} // namespace
