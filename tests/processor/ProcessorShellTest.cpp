/*
 * Checks the fixed shape of a fresh processor. Only matching mono or stereo bus layouts are
 * accepted. The test also covers the name, the absence of MIDI, the single program, the starting
 * slot, key, dirty and UI state, the meter start values, and the limits on the developer
 * percentages.
 */
#include "processor/TarnoAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Builds a layout with exactly one input and one output bus.
Layout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

TEST (ProcessorShell, BusLayouts)
{
    TarnoAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    EXPECT_TRUE (processor.checkBusesLayoutSupported (makeLayout (mono, mono)));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (makeLayout (stereo, stereo)));
    // Mono in with stereo out is rejected, and so is the reverse: input and output widths must
    // match.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (mono, stereo)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (stereo, mono)));
    // Matching layouts wider than stereo, such as LCR and quad, are rejected too.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (juce::AudioChannelSet::createLCR(),
                                                                   juce::AudioChannelSet::createLCR())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (juce::AudioChannelSet::quadraphonic(),
                                                                   juce::AudioChannelSet::quadraphonic())));
}

TEST (ProcessorShell, FreshProcessor)
{
    TarnoAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "TARNO");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    EXPECT_TRUE (processor.isSlotAActive());
    EXPECT_TRUE (processor.getPresetKey (0).isEmpty());
    EXPECT_TRUE (processor.getPresetKey (1).isEmpty());
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_FALSE (processor.isSlotDirty (1));
    EXPECT_TRUE (processor.getUiShortcutsEnabled());
    EXPECT_FALSE (processor.getUiAdvPanelOpen());
    // A fresh processor's state change counter already reads 2.
    EXPECT_EQ (processor.getStateChangeCounter(), 2);

    for (int ch = 0; ch < 2; ++ch)
    {
        // -100 dB is the peak reading before any audio has passed, and gain reduction starts at 0
        // dB on both channels.
        EXPECT_EQ (processor.getOutputPeakDb (ch), -100.0f);
        EXPECT_EQ (processor.getGainReductionDb (ch), 0.0f);
    }
}

TEST (ProcessorShell, DeveloperPercentagesAreLimited)
{
    TarnoAudioProcessor processor;
    // Each value is clamped to 0..100: -5 becomes 0, 150 becomes 100, and 42 stays 42.
    processor.setDevPercentages (-5.0f, 150.0f, 42.0f);
    EXPECT_EQ (processor.devSpeedPercent.load(), 0.0f);
    EXPECT_EQ (processor.devTailPercent.load(), 100.0f);
    EXPECT_EQ (processor.devDcPercent.load(), 42.0f);
}

} // namespace
