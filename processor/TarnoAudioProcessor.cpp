/*
 * Wires the processor to its parameters and its engine. The constructor builds the parameter tree
 * and gives the compressor engine pointers to the raw parameter values, the developer settings and
 * the meter atomics it uses on the audio thread. It then starts dirty tracking and fills both A/B
 * slots from the live state with no preset key. prepareToPlay and createEditor both lead into
 * loading the default preset once. processBlock only forwards to the engine. Only mono or stereo
 * layouts with matching input and output are accepted.
 */
#include "processor/TarnoAudioProcessor.h"

#include "gui/editor/TarnoAudioProcessorEditor.h"

#include "processor/ParameterLayout.h"
#include "processor/state/StateTreeIds.h"

//==============================================================================
juce::AudioProcessor::BusesProperties TarnoAudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

TarnoAudioProcessor::TarnoAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      apvts (*this, nullptr, tarno::treeids::parameters, tarno::createParameterLayout())
{
    // Marks the live tree as using the index scale of the sidechain filters, so a snapshot of a
    // state that was never loaded from a file is not taken for a legacy one.
    apvts.state.setProperty (tarno::treeids::scFilterVersion, 1, nullptr);

    presetManager = std::make_unique<tarno::PresetManager> (apvts, "TARNO");

    tarno::CompressorEngine::Io io;
    // Each raw value pointer is kept both here and in the engine's Io, indexed in
    // tarno::rawParameterIds order.
    for (size_t i = 0; i < rawParams.size(); ++i)
        io.rawParams[i] = rawParams[i] = apvts.getRawParameterValue (tarno::rawParameterIds[i]);
    io.devV3 = &devV3;
    io.devSpeedPercent = &devSpeedPercent;
    io.devTailPercent = &devTailPercent;
    io.devDcPercent = &devDcPercent;
    // The two-element atomic meter arrays decay to pointers, and the engine writes one value per
    // channel through them.
    io.outputPeakDb = outputPeakDb;
    io.gainReductionDb = gainReductionDb;
    io.meterUpdateCounter = &meterUpdateCounter;
    engine = std::make_unique<tarno::CompressorEngine> (io);

    // Parameter listeners are attached before both slots are filled and captured as clean
    // baselines.
    initTrackedParameters();
    resetSlotsToLiveState ({});
}

TarnoAudioProcessor::~TarnoAudioProcessor()
{
    // The timer and the async updater are stopped before the listeners go and the engine is freed,
    // so none of their callbacks runs on a processor being torn down.
    defaultPresetTimer.stopTimer();
    uiAsync.cancelPendingUpdate();
    removeTrackedParameterListeners();
    engine.reset();
}

//==============================================================================
const juce::String TarnoAudioProcessor::getName() const { return "TARNO"; }

void TarnoAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Starts the timer path of the default preset load. createEditor takes the direct path, and
    // loadDefaultPresetOnce runs its work only the first time.
    startDefaultPresetTimerIfNeeded();
    snapshotSlotsForPrepare();
    engine->prepare (sampleRate, samplesPerBlock, getTotalNumOutputChannels());
}

void TarnoAudioProcessor::releaseResources() {}

void TarnoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    engine->process (buffer);
}

double TarnoAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TarnoAudioProcessor::acceptsMidi() const { return false; }
bool TarnoAudioProcessor::producesMidi() const { return false; }
bool TarnoAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TarnoAudioProcessor::createEditor()
{
    loadDefaultPresetOnce();
    return new TarnoAudioProcessorEditor (*this);
}

bool TarnoAudioProcessor::hasEditor() const { return true; }

int TarnoAudioProcessor::getNumPrograms() { return 1; }
int TarnoAudioProcessor::getCurrentProgram() { return 0; }
void TarnoAudioProcessor::setCurrentProgram (int) {}

const juce::String TarnoAudioProcessor::getProgramName (int index)
{
    // The VST3 client publishes this one program to the host, and hosts and validators expect
    // every program to have a name.
    return index == 0 ? juce::String ("Default") : juce::String();
}

void TarnoAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TarnoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Mono in goes to mono out and stereo in to stereo out; mixed layouts such as mono to stereo
    // are refused.
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void TarnoAudioProcessor::setDevPercentages (float speed, float tail, float dc) noexcept
{
    // Clamps to 0..100: for example, -5 is stored as 0 and 150 as 100.
    const auto limit = [] (float v) { return v < 0.0f ? 0.0f : juce::jmin (v, 100.0f); };
    devSpeedPercent.store (limit (speed));
    devTailPercent.store (limit (tail));
    devDcPercent.store (limit (dc));
}

float TarnoAudioProcessor::getGainReductionDb (int channel) const noexcept
{
    // Channel 0 reads the first meter and every other index reads the second, so no channel
    // argument indexes past the two-element array.
    return gainReductionDb[channel != 0 ? 1 : 0].load();
}

float TarnoAudioProcessor::getOutputPeakDb (int channel) const noexcept
{
    return outputPeakDb[channel != 0 ? 1 : 0].load();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnoAudioProcessor();
}
