#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarno::test
{
/** Runs the message loop until the condition holds, for at most conditionWaitLimitMs; true
    when it held. For tests under a real (virtual) display, where windows map and focus moves
    asynchronously. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition)
{
    return pumpUntil (condition);
}

/** A plain top-level window on the desktop holding one child, shown and brought to the front.

    It does not take the keyboard itself, as a host's window holding a plug-in's editor does
    not: the window system's focus event, which arrives at no set time after the window has the
    focus, then leaves a focused component inside the window alone. (A window whose own
    component wants the keyboard takes it back from its children at that event.) */
struct DesktopWindow : juce::Component
{
    explicit DesktopWindow (juce::Component& child, int width = 320, int height = 120)
    {
        setSize (width, height);
        addAndMakeVisible (child);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
        toFront (true);
    }

    ~DesktopWindow() override
    {
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

/** Waits until the component, in a window on the desktop, has the keyboard focus and the
    process counts as the foreground one (call-out boxes close themselves otherwise); true when
    it got there. It grabs the focus again while it has not got it: a grab only succeeds once
    the window system has mapped the window. */
inline bool waitForKeyboardFocus (juce::Component& component)
{
    return runMessageLoopUntil ([&component]
    {
        if (! component.hasKeyboardFocus (true))
            component.grabKeyboardFocus();

        return component.hasKeyboardFocus (true) && juce::Process::isForegroundProcess();
    });
}

/** The component in a new window of its size on the desktop, as a host shows a plug-in's
    editor, once it has the keyboard focus (see waitForKeyboardFocus(); the caller checks that
    it got it). */
inline std::unique_ptr<DesktopWindow> showInFocusedWindow (juce::Component& content)
{
    content.setTopLeftPosition (0, 0);
    auto window = std::make_unique<DesktopWindow> (content, content.getWidth(), content.getHeight());
    waitForKeyboardFocus (content);
    return window;
}

} // namespace tarno::test
