#include "gui/toolkit/dialogs/DialogLaunchers.h"

namespace tarno::gui::QelDialog
{
// Placeholders until the dialog framework is built.
void showConfirmDialog (juce::Component*, const juce::String&, const juce::String&, const juce::String&,
                        const juce::String&, std::function<void (int)>)
{
}

void showPresetNameDialog (juce::Component*, const juce::String&, const juce::String&, const juce::String&,
                           std::function<void (int, const juce::String&)>)
{
}

} // namespace tarno::gui::QelDialog
