/*
 * Overrides two call-out box hooks so the box draws no background and has no border, and keeps one
 * shared instance.
 */
#include "gui/toolkit/TransparentCalloutLaf.h"

namespace tarno::gui::QelDialog
{
void TransparentCalloutLaf::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&)
{
}

int TransparentCalloutLaf::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}

TransparentCalloutLaf& getTransparentCalloutLaf()
{
    static TransparentCalloutLaf instance;
    return instance;
}

} // namespace tarno::gui::QelDialog
