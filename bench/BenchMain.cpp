// Benchmark entry point: a temporary HOME (the processor writes its preset folders on
// construction), JUCE initialised, then Google Benchmark.

#include "support/TestHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    const auto home = tarno::test::useTemporaryHome();
    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        benchmark::Initialize (&argc, argv);

        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();

        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return result;
}
