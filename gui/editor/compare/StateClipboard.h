#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace tarno::gui
{
/** The A/B state clipboard: one per process, shared by every instance of the plug-in the host
    has loaded, so that a slot copied in one instance can be pasted into another.

    It holds what "Copy state" took from a slot: the slot's parameter state (a slot state blob,
    empty until the first copy), its preset key (never empty after a copy), its dirty flag and
    its baseline values in trackedParameterIds order. Every field is read and written under
    `lock`, which every instance takes; no processor is called while it is held, so it never
    meets a processor's own locks.
*/
struct StateClipboard
{
    juce::CriticalSection lock;
    juce::MemoryBlock stateBlob;
    juce::String presetKey;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baselineValues;
};

/** The process's clipboard, created on first use (thread-safe) and destroyed when the library
    unloads. */
StateClipboard& getStateClipboard();

} // namespace tarno::gui
