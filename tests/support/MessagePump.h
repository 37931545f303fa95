#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace tarno::test
{
/** Runs the message loop for a while, so that timers, asynchronous updates and posted messages
    are delivered. */
inline void pumpMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until the condition holds or the time runs out; true when it held. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (5);
    }

    return true;
}
} // namespace tarno::test
