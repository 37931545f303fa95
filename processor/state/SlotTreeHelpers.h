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

/** Gives tree one "PARAM" child for id, holding value: it replaces every one there was. */
void setParamChild (juce::ValueTree& tree, const juce::String& id, double value);

/** Calls visitor for every "PARAM" element (tag in any letter case) at any depth of element,
    itself included, in document order. */
void forEachParamElement (const juce::XmlElement& element,
                          const std::function<void (const juce::XmlElement&)>& visitor);

/** What a parameter tree from outside the plug-in (a preset file, a slot of a saved state, a
    pasted state, an old state) may contribute: a tree of the live tree's type holding, for each
    parameter of state, the first "PARAM" child of root that names it (id compared exactly) and
    whose "value" reads as a finite number, with its id and that number only (not its text).

    Nothing else rides along: children naming no parameter of ours, values that are missing or
    not finite (readFiniteNumber), other elements and the root's own properties stay behind,
    except "scFilterVersion", whose presence tells whether the sidechain values still need
    migrating. A parameter without an entry keeps its value when the tree is applied. */
juce::ValueTree readParameterTree (const juce::XmlElement& root, const juce::AudioProcessorValueTreeState& state);

/** A copy of the live parameter tree holding each parameter's value as the parameter holds it
    now: a value set quietly, which the tree and the audio hear of only when it is told
    (HeldParameterChanges), included. */
juce::ValueTree copyLiveParameterTree (juce::AudioProcessorValueTreeState& state);

/** Sets every "PARAM" element below tree that names a parameter to that parameter's default. */
void resetParamsToDefaults (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state);

} // namespace tarno
