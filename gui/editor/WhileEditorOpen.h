#pragma once

#include "gui/editor/TarnoAudioProcessorEditor.h"

#include <utility>

/** Wraps an editor operation for later: a posted message, a dialog's result or a menu item.
    Called with the message's, the dialog's or the menu's arguments, it runs the operation on
    the editor only while the editor still exists and is not closing. */
template <typename Operation>
auto whileEditorOpen (TarnoAudioProcessorEditor& editor, Operation operation)
{
    return [safeEditor = juce::Component::SafePointer<TarnoAudioProcessorEditor> (&editor), operation] (auto&&... args)
    {
        if (safeEditor != nullptr && ! safeEditor->closing)
            operation (*safeEditor, std::forward<decltype (args)> (args)...);
    };
}
