// Drives the built plug-in bundle through JUCE's VST3 hosting, the way a DAW does.

#include "support/SlotBlobs.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

namespace
{
juce::File bundle() { return juce::File (TARNO_VST3_BUNDLE); }

class PluginHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bundle().exists()) << bundle().getFullPathName();
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle().getFullPathName());
        ASSERT_EQ (found.size(), 1);
        description = *found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (double rate = 48000.0, int block = 512)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, rate, block, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** The plug-in's own parameters, without the host bypass that JUCE's VST3 client adds. */
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
    {
        juce::Array<juce::AudioProcessorParameter*> result;

        for (auto* p : instance.getParameters())
            if (p != instance.getBypassParameter())
                result.add (p);

        return result;
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
};

TEST_F (PluginHostTest, DescriptorAsTheHostSeesIt)
{
    EXPECT_EQ (description.name, "TARNO");
    EXPECT_EQ (description.manufacturerName, "queLIX");
    EXPECT_EQ (description.version, "1.3.0");
    EXPECT_EQ (description.category, "Fx|Distortion|Dynamics");
    EXPECT_FALSE (description.isInstrument);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto described = instance->getPluginDescription();
    EXPECT_EQ (described.numInputChannels, 2);
    EXPECT_EQ (described.numOutputChannels, 2);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (instance->hasEditor());
}

TEST_F (PluginHostTest, BusLayouts)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto layout = [] (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };

    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (stereo, stereo)));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (mono, mono)));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (mono, stereo)));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (stereo, mono)));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (juce::AudioChannelSet::quadraphonic(),
                                                               juce::AudioChannelSet::quadraphonic())));

    EXPECT_TRUE (instance->setBusesLayout (layout (mono, mono)));
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 1);
}

TEST_F (PluginHostTest, ParametersInHostOrder)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    struct Expected { const char* name; const char* group; float defaultNormalised; };
    const Expected expected[] = {
        { "Input", "General", 1.0f / 7.0f },            { "Output", "General", 0.5f },
        { "Bypass", "General", 0.0f },                  { "Attack", "Compression", (5.0f - 0.02f) / 9.98f },
        { "Release", "Compression", 0.0f },             { "Ratio", "Compression", -1.0f },
        { "Dual Mono", "Advanced", 0.0f },              { "DC Threshold", "Advanced", 0.5f },
        { "Limiter Mode", "Advanced", 0.5f },           { "Global Mix", "Advanced", 1.0f },
        { "Vintage Mode", "Advanced", 0.0f },           { "Sidechain HPF", "Advanced", 0.0f },
        { "Sidechain LPF", "Advanced", 1.0f },          { "Depth", "Character", 0.5f },
        { "Detail", "Character", 0.0f },               { "Drive", "Character", 0.0f },
        { "Input Transformer", "Character", 1.0f },     { "Output Transformer", "Character", 1.0f },
    };

    const auto params = ownParameters (*instance);
    ASSERT_EQ (params.size(), 18);

    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params[i];
        EXPECT_EQ (p->getName (100), expected[i].name) << i;
        EXPECT_TRUE (p->isAutomatable()) << i;

        if (expected[i].defaultNormalised >= 0.0f)
            EXPECT_NEAR (p->getDefaultValue(), expected[i].defaultNormalised, 1.0e-4f) << expected[i].name;

        const auto* group = instance->getParameterTree().getGroupsForParameter (p).getLast();
        ASSERT_NE (group, nullptr) << expected[i].name;
        EXPECT_EQ (group->getName(), expected[i].group) << expected[i].name;
    }

    // The ratio default of 4:1 sits below 8:1 at half travel.
    EXPECT_GT (params[5]->getDefaultValue(), 0.0f);
    EXPECT_LT (params[5]->getDefaultValue(), 0.5f);
}

TEST_F (PluginHostTest, SidechainFilterTexts)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto params = ownParameters (*instance);
    ASSERT_EQ (params.size(), 18);
    auto* hpf = params[11];
    auto* lpf = params[12];

    EXPECT_EQ (hpf->getText (0.0f, 100), "Off");
    EXPECT_EQ (hpf->getText (1.0f / 241.0f, 100), "10 Hz");
    EXPECT_EQ (hpf->getText (61.0f / 241.0f, 100), "70 Hz");
    EXPECT_EQ (hpf->getText (1.0f, 100), "250 Hz");
    EXPECT_NEAR (hpf->getValueForText ("70 Hz"), 61.0f / 241.0f, 1.0e-6f);

    EXPECT_EQ (lpf->getText (1.0f, 100), "Off");
    EXPECT_EQ (lpf->getText (0.0f, 100), "1.0 kHz");
    EXPECT_EQ (lpf->getText (5.0f / 191.0f, 100), "1.5 kHz");
    EXPECT_EQ (lpf->getText (190.0f / 191.0f, 100), "20.0 kHz");
    EXPECT_NEAR (lpf->getValueForText ("5 kHz"), 40.0f / 191.0f, 1.0e-6f);
}

TEST_F (PluginHostTest, ProcessesABlock)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (block * 512 + i)));

        instance->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }

    instance->releaseResources();
}

TEST_F (PluginHostTest, RunsStablyAt192kHz)
{
    // Default settings, stereo noise at -12 dBFS RMS, five seconds in blocks of 512.
    constexpr double rate = 192000.0;
    constexpr int block = 512;
    auto instance = createInstance (rate, block);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    juce::Random random (192);
    const auto amplitude = juce::Decibels::decibelsToGain (-12.0f) * std::sqrt (3.0f);
    const auto numBlocks = (int) (5.0 * rate / block);
    const auto lastSecond = numBlocks - (int) (rate / block);
    double lastSecondPower = 0.0;
    auto peak = 0.0f;

    for (int b = 0; b < numBlocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

        instance->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < block; ++i)
            {
                const auto y = buffer.getSample (ch, i);
                ASSERT_TRUE (std::isfinite (y)) << "channel " << ch << ", " << (b * block + i) / rate << " s";
                peak = juce::jmax (peak, std::abs (y));

                if (b >= lastSecond)
                    lastSecondPower += (double) y * y;
            }
        }
    }

    instance->releaseResources();

    // The safe limiter holds the peaks, and the compressed noise is still there at the end, at
    // about the level it has at 44.1 or 48 kHz (-15 dBFS).
    EXPECT_LE (peak, 1.0f);
    const auto lastSecondRmsDb = 10.0 * std::log10 (lastSecondPower / (2.0 * (numBlocks - lastSecond) * block));
    EXPECT_GT (lastSecondRmsDb, -25.0);
    EXPECT_LT (lastSecondRmsDb, -8.0);
}

//==============================================================================
// The host keeps a VST3 plug-in's state as JUCE's "VST3PluginState" document whose
// "IComponent" child holds the plug-in's own state, followed by JUCE's private data.

std::unique_ptr<juce::XmlElement> pluginStateFromHostState (const juce::MemoryBlock& hostState)
{
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (head == nullptr || head->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock component;
    component.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText());

    const juce::String marker ("JUCEPrivateData");
    auto size = component.getSize();
    const auto markerSize = (size_t) marker.length();

    if (size >= markerSize + 16
        && std::memcmp (static_cast<const char*> (component.getData()) + size - markerSize, marker.toRawUTF8(), markerSize) == 0)
    {
        juce::uint64 privateSize = 0;
        std::memcpy (&privateSize, static_cast<const char*> (component.getData()) + size - markerSize - 8, 8);
        size -= (size_t) privateSize + markerSize + 16;
    }

    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) size);
}

juce::MemoryBlock hostStateWithPluginState (const juce::XmlElement& pluginState)
{
    const auto component = tarno::test::toBinary (pluginState);

    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    return tarno::test::toBinary (head);
}

TEST_F (PluginHostTest, StateSavesAndRestoresBothSlots)
{
    auto first = createInstance();
    ASSERT_NE (first, nullptr);
    auto params = ownParameters (*first);
    ASSERT_EQ (params.size(), 18);
    auto* drive = params[15];
    auto* depth = params[13];
    auto* bypass = params[2];

    drive->setValueNotifyingHost (0.25f);
    bypass->setValueNotifyingHost (1.0f);

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    auto state = pluginStateFromHostState (saved);
    ASSERT_NE (state, nullptr);
    ASSERT_TRUE (state->hasTagName ("TarnoState"));
    EXPECT_EQ (state->getStringAttribute ("globalBypassOn"), "1");

    // Slot B differs; the session was saved with B active.
    state->getChildByName ("STATE_B")->deleteAllTextElements();
    state->getChildByName ("STATE_B")->addTextElement (tarno::test::makeSlotBlob ({ { "Drive", 0.75 }, { "Depth", 12.0 } }).toBase64Encoding());
    state->setAttribute ("isStateA", "0");
    state->setAttribute ("presetKeyB", "User/Second");

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (hostStateWithPluginState (*state).getData(), (int) hostStateWithPluginState (*state).getSize());

    auto restored = ownParameters (*second);
    EXPECT_NEAR (restored[15]->getValue(), 0.75f, 1.0e-6f);
    EXPECT_NEAR (restored[13]->getValue(), (12.0f + 24.0f) / 48.0f, 1.0e-6f);
    EXPECT_EQ (restored[2]->getValue(), 1.0f);

    juce::MemoryBlock again;
    second->getStateInformation (again);
    const auto roundTrip = pluginStateFromHostState (again);
    ASSERT_NE (roundTrip, nullptr);
    EXPECT_EQ (roundTrip->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (roundTrip->getStringAttribute ("presetKeyB"), "User/Second");
    EXPECT_EQ (roundTrip->getChildByName ("STATE_A")->getAllSubText(), state->getChildByName ("STATE_A")->getAllSubText());

    // And the first instance, given its own state back, keeps slot A live.
    first->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (drive->getValue(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (depth->getValue(), 0.5f, 1.0e-6f);
}

} // namespace

//==============================================================================
// The plug-in's own editor, opened and closed through the VST3 view as a DAW does.

namespace
{
void pumpMessages (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

TEST_F (PluginHostTest, OpensAndClosesItsOwnEditor)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    instance->prepareToPlay (48000.0, 512);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "first opening" : "reopened");
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 896);
        EXPECT_EQ (editor->getHeight(), 384);

        // On the desktop, so the plug-in's view is attached to a real window and paints.
        juce::DocumentWindow window ("host", juce::Colours::black, 0, true);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        pumpMessages (300);

        // Audio and host automation keep running while the window is open.
        for (int block = 0; block < 10; ++block)
        {
            buffer.clear();
            instance->processBlock (buffer, midi);
        }

        for (auto* p : ownParameters (*instance))
            if (p->getName (32) == "Bypass")
                p->setValueNotifyingHost (round == 0 ? 1.0f : 0.0f);

        pumpMessages (200);
        EXPECT_EQ (window.getContentComponent()->getWidth(), 896);

        window.clearContentComponent();
        editor.reset();
        pumpMessages (100);
    }

    instance->releaseResources();
}
} // namespace
