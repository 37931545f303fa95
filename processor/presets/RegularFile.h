#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace tarno
{
/** Whether a file is a regular file, following symbolic links: false for a folder, a missing
    file, a dangling link, a FIFO, a socket or a device. Never opens the file, so it cannot
    block. Any thread. */
bool isRegularFile (const juce::File& file);

/** Reads a regular file whole, without ever blocking on what it opens.

    The file (or the target of a link) must be a regular file of at most maximumBytes bytes;
    a FIFO, a device, a folder, a missing or unreadable file, a longer file, and one that grows
    while it is read are refused.
    On Linux and macOS the file is opened non-blocking and checked again on the open
    descriptor, so one swapped for a FIFO or device after the check is refused as well.

    @returns true with the contents in bytes; false with bytes empty. Any thread. */
bool readRegularFile (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes);

} // namespace tarno
