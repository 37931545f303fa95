#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** The current user's application-data folder, under which the plug-in keeps its presets.

    Windows: the shell's roaming application-data folder (%APPDATA%). Elsewhere JUCE's
    userApplicationDataDirectory (~/.config on Linux, ~/Library on macOS).
    When the platform gives no usable folder, the temporary folder is used instead, so the
    result is always an absolute path. Message thread.
*/
juce::File getUserApplicationDataFolder();

} // namespace tarno
