/*
 * Puts a dialog into the editor. showDialogInEditor() builds the content, wraps it in an
 * EmbeddedDialogHost, and makes one close function shared by the host and the content's buttons.
 * It then adds the host as an editor overlay and lets wire() connect the content. close reports
 * onResult first and then removes the overlay.
 */
#include "gui/toolkit/dialogs/ShowDialog.h"

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"

#include <memory>

namespace tarno::gui::QelDialog::detail
{
void showDialogInEditor (juce::Component* parent,
                         const std::function<juce::Component*()>& makeContent,
                         const std::function<void (juce::Component*, juce::Component*, std::function<void (int)>)>& wire,
                         std::function<void (juce::Component*, int)> onResult)
{
    auto* editor = dynamic_cast<TarnoAudioProcessorEditor*> (parent);

    if (editor == nullptr || ! makeContent)
        return;

    auto* content = makeContent();

    if (content == nullptr)
        return;

    auto host = EmbeddedDialogHost::create (content, {});
    auto* hostPointer = host.get();

    // The shared flag makes the first call win: later Escapes, clicks or posted submits through
    // any copy of close do nothing.
    auto close = [safeEditor = juce::Component::SafePointer<TarnoAudioProcessorEditor> (editor),
                  safeContent = juce::Component::SafePointer<juce::Component> (content),
                  safeHost = juce::Component::SafePointer<juce::Component> (hostPointer),
                  onResult = std::move (onResult),
                  closed = std::make_shared<bool> (false)] (int result)
    {
        if (*closed)
            return;

        *closed = true;

        if (onResult && safeContent != nullptr)
            onResult (safeContent.getComponent(), result);

        auto* h = safeHost.getComponent();

        if (h == nullptr)
            return;

        h->setLookAndFeel (nullptr);

        // Deletes the host and the content, and perhaps the caller of this function.
        if (auto* e = safeEditor.getComponent())
            e->removeOverlay (h);
    };

    hostPointer->setResultCallback (close);
    // wire() runs only after the host has been handed to the editor, so the content's buttons and
    // focus are wired with the host already in place.
    editor->addOverlay (std::move (host));

    if (wire)
        wire (content, hostPointer, close);
}

} // namespace tarno::gui::QelDialog::detail
