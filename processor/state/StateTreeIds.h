#pragma once

#include <juce_core/juce_core.h>

namespace tarno::treeids
{
/** Names used in parameter trees, preset files and slot snapshots. */
inline const juce::Identifier param ("PARAM");
inline const juce::Identifier id ("id");
inline const juce::Identifier value ("value");
inline const juce::Identifier scFilterVersion ("scFilterVersion");
inline const juce::Identifier isStateA ("isStateA");

/** The type of the live parameter tree, of every slot snapshot and of a preset file's root.
    It never changes, so code reads it here rather than from the live tree, which another
    thread may be replacing at that moment. */
inline const juce::Identifier parameters ("PARAMETERS_V2");

} // namespace tarno::treeids
