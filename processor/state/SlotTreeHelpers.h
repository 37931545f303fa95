#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tarno
{
/** Converts the sidechain filter values of a parameter tree written before "HPF_SC" and
    "LPF_SC" used an index scale, then marks the tree with "scFilterVersion" = 1. */
void migrateSidechainFilterValues (juce::ValueTree& tree);

/** Removes what does not belong to an A/B slot: the "isStateA" property and "Bypass". */
void stripSlotState (juce::ValueTree& tree);

/** What every slot snapshot goes through: migrateSidechainFilterValues, then stripSlotState. */
void normaliseSlotTree (juce::ValueTree& tree);

/** Removes every "PARAM" child whose "id" equals id. */
void removeParamChildren (juce::ValueTree& tree, const juce::String& id);

/** Replaces dest's "PARAM" child of an id by a copy of source's; false when source has none. */
bool copyParamChild (juce::ValueTree& dest, const juce::ValueTree& source, const juce::String& id);

/** Calls visitor for every "PARAM" element (tag in any letter case) at any depth of element,
    itself included, in document order. */
void forEachParamElement (const juce::XmlElement& element,
                          const std::function<void (const juce::XmlElement&)>& visitor);

/** Sets every "PARAM" element below tree that names a parameter to that parameter's default. */
void resetParamsToDefaults (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state);

} // namespace tarno
