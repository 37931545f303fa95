#pragma once

#include "processor/TarnoAudioProcessor.h"

#include <juce_core/juce_core.h>

namespace tarno::gui
{
/** The A/B state clipboard: one per process, shared by every instance of the plug-in the host
    has loaded, so that a slot copied in one instance can be pasted into another.

    It holds what "Copy state" took from a slot, as the processor gives it: the slot's parameter
    state (a slot state blob, empty until the first copy), its preset key (never empty after a
    copy), its dirty flag and its baseline values in trackedParameterIds order. The contents are
    read and written under `lock`, which every instance takes; no processor is called while it
    is held, so it never meets a processor's own locks.
*/
struct StateClipboard
{
    juce::CriticalSection lock;
    TarnoAudioProcessor::SlotContents contents;
};

/** The process's clipboard, created on first use (thread-safe) and destroyed when the library
    unloads. */
StateClipboard& getStateClipboard();

} // namespace tarno::gui
