#pragma once

#include "processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <map>

namespace tarno
{
/** The byte record of a slot's baseline: the normalised values of the tracked parameters at
    the moment a preset was loaded or the baseline was captured.

    Little-endian layout: magic 'QLB1' (bytes '1', 'B', 'L', 'Q'), version (u16, 1),
    entry count (u16), then per entry: name length (u16), UTF-8 name, value (f32).
*/
namespace BaselineBlob
{
    constexpr juce::uint32 magic = (juce::uint32 ('Q') << 24) | (juce::uint32 ('L') << 16)
                                 | (juce::uint32 ('B') << 8) | juce::uint32 ('1');
    constexpr juce::uint16 version = 1;

    /** Writes the given values under the names of trackedParameterIds, in that order. */
    juce::MemoryBlock write (const std::array<float, numTrackedParameters>& values);

    /** The strict reader's walk over a blob: at least 12 bytes, magic 'QLB1', a count above 0
        (the version is not checked), and names of 1 to 63 bytes. Calls the visitor for each
        entry read; returns true when every entry was read. */
    bool forEachStrictEntry (const juce::MemoryBlock& blob,
                             const std::function<void (const juce::String& name, float value)>& visitor);

    /** True when an entry that the strict reader reads, tracked or not, holds NaN or an
        infinity. Such a blob counts as no baseline. */
    bool hasNonFiniteEntry (const juce::MemoryBlock& blob);
} // namespace BaselineBlob

/** The live normalised values of the tracked parameters, in their order (0 for a missing one). */
std::array<float, numTrackedParameters> trackedParameterValues (const juce::AudioProcessorValueTreeState& state);

/** A baseline blob of the live values of the tracked parameters (0 for a missing parameter). */
juce::MemoryBlock writeBaselineBlob (const juce::AudioProcessorValueTreeState& state);

/** Converts the sidechain entries of a blob written before the filters used an index scale.
    A blob that cannot be read completely is returned unchanged, and a value that is not a
    finite number is copied as it is, so the blob is still refused as a baseline. */
juce::MemoryBlock migrateBaselineBlob (const juce::MemoryBlock& blob);

/** The lenient reader: takes any entry of a version-1 blob, or falls back to reading the
    "PARAM" elements of a parameter state in XML-in-binary form. A value that is not a finite
    number (readFiniteNumber) makes the whole blob unreadable: out is left empty and the result
    is false. */
bool parseBaselineValues (const juce::MemoryBlock& blob, std::map<juce::String, float>& out);

} // namespace tarno
