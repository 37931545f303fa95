#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::gui::QelDialog
{
namespace detail
{
    /** The untyped launcher behind showDialog(). */
    void showDialogInEditor (juce::Component* parent,
                             const std::function<juce::Component*()>& makeContent,
                             const std::function<void (juce::Component* content, juce::Component* host,
                                                       std::function<void (int)> close)>& wire,
                             std::function<void (juce::Component* content, int result)> onResult);
} // namespace detail

/** Shows a dialog inside the editor: makes the content, puts it on a new EmbeddedDialogHost,
    hands the host to the editor (TarnoAudioProcessorEditor::addOverlay) and lets `wire`
    connect the content's buttons and keys to `close`.

    close(result) runs once, however often and from wherever it is called: it gives the content
    and the result to onResult while the content still exists, drops the host's look-and-feel
    and has the editor remove and delete the host (and with it the content). It holds weak
    references, so it does nothing for an editor, host or content that is gone. No handler may
    touch its own object after calling close.

    A parent that is not the editor (or null), or no content, shows nothing and never calls
    back. When the editor is deleted with the dialog open, the dialog goes with it and no
    result is delivered. Message thread only.
*/
template <typename Content>
void showDialog (juce::Component* parent,
                 std::function<Content*()> makeContent,
                 std::function<void (Content*, juce::Component* host, std::function<void (int)> close)> wire,
                 std::function<void (Content*, int)> onResult)
{
    detail::showDialogInEditor (
        parent,
        [makeContent]() -> juce::Component* { return makeContent ? makeContent() : nullptr; },
        [wire] (juce::Component* content, juce::Component* host, std::function<void (int)> close)
        {
            if (wire)
                wire (static_cast<Content*> (content), host, std::move (close));
        },
        [onResult] (juce::Component* content, int result)
        {
            if (onResult)
                onResult (static_cast<Content*> (content), result);
        });
}

} // namespace tarno::gui::QelDialog
