#pragma once

#include "tests/gui/editor/EditorTestSupport.h"
#include "tests/gui/toolkit/DisplayTestSupport.h"

#include <memory>

namespace tarno::test
{
/** The editor in a window on the (virtual) desktop, with mouse presses sent through the
    window's peer as the windowing system sends them: JUCE then picks the component under the
    mouse, applies modal blocking and calls the mouse listeners itself. For display test
    programs only. */
class DesktopEditorTest : public EditorTest
{
protected:
    ~DesktopEditorTest() override
    {
        window.reset();
        pumpMessages (5);
    }

    /** Opens a new editor in a window of its size and waits until it has the keyboard focus. */
    TarnoAudioProcessorEditor& openOnDesktop()
    {
        window.reset();
        auto& e = openEditor();
        window = showInFocusedWindow (e);
        EXPECT_TRUE (e.hasKeyboardFocus (true));
        return e;
    }

    /** A press and release at a point of the window (its editor's coordinates), with the left
        or the right button. JUCE handles them before this returns; what they post is delivered
        by the next pump. */
    void clickAt (juce::Point<int> position, bool rightButton = false)
    {
        const auto p = position.toFloat();
        const juce::ModifierKeys pressed { rightButton ? juce::ModifierKeys::rightButtonModifier
                                                       : juce::ModifierKeys::leftButtonModifier };
        sendMouse (p, {});
        sendMouse (p, pressed);
        sendMouse (p, {});
    }

    /** Clicks the middle of a component of the editor. */
    void clickOn (juce::Component& component, bool rightButton = false)
    {
        clickAt (window->getLocalArea (&component, component.getLocalBounds()).getCentre(), rightButton);
    }

    std::unique_ptr<DesktopWindow> window;

private:
    void sendMouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        // Far-apart event times, so that no two presses count as a double click.
        eventTimeMs += 2000;

        if (auto* peer = window->getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, eventTimeMs);
    }

    juce::int64 eventTimeMs = juce::Time::currentTimeMillis();
};

} // namespace tarno::test
