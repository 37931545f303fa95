/*
 * Both copy assignments go through assign(), which ignores self-assignment and resets the
 * destination for an empty source instead of copying from its null data; moving from a MemoryBlock
 * takes over that block's storage.
 */
#include "processor/state/StateBlob.h"

namespace tarno
{
StateBlob& StateBlob::operator= (const StateBlob& other)
{
    assign (*this, other);
    return *this;
}

StateBlob& StateBlob::operator= (const juce::MemoryBlock& other)
{
    assign (*this, other);
    return *this;
}

StateBlob& StateBlob::operator= (juce::MemoryBlock&& other) noexcept
{
    juce::MemoryBlock::operator= (std::move (other));   // moves the pointer, copies nothing
    return *this;
}

void StateBlob::assign (juce::MemoryBlock& destination, const juce::MemoryBlock& source)
{
    if (&destination == &source)
        return;

    if (source.isEmpty())
        destination.reset();
    else
        destination = source;
}

} // namespace tarno
