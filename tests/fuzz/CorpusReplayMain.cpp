// Runs a fuzz target without libFuzzer: over every file of a corpus folder, then over a fixed
// number of deterministic mutations of those files. With --write-seeds it writes the target's
// seed corpus instead (writeFuzzSeeds, defined beside each target).

#include "FuzzSeeds.h"
#include "support/TestHome.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <iostream>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace
{
/** A small deterministic mutator: flips, overwrites, inserts and truncates bytes. */
juce::MemoryBlock mutate (const juce::MemoryBlock& source, juce::Random& random)
{
    // The copy leaves the corpus entry untouched, so every mutation starts again from the stored
    // bytes.
    juce::MemoryBlock block (source);
    // Between 1 and 8 edits are made per call.
    const auto edits = 1 + random.nextInt (8);

    // The size check keeps empty inputs empty: a zero-byte corpus file is returned without edits,
    // since nextInt would get a bound of zero.
    for (int e = 0; e < edits && block.getSize() > 0; ++e)
    {
        const auto size = (int) block.getSize();
        const auto pos = random.nextInt (size);

        switch (random.nextInt (4))
        {
            // This flips exactly one random bit of the chosen byte.
            case 0:  block[pos] = (char) (block[pos] ^ (1 << random.nextInt (8))); break;
            case 1:  block[pos] = (char) random.nextInt (256); break;
            // This inserts the nine-character text at pos, which makes the block longer.
            case 2:  block.insert ("-9999999.", 9, (size_t) pos); break;
            // This truncates to pos bytes but keeps at least one. For example, size 10 with pos 0
            // leaves 1 byte, and with pos 4 it leaves 4, so later edits still have a byte to hit.
            default: block.setSize ((size_t) juce::jmax (1, pos)); break;
        }
    }

    return block;
}
} // namespace

int main (int argc, char** argv)
{
    // Seed writing is checked before the usage check and before LLVMFuzzerInitialize, and it sets
    // the temporary home before JUCE starts up.
    if (argc == 3 && juce::String (argv[1]) == "--write-seeds")
    {
        tarno::test::useTemporaryHome();
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        return writeFuzzSeeds (juce::File (juce::String (argv[2])));
    }

    if (argc < 2)
    {
        std::cerr << "usage: " << argv[0] << " <corpus folder> [mutations]\n";
        return 2;
    }

    // argc and argv are passed by pointer here, so the mutation count is read after this call.
    LLVMFuzzerInitialize (&argc, &argv);
    // A missing or non-numeric count gives zero, so only the corpus runs.
    const auto mutations = argc > 2 ? juce::String (argv[2]).getIntValue() : 0;

    juce::Array<juce::MemoryBlock> corpus;
    // Every file directly in the folder is loaded; subfolders are not searched.
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (juce::String (argv[1])), false, "*"))
    {
        juce::MemoryBlock block;
        entry.getFile().loadFileAsData (block);
        corpus.add (block);
    }

    if (corpus.isEmpty())
    {
        std::cerr << "empty corpus\n";
        return 1;
    }

    for (const auto& block : corpus)
        LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (block.getData()), block.getSize());

    // The fixed seed repeats the same random sequence on each run.
    juce::Random random (0x7A12);
    for (int i = 0; i < mutations; ++i)
    {
        const auto input = mutate (corpus.getReference (random.nextInt (corpus.size())), random);
        LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (input.getData()), input.getSize());
    }

    std::cout << "ran " << corpus.size() << " corpus inputs and " << mutations << " mutations\n";
    return 0;
}
