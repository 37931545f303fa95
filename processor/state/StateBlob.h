#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** The bytes of a state that may be empty and is copied about: a slot's parameter state, a
    baseline, what the A/B clipboard holds. It is a juce::MemoryBlock whose copy assignment is
    defined for an empty source too. JUCE's own hands memcpy the null data pointer of an empty
    block, which is undefined behaviour even though no byte is copied (UndefinedBehaviorSanitizer
    reports it); this one empties the destination instead. Everything else is juce::MemoryBlock's,
    and JUCE's copy constructor, which copies nothing from an empty block, is safe as it is.

    Assignment to a juce::MemoryBlock& (an out-parameter, say) takes JUCE's copy assignment
    whatever the source: copy into one with assign(). */
class StateBlob : public juce::MemoryBlock
{
public:
    StateBlob() = default;
    StateBlob (const juce::MemoryBlock& other) : juce::MemoryBlock (other) {}
    StateBlob (juce::MemoryBlock&& other) noexcept : juce::MemoryBlock (std::move (other)) {}
    StateBlob (const StateBlob&) = default;
    StateBlob (StateBlob&&) noexcept = default;

    StateBlob& operator= (const StateBlob& other);
    StateBlob& operator= (const juce::MemoryBlock& other);
    StateBlob& operator= (StateBlob&&) noexcept = default;
    StateBlob& operator= (juce::MemoryBlock&& other) noexcept;

    /** Copies the source's bytes into the destination; an empty source leaves it empty. */
    static void assign (juce::MemoryBlock& destination, const juce::MemoryBlock& source);
};

} // namespace tarno
