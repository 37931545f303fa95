#pragma once

#include "tests/gui/toolkit/DisplayTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarno::test
{
/** A key as the window the component shows in receives it from the system: it goes to the
    focused component and up through its parents. */
inline void pressKey (juce::Component& shown, const juce::KeyPress& key)
{
    if (auto* peer = shown.getPeer())
        peer->handleKeyPress (key);
}

/** Types the text one character at a time. */
inline void typeText (juce::Component& shown, const juce::String& text)
{
    for (auto c : text)
        pressKey (shown, juce::KeyPress (0, {}, c));
}

} // namespace tarno::test
