// Counts heap allocations while processBlock runs. The global allocation functions of this
// test program are replaced by counting ones; counting is on only around processBlock, and only
// on the calling thread.

#include "DspTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Only the thread that calls processBlock counts: JUCE's timer thread may allocate meanwhile.
thread_local bool countingAllocations = false;
// Summed across threads but raised only while the calling thread's flag is set; each case resets
// it to zero before its counted blocks.
std::atomic<int> allocationCount { 0 };

// Counts first, then allocates. A zero-byte request asks malloc for one byte, so a successful new
// never returns null; a failed malloc throws std::bad_alloc, as a replaced operator new must.
void* countedAllocation (std::size_t size)
{
    if (countingAllocations)
        allocationCount.fetch_add (1, std::memory_order_relaxed);

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* countedAlignedAllocation (std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        allocationCount.fetch_add (1, std::memory_order_relaxed);

    const auto a = (std::size_t) alignment;
    // std::aligned_alloc wants a size that is a whole multiple of the alignment, so the size is
    // rounded up: 100 bytes at alignment 64 gives (100 + 63) / 64 * 64 = 128.
    if (auto* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;

    throw std::bad_alloc();
}
} // namespace

// Replacing every global form, aligned ones included, routes each new through the counter; all
// deletes can use std::free because memory from both malloc and aligned_alloc is released by it.
void* operator new (std::size_t size) { return countedAllocation (size); }
void* operator new[] (std::size_t size) { return countedAllocation (size); }
void* operator new (std::size_t size, std::align_val_t a) { return countedAlignedAllocation (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAlignedAllocation (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace
{
using namespace tarno::test;

struct AllocationCase
{
    const char* name;
    int channels;
    std::vector<ParamSetting> settings;
    bool analogStage;
    std::vector<ParamSetting> betweenBlocks;   // toggled every tenth block, outside the count
};

TEST (AudioThread, ProcessBlockAllocatesNothingAtSteadySettings)
{
    const std::vector<ParamSetting> everythingOn {
        { "MOD", 1.0f }, { "RatioFloat", 51.0f }, { "Drive", 0.8f }, { "Detail", 9.0f }, { "Depth", 12.0f },
        { "TRAFO1", 1.0f }, { "TRAFO2", 1.0f }, { "SafeLimiterMode", 2.0f }, { "DualMono", 1.0f },
        { "ReleaseShape", 0.2f }, { "HPF_SC", 91.0f }, { "LPF_SC", 60.0f }, { "Mix", 0.7f }
    };

    const AllocationCase cases[] = {
        { "defaults", 2, {}, false, {} },
        { "everything on", 2, everythingOn, true, {} },
        { "mono, everything on", 1, everythingOn, true, {} },
        { "Drive, Depth, Mix and gains moving", 2, {}, false,
          { { "Drive", 0.9f }, { "Depth", -20.0f }, { "Mix", 0.3f }, { "InGain", 20.0f }, { "Detail", 6.0f } } },
        { "mode switches", 2, {}, false, { { "MOD", 1.0f }, { "SafeLimiterMode", 0.0f }, { "RatioFloat", 51.0f } } },
    };

    constexpr int block = 512;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DspTestRig rig (48000.0, block, c.channels);
        for (const auto& [id, value] : c.settings)
            rig.set (id, value);
        rig.processor.setDevV3 (c.analogStage);
        rig.prepare();

        auto buffer = makeNoise (c.channels, block, 0.7f);
        juce::MidiBuffer midi;
        rig.processor.processBlock (buffer, midi);   // the first chunk may make sidechain coefficients

        // The plain default of each toggled parameter, converted from its normalised default, so
        // toggling back returns it to where the rig began.
        std::vector<float> defaults;
        for (const auto& setting : c.betweenBlocks)
        {
            auto* parameter = rig.processor.apvts.getParameter (setting.first);
            defaults.push_back (parameter->convertFrom0to1 (parameter->getDefaultValue()));
        }

        allocationCount = 0;
        for (int b = 0; b < 200; ++b)
        {
            // On block 0 the case's values are set, on block 10 the defaults, on block 20 the
            // values again, so these parameters change twenty times over the 200 blocks.
            if (b % 10 == 0)
                for (size_t p = 0; p < c.betweenBlocks.size(); ++p)
                    rig.set (c.betweenBlocks[p].first, (b / 10) % 2 == 0 ? c.betweenBlocks[p].second : defaults[p]);

            // The flag covers only processBlock, so allocations made by rig.set and by the test
            // framework stay out of the count.
            countingAllocations = true;
            rig.processor.processBlock (buffer, midi);
            countingAllocations = false;
        }

        // A single heap allocation in any of the 200 blocks of a case fails that case.
        EXPECT_EQ (allocationCount.load(), 0);
    }
}

} // namespace
