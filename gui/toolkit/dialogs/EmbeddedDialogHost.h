#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarno::gui::QelDialog
{
/** A dialog inside the editor's window: a component covering the whole editor, painted as a
    dark translucent scrim, with one dialog content centred on it at the size the content gave
    itself. It turns Escape, Return and (when its "closeOnScrimClick" property is true) a press
    on the scrim into a result: 1 = confirm, 0 = cancel.

    The host owns its content. The result callback may delete the host (closing a dialog
    does); the host calls it last and never touches itself afterwards. Message thread only.
*/
class EmbeddedDialogHost : public juce::Component
{
public:
    /** Bool property on the host itself: a press outside the content cancels the dialog.
        Absent or false, presses on the scrim do nothing. */
    static const juce::Identifier closeOnScrimClickProperty;

    /** A new host owning the content (which may be null), with the content as a visible child.
        The host is not opaque, wants the keyboard focus but does not take it on a click, and
        takes presses itself while its children still receive theirs. */
    static std::unique_ptr<EmbeddedDialogHost> create (juce::Component* content, std::function<void (int)> onResult);

    /** Drops its look-and-feel (usually the content's), then deletes the content. */
    ~EmbeddedDialogHost() override;

    /** Replaces the callback that receives the result. */
    void setResultCallback (std::function<void (int)> callback);

    /** The content, or null. */
    juce::Component* getContent() const noexcept { return content.get(); }

    /** Fills everything with black at half opacity. */
    void paint (juce::Graphics&) override;

    /** Centres the content at its own size (640 x 384 for a side that is not positive). */
    void resized() override;

    /** Escape cancels. Return confirms unless there is no content or the content does not let
        Return confirm (a multi-line field) and Ctrl is not held; then, like every other key,
        it is left to the parent. */
    bool keyPressed (const juce::KeyPress&) override;

    /** A press outside the content (right and bottom edges outside) cancels when the host's
        "closeOnScrimClick" property is true. */
    void mouseDown (const juce::MouseEvent&) override;

    /** Hands the focus on to the part of the dialog that last took it from the host (the text
        field of a name dialog), so that the editor bringing its dialog to the front with the
        focus does not take the keyboard away from the field. */
    void focusGained (FocusChangeType) override;

    /** Notes the part of the dialog the focus moves to. */
    void focusLost (FocusChangeType) override;

private:
    EmbeddedDialogHost (juce::Component* content, std::function<void (int)> onResult);

    void deliver (int result);

    std::unique_ptr<juce::Component> content;
    std::function<void (int)> onResult;
    juce::Component::SafePointer<juce::Component> lastFocusedChild;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};

/** Calls a result callback through a copy of it, so that the callback may delete the object
    holding it (a button's onClick that closes its dialog) without destroying itself mid-call.
    Nothing when the callback is empty. */
void callResult (const std::function<void (int)>& callback, int result);

} // namespace tarno::gui::QelDialog
