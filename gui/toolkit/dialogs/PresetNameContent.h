#pragma once

#include "gui/toolkit/dialogs/TextInputContent.h"

#include <functional>

namespace tarno::gui::QelDialog
{
/** The dialog that asks for a preset name: a single-line TextInputContent, 640 x 224, with
    the message in Montserrat Medium 15. Message thread only. */
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText);

    /** @internal */
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};

/** Wires a preset-name dialog: the buttons close it (confirm 1, cancel 0), the host takes
    the content's look-and-feel, and the field becomes editable, takes the keyboard focus with
    all its text selected (once now and once more from a posted message, after the host has
    been shown). Return in the field closes the dialog with 1 from a posted message, after the
    field's own key handling has returned; by then the dialog may have closed another way, and
    the message does nothing. Nothing without both a content and a host. */
void wirePresetNameContent (PresetNameContent* content, juce::Component* host, std::function<void (int)> close);

} // namespace tarno::gui::QelDialog
