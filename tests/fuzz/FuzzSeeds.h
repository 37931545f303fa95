#pragma once

#include <juce_core/juce_core.h>

/** Writes a fuzz target's seed inputs into the folder; returns the exit status. Each target
    defines it beside itself; the corpus replay calls it for --write-seeds. */
int writeFuzzSeeds (const juce::File& folder);

namespace tarno::test
{
inline void writeSeed (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.getChildFile (name).replaceWithData (data, size);
}

inline void writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& block)
{
    writeSeed (folder, name, block.getData(), block.getSize());
}

} // namespace tarno::test
