#pragma once

#include "gui/toolkit/QelGlobalLNF.h"

namespace tarno::gui::QelDialog
{
/** Makes a call-out box frameless: no background, no arrow, no border, so only the card its
    content paints shows. The preset menu and the A/B state menu set it on their call-out box.
    Use the one shared instance, getTransparentCalloutLaf(). Message thread only.
*/
class TransparentCalloutLaf : public QelGlobalLNF
{
public:
    TransparentCalloutLaf() = default;

    /** Draws nothing. */
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;

    /** No border: 0. */
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentCalloutLaf)
};

/** The one instance of the process, alive until the library unloads; call-out boxes that use
    it must not outlive the library. */
TransparentCalloutLaf& getTransparentCalloutLaf();

} // namespace tarno::gui::QelDialog
