#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace tarno::test
{
/** How long a condition wait runs before it gives up. A wait ends as soon as its condition
    holds, so the limit costs nothing on a correct build; it is long because on a machine busy
    with other work a timer, a fade or the display may take seconds over what takes
    milliseconds on an idle one. */
constexpr int conditionWaitLimitMs = 30000;

/** Runs the message loop for a while. Whatever is already posted (and whatever that posts in
    turn) is delivered in the first round, however slow the machine; what a timer or the display
    has yet to do may not be, so a test that needs it waits for its result with pumpUntil(). */
inline void pumpMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until the condition holds, for at most conditionWaitLimitMs; true
    when it held. */
inline bool pumpUntil (const std::function<bool()>& condition)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) conditionWaitLimitMs)
            return false;

        pumpMessages (5);
    }

    return true;
}

/** Runs the message loop until the given time has passed and every timer due by then has
    been called (true), each part for at most conditionWaitLimitMs: a timer of its own, started
    once the time has passed, tells when, because JUCE calls the timers that are due together,
    in the order they fall due. For a test that checks that something does not happen in that
    time, whatever the machine's speed. */
inline bool pumpUntilTimersDueWithin (int milliseconds)
{
    const auto start = juce::Time::getMillisecondCounter();

    if (! pumpUntil ([start, milliseconds] { return juce::Time::getMillisecondCounter() - start >= (juce::uint32) milliseconds; }))
        return false;

    auto called = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (1, [called] { *called = true; });
    return pumpUntil ([called] { return *called; });
}
} // namespace tarno::test
