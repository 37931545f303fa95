// Parameter changes from a second thread while the message thread switches and copies slots.
// Run under ThreadSanitizer with scripts/tsan-tests.sh.

#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace tarno;

TEST (SlotThreading, ParameterChangesWhileSlotsSwitch)
{
    TarnoAudioProcessor processor;
    std::atomic<bool> running { true };

    std::thread automation ([&]
    {
        juce::Random random (42);
        const char* ids[] = { ParamIds::attack, ParamIds::drive, ParamIds::mix, ParamIds::bypass, ParamIds::depth };

        while (running.load())
            for (auto* id : ids)
                processor.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());
    });

    for (int i = 0; i < 300; ++i)
    {
        processor.switchToSlotB();
        processor.copySlot (1, 0);
        processor.switchToSlotA();

        if (i % 50 == 0)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.captureBaseline (i % 2);
        }
    }

    running.store (false);
    automation.join();

    for (int slot = 0; slot < 2; ++slot)
        EXPECT_EQ (processor.isSlotDirty (slot), processor.getDirtyMask (slot) != 0);
}

} // namespace
