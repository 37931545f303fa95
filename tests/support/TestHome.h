#pragma once

#include <juce_core/juce_core.h>

namespace tarno::test
{
/** Points HOME (and so the per-user application-data folder) at a fresh temporary folder for
    the rest of the process, so no test writes into the real user folder. Returns that folder. */
juce::File useTemporaryHome();

/** The temporary home set up by useTemporaryHome(). */
juce::File temporaryHome();

} // namespace tarno::test
