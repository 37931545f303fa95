#pragma once

#include "tests/gui/toolkit/DisplayTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::test
{
/** Puts a window (the editor) on the virtual desktop and waits until it has the keyboard.
    The window system's own focus events arrive a little after the window reports the focus,
    and hand it to the window's last focused component, so the loop runs on for a moment
    before the test goes on. True when the window has the focus. */
inline bool showOnDesktopWithFocus (juce::Component& window)
{
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);

    auto* peer = window.getPeer();

    if (peer == nullptr || ! runMessageLoopUntil ([peer] { return peer->isFocused(); }))
        return false;

    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    return window.hasKeyboardFocus (true);
}

/** A key as the window receives it from the system: it goes to the focused component and up
    through its parents. */
inline void pressKey (juce::Component& window, const juce::KeyPress& key)
{
    if (auto* peer = window.getPeer())
        peer->handleKeyPress (key);
}

/** Types the text one character at a time. */
inline void typeText (juce::Component& window, const juce::String& text)
{
    for (auto c : text)
        pressKey (window, juce::KeyPress (0, {}, c));
}

} // namespace tarno::test
