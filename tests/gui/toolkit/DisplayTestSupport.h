#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::test
{
/** Runs the message loop until the condition holds or the time runs out; true when it held.
    For tests under a real (virtual) display, where windows map and focus moves asynchronously. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** A plain top-level window on the desktop holding one child, shown and brought to the front. */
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

} // namespace tarno::test
