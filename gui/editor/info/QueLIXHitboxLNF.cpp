#include "gui/editor/info/QueLIXHitboxLNF.h"

namespace tarno::gui
{
// Placeholder until the info panel is built.
void QueLIXHitboxLNF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}
void QueLIXHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

} // namespace tarno::gui
