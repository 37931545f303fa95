// The host saves the state on a thread of its own while the message thread switches A/B. Run
// under ThreadSanitizer with scripts/tsan-tests.sh.

#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <thread>

namespace
{
using namespace tarno;
using namespace tarno::test;

struct SlotValues
{
    float attack, drive;
};

constexpr SlotValues valuesA { 2.5f, 0.2f };
constexpr SlotValues valuesB { 9.5f, 0.8f };

/** True when slot A holds A's values and slot B holds B's. */
bool eachSlotHoldsItsOwnValues (TarnoAudioProcessor& processor)
{
    const auto holds = [&] (int slot, SlotValues values)
    {
        return std::abs (getSlotPlain (processor, slot, ParamIds::attack) - values.attack) < 0.001f
               && std::abs (getSlotPlain (processor, slot, ParamIds::drive) - values.drive) < 0.001f;
    };

    return holds (0, valuesA) && holds (1, valuesB);
}

TEST (SaveThreading, EverySaveWhileSlotsSwitchHoldsEachSlotsOwnValues)
{
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::attack, valuesA.attack);
    setPlain (processor, ParamIds::drive, valuesA.drive);
    processor.switchToSlotB();
    setPlain (processor, ParamIds::attack, valuesB.attack);
    setPlain (processor, ParamIds::drive, valuesB.drive);
    ASSERT_TRUE (eachSlotHoldsItsOwnValues (processor));

    // The host saves over and over; each document it writes is kept once, with how often.
    std::atomic<bool> running { true };
    std::atomic<int> saves { 0 };
    std::map<std::string, int> documents;

    std::thread host ([&]
    {
        while (running.load())
        {
            const auto block = saveState (processor);
            ++documents[std::string (static_cast<const char*> (block.getData()), block.getSize())];
            ++saves;
        }
    });

    while (saves.load() == 0)
        std::this_thread::yield();

    constexpr int switches = 4000;

    for (int i = 0; i < switches; ++i)
    {
        if (i % 2 == 0)
            processor.switchToSlotA();
        else
            processor.switchToSlotB();
    }

    running.store (false);
    host.join();

    // The saves fell among the switches: some found A active and some B.
    EXPECT_GE (documents.size(), 2u);

    // Every saved state, restored into a new processor, has A's values in A and B's in B, and
    // so has the processor the host saved.
    auto mixedSaves = 0;

    for (const auto& [bytes, count] : documents)
    {
        TarnoAudioProcessor restored;
        loadState (restored, juce::MemoryBlock (bytes.data(), bytes.size()));

        if (! eachSlotHoldsItsOwnValues (restored))
            mixedSaves += count;
    }

    EXPECT_EQ (mixedSaves, 0) << "of " << saves.load() << " saves (" << documents.size() << " different documents)";
    EXPECT_TRUE (eachSlotHoldsItsOwnValues (processor));
}

} // namespace
