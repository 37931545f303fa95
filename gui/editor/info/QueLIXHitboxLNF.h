#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui
{
/** The look of the info panel's invisible hit area: no text, and a darkening in
    Theme::rowSelected at 0.8 x the hover amount of an InfoPanelToggleButton (for any other
    button, full while it is highlighted or down). Only the editor uses it. */
class QueLIXHitboxLNF : public juce::LookAndFeel_V4
{
public:
    QueLIXHitboxLNF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Draws nothing. */
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueLIXHitboxLNF)
};

} // namespace tarno::gui
