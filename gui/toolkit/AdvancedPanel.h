#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::gui
{
/** A plain component drawn as a default card with corner radius 12, for the editor's pop-up
    pages, which hold their controls as children. It takes every click on its empty areas, so
    nothing behind the page reacts. Message thread only.
*/
class AdvancedPanel : public juce::Component
{
public:
    AdvancedPanel() = default;

    /** Every point is on the panel. */
    bool hitTest (int x, int y) override;

    /** @internal */
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedPanel)
};

} // namespace tarno::gui
