#pragma once

#include "processor/TarnoAudioProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/TestHome.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

namespace tarno::test
{
/** A preset document with the given root attributes and "PARAM" id/value pairs. */
juce::String presetText (const juce::String& rootAttributes,
                         std::initializer_list<std::pair<const char*, const char*>> params);

/** Writes text to a file, creating its folder; returns the file. */
juce::File writeFile (const juce::File& file, const juce::String& text);

/** The bytes of an embedded resource, empty when there is none. */
juce::MemoryBlock resourceBytes (const juce::String& resourceName);

} // namespace tarno::test
