// Fuzz target for the plug-in state a host hands back: setStateInformation must never crash,
// throw or run away with memory, whatever the bytes are.

#include "processor/TarnoAudioProcessor.h"
#include "support/TestHome.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdlib>
#include <utility>
#include <cstdint>

namespace
{
/** JUCE and one processor for the whole run; torn down explicitly at exit, before JUCE's own
    statics go, because JUCE must not be shut down from a static destructor. */
struct FuzzSession
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    TarnoAudioProcessor processor;
};

FuzzSession*& session()
{
    static FuzzSession* instance = nullptr;
    return instance;
}

TarnoAudioProcessor& fuzzedProcessor()
{
    if (session() == nullptr)
    {
        session() = new FuzzSession();
        std::atexit ([] { delete std::exchange (session(), nullptr); });
    }

    return session()->processor;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tarno::test::useTemporaryHome();
    fuzzedProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = fuzzedProcessor();
    processor.setStateInformation (data, static_cast<int> (juce::jmin<std::size_t> (size, 1 << 24)));

    // Whatever was restored must survive being used: switching applies the stored slots.
    processor.switchToSlotB();
    processor.switchToSlotA();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return 0;
}
