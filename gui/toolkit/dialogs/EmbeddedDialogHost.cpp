/*
 * Hosts one dialog content over the editor. The host paints the scrim, centres the content in
 * resized(), and turns Escape, Return and scrim presses into a result passed through deliver() to
 * the callback set by create() or setResultCallback(). focusLost() records which child took the
 * focus, so focusGained() can send the keyboard back to it. The result callback may destroy the
 * host, so each path that calls deliver() returns straight after it.
 */
#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"

#include "gui/toolkit/dialogs/QelModalContent.h"

namespace tarno::gui::QelDialog
{
namespace
{
    const juce::Colour scrimColour { 0x80000000 };  // black at half opacity
    constexpr int fallbackWidth = 640;
    constexpr int fallbackHeight = 384;
} // namespace

const juce::Identifier EmbeddedDialogHost::closeOnScrimClickProperty ("closeOnScrimClick");

void callResult (const std::function<void (int)>& callback, int result)
{
    if (! callback)
        return;

    // The copy keeps the callable alive even when calling it destroys the std::function it came
    // from, such as a host's onResult deleted along with the host.
    const auto detached = callback;
    detached (result);
}

std::unique_ptr<EmbeddedDialogHost> EmbeddedDialogHost::create (juce::Component* content, std::function<void (int)> onResult)
{
    return std::unique_ptr<EmbeddedDialogHost> (new EmbeddedDialogHost (content, std::move (onResult)));
}

EmbeddedDialogHost::EmbeddedDialogHost (juce::Component* c, std::function<void (int)> callback)
    : content (c), onResult (std::move (callback))
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
        addAndMakeVisible (*content);

    // Wanting focus lets the host receive Escape and Return itself. Because clicks do not grab
    // focus, a press on the scrim leaves the focus where it was.
    setWantsKeyboardFocus (true);
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    // The look-and-feel usually belongs to the content.
    setLookAndFeel (nullptr);
    content.reset();
}

void EmbeddedDialogHost::setResultCallback (std::function<void (int)> callback)
{
    onResult = std::move (callback);
}

void EmbeddedDialogHost::deliver (int result)
{
    // May delete this host.
    callResult (onResult, result);
}

void EmbeddedDialogHost::paint (juce::Graphics& g)
{
    g.fillAll (scrimColour);
}

void EmbeddedDialogHost::resized()
{
    if (content == nullptr)
        return;

    // Example: a 0 x 200 content in a 900 x 600 host is laid out as 640 x 200 at (130, 200).
    const auto w = content->getWidth() > 0 ? content->getWidth() : fallbackWidth;
    const auto h = content->getHeight() > 0 ? content->getHeight() : fallbackHeight;
    content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        deliver (0);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (content == nullptr)
            return false;

        const auto* modal = dynamic_cast<const QelModalContent*> (content.get());
        // A content that is not a QelModalContent always lets Return confirm.
        const auto returnConfirms = modal == nullptr || modal->returnKeyConfirms();

        if (! returnConfirms && ! key.getModifiers().isCtrlDown())
            return false;

        deliver (1);
        return true;
    }

    return false;
}

void EmbeddedDialogHost::mouseDown (const juce::MouseEvent& e)
{
    if (! (bool) getProperties().getWithDefault (closeOnScrimClickProperty, false))
        return;

    if (content == nullptr || ! content->getBounds().contains (e.getPosition()))
        deliver (0);
}

void EmbeddedDialogHost::focusLost (FocusChangeType)
{
    // JUCE has already made the new component the focused one.
    auto* next = getCurrentlyFocusedComponent();

    if (next != nullptr && isParentOf (next))
        lastFocusedChild = next;
}

void EmbeddedDialogHost::focusGained (FocusChangeType)
{
    if (auto* child = lastFocusedChild.getComponent())
        if (child->isShowing())
            child->grabKeyboardFocus();
}

} // namespace tarno::gui::QelDialog
