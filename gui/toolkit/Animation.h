#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace tarno::gui
{
/** Shared pieces of the toolkit's animations, which run on 16 ms message-thread timers. */
namespace animation
{
    /** Interval of every animation timer, in milliseconds. */
    constexpr int timerIntervalMs = 16;

    /** Length of the hover and fade animations, in milliseconds. */
    constexpr int fadeDurationMs = 150;

    /** Smoothstep easing t × t × (3 − 2t) of a progress t in 0..1. */
    constexpr float smoothstep (float t) noexcept { return t * t * (3.0f - 2.0f * t); }

    /** Progress 0..1 of an animation that started at startMs and lasts durationMs, at nowMs
        (millisecond-counter values; the counter's wrap-around is handled). A duration ≤ 0
        counts as finished. */
    inline float progress (juce::uint32 nowMs, juce::uint32 startMs, int durationMs) noexcept
    {
        if (durationMs <= 0)
            return 1.0f;

        return juce::jlimit (0.0f, 1.0f, (float) (nowMs - startMs) / (float) durationMs);
    }

    /** The millisecond clock animations read; tests replace it to step time by hand. */
    using Clock = std::function<juce::uint32()>;

    /** juce::Time::getMillisecondCounter. */
    inline Clock systemClock() { return [] { return juce::Time::getMillisecondCounter(); }; }
} // namespace animation

} // namespace tarno::gui
