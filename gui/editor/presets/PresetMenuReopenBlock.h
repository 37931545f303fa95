#pragma once

#include <juce_core/juce_core.h>

namespace tarno::gui
{
/** After the preset menu has been closed by a second click on the preset display (or a second
    preset-menu command), it does not reopen for this long, in milliseconds, so that the click
    JUCE's call-out box already took as "close" cannot open it again at once. */
constexpr int presetMenuReopenBlockMs = 220;

/** The millisecond-counter value until which reopening is refused, for a close at nowMs. The
    sum wraps like the counter itself. */
constexpr juce::uint32 presetMenuReopenDeadline (juce::uint32 nowMs) noexcept
{
    return nowMs + (juce::uint32) presetMenuReopenBlockMs;
}

/** True while nowMs lies before the deadline, that is within presetMenuReopenBlockMs before
    it. Wrap-safe: only the unsigned distance to the deadline counts, so a block keeps working
    when the counter wraps past 2^32 (after about 49.7 days of uptime), and a deadline from
    long ago blocks nothing however far the counter has moved. (The deadline of an editor that
    was never blocked is 0, which refuses an opening only in the last 220 ms before the
    counter wraps.) */
constexpr bool isBeforePresetMenuReopenDeadline (juce::uint32 deadlineMs, juce::uint32 nowMs) noexcept
{
    const auto remainingMs = deadlineMs - nowMs;
    return remainingMs != 0 && remainingMs <= (juce::uint32) presetMenuReopenBlockMs;
}

} // namespace tarno::gui
