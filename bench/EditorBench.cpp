// The editor's opening time and its idle cost on the message thread.
//
// editorOpen*: the time from createEditor() to the first completed paint of the whole window
// into an image, for a window whose background images must be decoded (the first editor of a
// session) and for one opened while another is open (images shared through the image cache).
//
// editorIdle: message-thread CPU time per second of an open editor while audio plays (the
// meters run), in the counter msg_thread_ms_per_s. On a display (for example under
// `xvfb-run -a`) the window is put on the desktop, so repaints really paint.

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "processor/TarnoAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#if JUCE_LINUX || JUCE_MAC
 #include <time.h>
#endif

namespace
{
using Clock = std::chrono::steady_clock;

std::unique_ptr<juce::AudioProcessorEditor> openAndPaint (TarnoAudioProcessor& processor, juce::Image& target)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    juce::Graphics g (target);
    editor->paintEntireComponent (g, true);
    return editor;
}

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

void editorOpenDecodingImages (benchmark::State& state)
{
    TarnoAudioProcessor processor;
    processor.loadDefaultPresetOnce();
    juce::Image image (juce::Image::ARGB, 896, 384, true);

    // The very first editor of the process also creates the embedded typefaces.
    {
        const auto start = Clock::now();
        openAndPaint (processor, image);
        state.counters["first_of_process_ms"] = secondsSince (start) * 1000.0;
    }

    for (auto _ : state)
    {
        juce::ImageCache::releaseUnusedImages();   // nothing else holds them: decoded anew

        const auto start = Clock::now();
        auto editor = openAndPaint (processor, image);
        state.SetIterationTime (secondsSince (start));

        editor.reset();
    }
}

void editorOpenBesideAnotherEditor (benchmark::State& state)
{
    TarnoAudioProcessor first, second;
    first.loadDefaultPresetOnce();
    second.loadDefaultPresetOnce();
    juce::Image image (juce::Image::ARGB, 896, 384, true);
    const auto firstEditor = openAndPaint (first, image);

    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto editor = openAndPaint (second, image);
        state.SetIterationTime (secondsSince (start));

        editor.reset();
    }
}

double threadCpuMs()
{
#if JUCE_LINUX || JUCE_MAC
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
#else
    return juce::Time::getMillisecondCounterHiRes();   // wall clock: an upper bound
#endif
}

/** CPU time of the message thread per second of running its loop. JUCE's test loop polls
    every millisecond, which costs a little on its own: the idle benchmark subtracts the cost of
    the same loop without an editor. */
double messageLoopCpuMsPerSecond (int milliseconds)
{
    const auto startCpu = threadCpuMs();
    const auto start = Clock::now();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    return (threadCpuMs() - startCpu) / secondsSince (start);
}

void editorIdle (benchmark::State& state)
{
    TarnoAudioProcessor processor;
    processor.loadDefaultPresetOnce();
    processor.prepareToPlay (48000.0, 512);

    // Audio at real-time pace on its own thread, so the meters have something to show.
    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (3);
        auto next = Clock::now();

        while (! stop)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

            processor.processBlock (buffer, midi);
            next += std::chrono::microseconds (10667);   // 512 samples at 48 kHz
            std::this_thread::sleep_until (next);
        }
    });

    const auto loopOnly = messageLoopCpuMsPerSecond (1000);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    const auto onDesktop = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;

    if (onDesktop)
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);   // settle
    double total = 0.0;
    int seconds = 0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        total += messageLoopCpuMsPerSecond (1000);
        ++seconds;
        state.SetIterationTime (secondsSince (start));
    }

    stop = true;
    audio.join();

    if (onDesktop)
        editor->removeFromDesktop();

    state.counters["msg_thread_ms_per_s"] = seconds > 0 ? juce::jmax (0.0, total / seconds - loopOnly) : 0.0;
    state.counters["loop_only_ms_per_s"] = loopOnly;
    state.counters["on_desktop"] = onDesktop ? 1.0 : 0.0;
}

BENCHMARK (editorOpenDecodingImages)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (editorOpenBesideAnotherEditor)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (editorIdle)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace
