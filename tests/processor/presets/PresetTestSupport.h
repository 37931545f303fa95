#pragma once

#include "processor/TarnoAudioProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/TestHome.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <initializer_list>
#include <thread>
#include <utility>

namespace tarno::test
{
/** A preset document with the given root attributes and "PARAM" id/value pairs. */
juce::String presetText (const juce::String& rootAttributes,
                         std::initializer_list<std::pair<const char*, const char*>> params);

/** Writes text to a file, creating its folder; returns the file. */
juce::File writeFile (const juce::File& file, const juce::String& text);

/** The bytes of an embedded resource, empty when there is none. */
juce::MemoryBlock resourceBytes (const juce::String& resourceName);

/** Makes a symbolic link at link to a native path (absolute, or relative to the link's folder),
    creating the link's folder; an existing link is replaced. Returns the link. */
juce::File makeLink (const juce::File& link, const juce::String& target);

#if JUCE_LINUX || JUCE_MAC
/** A FIFO that lives as long as the object, with a thread that answers the first reader: the
    reader gets the text and then end-of-file. Code that wrongly opens the FIFO and waits for a
    writer therefore reads the text and returns, so a test fails on what it read instead of
    hanging. */
class FifoWithWriter
{
public:
    FifoWithWriter (const juce::File& fifo, const juce::String& text);
    ~FifoWithWriter();

    bool wasCreated() const { return created; }

    /** Whether something opened the FIFO for reading (and got the text). */
    bool wasRead() const { return answered.load(); }

private:
    juce::File file;
    bool created = false;
    std::atomic<bool> stop { false }, answered { false };
    std::thread writer;
};
#endif

} // namespace tarno::test
