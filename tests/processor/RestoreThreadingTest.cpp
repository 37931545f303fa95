// The host restores the state on a thread of its own while the default preset's timer fires on
// the message thread. Run under ThreadSanitizer with scripts/tsan-tests.sh.

#include "support/MessagePump.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
