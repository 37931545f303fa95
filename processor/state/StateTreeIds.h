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

} // namespace tarno::treeids
