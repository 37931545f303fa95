// Drives the built plug-in bundle through JUCE's VST3 hosting, the way a DAW does.

#include "support/MessagePump.h"
#include "support/NonFiniteChecks.h"
#include "support/SlotBlobs.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX
 #include "RawVst3Plugin.h"
 #include "ScreenCapture.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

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

juce::MemoryBlock hostStateWithPluginBytes (const juce::MemoryBlock& component)
{
    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    return tarno::test::toBinary (head);
}

juce::MemoryBlock hostStateWithPluginState (const juce::XmlElement& pluginState)
{
    return hostStateWithPluginBytes (tarno::test::toBinary (pluginState));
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

//==============================================================================
// A state with values that are not numbers, or with junk, as a broken tool may hand a host.

/** A baseline record of the plug-in's format holding one entry. */
juce::MemoryBlock baselineWithOneEntry (const char* name, float value)
{
    juce::MemoryOutputStream out;   // little-endian, as the format is
    out.write ("1BLQ", 4);
    out.writeShort (1);
    out.writeShort (1);
    out.writeShort ((short) std::strlen (name));
    out.write (name, std::strlen (name));
    out.writeFloat (value);
    return out.getMemoryBlock();
}

/** A fresh instance's plug-in state with both slots and both baselines replaced. */
std::unique_ptr<juce::XmlElement> stateWithSlots (juce::AudioPluginInstance& instance, const juce::MemoryBlock& slotA,
                                                  const juce::MemoryBlock& slotB, const juce::MemoryBlock& baseline, bool slotBActive)
{
    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    auto state = pluginStateFromHostState (saved);

    if (state == nullptr)
        return {};

    const std::pair<const char*, const juce::MemoryBlock*> children[] {
        { "STATE_A", &slotA }, { "STATE_B", &slotB }, { "BASELINE_A", &baseline }, { "BASELINE_B", &baseline }
    };

    for (const auto& [name, block] : children)
    {
        auto* child = state->getChildByName (name);
        child->deleteAllTextElements();
        child->addTextElement (block->toBase64Encoding());
    }

    state->setAttribute ("isStateA", slotBActive ? "0" : "1");
    return state;
}

void restore (juce::AudioPluginInstance& instance, const juce::XmlElement& pluginState)
{
    const auto hostState = hostStateWithPluginState (pluginState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

TEST_F (PluginHostTest, RestoredValuesThatAreNotFiniteNumbersNeverReachAParameter)
{
    for (const auto* text : tarno::test::nonFiniteTexts)
    {
        for (const auto slotBActive : { false, true })
        {
            SCOPED_TRACE (juce::String (text) + (slotBActive ? ", slot B active" : ", slot A active"));

            // Each slot refuses one value; a twin gets the same state without those entries.
            auto instance = createInstance();
            auto twin = createInstance();
            ASSERT_TRUE (instance != nullptr && twin != nullptr);

            const auto broken = stateWithSlots (*instance,
                                                tarno::test::makeSlotBlobWithText ("InGain", text, { { "Attack", 7.5 } }),
                                                tarno::test::makeSlotBlobWithText ("Drive", text, { { "Depth", 3.0 } }),
                                                baselineWithOneEntry ("Attack", juce::String (text).getFloatValue()),
                                                slotBActive);
            const auto clean = stateWithSlots (*twin,
                                               tarno::test::makeSlotBlob ({ { "Attack", 7.5 } }),
                                               tarno::test::makeSlotBlob ({ { "Depth", 3.0 } }),
                                               {}, slotBActive);
            ASSERT_TRUE (broken != nullptr && clean != nullptr);

            restore (*instance, *broken);
            restore (*twin, *clean);

            const auto params = ownParameters (*instance);
            const auto twinParams = ownParameters (*twin);
            ASSERT_EQ (params.size(), twinParams.size());

            for (int i = 0; i < params.size(); ++i)
            {
                const auto name = params[i]->getName (32);
                EXPECT_TRUE (std::isfinite (params[i]->getValue())) << name;
                EXPECT_EQ (params[i]->getValue(), twinParams[i]->getValue()) << name << ": refused entries count as not listed";
                EXPECT_FALSE (params[i]->getCurrentValueAsText().containsIgnoreCase ("nan")) << name;
                EXPECT_FALSE (params[i]->getCurrentValueAsText().containsIgnoreCase ("inf")) << name;
            }

            EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));

            // The project the host saves next holds numbers only.
            juce::MemoryBlock again;
            instance->getStateInformation (again);
            const auto saved = pluginStateFromHostState (again);
            ASSERT_NE (saved, nullptr);
            EXPECT_TRUE (tarno::test::slotValuesAreFinite (*saved));

            EXPECT_EQ (saved->getChildByName ("BASELINE_A")->getAllSubText(), "0.") << "such a baseline is none";
        }
    }
}

TEST_F (PluginHostTest, DeeplyNestedStatesAreRefused)
{
    // A corrupt or hostile project must not take the host down: a parser that recursed once
    // per level would run out of stack, also where the levels hide behind the start of a
    // comment or instruction that some reader might take for a whole one.
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    auto* drive = ownParameters (*instance)[15];
    drive->setValueNotifyingHost (0.25f);
    juce::MemoryBlock before;
    instance->getStateInformation (before);

    for (const auto levels : tarno::test::hostileNestingLevels)
    {
        for (const auto& text : tarno::test::deeplyNestedXmlForms ("TarnoState", levels))
        {
            SCOPED_TRACE (text.substr (0, 40) + "... (" + std::to_string (levels) + " levels)");
            const auto deepState = hostStateWithPluginBytes (tarno::test::xmlTextToBinary (text));
            instance->setStateInformation (deepState.getData(), (int) deepState.getSize());

            juce::MemoryBlock after;
            instance->getStateInformation (after);
            EXPECT_TRUE (after.matches (before.getData(), before.getSize())) << "refused, as any malformed state";
            EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));
        }
    }
}

TEST_F (PluginHostTest, ValuesThatAreNotNumbersFromTheHostNeverGetIn)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    for (const auto value : { nan, infinity, -infinity })
    {
        SCOPED_TRACE (value);

        // Every parameter moves to a setting of its own; then the host sends the value to each,
        // through the edit controller and with the audio, as its automation does. A twin only
        // gets the settings.
        auto instance = createInstance();
        auto twin = createInstance();
        ASSERT_TRUE (instance != nullptr && twin != nullptr);
        const auto params = ownParameters (*instance);

        for (auto* plugin : { instance.get(), twin.get() })
        {
            // Once playing, the plug-in loads its default preset; then come the settings.
            EXPECT_TRUE (tarno::test::playsFiniteAudio (*plugin));
            ASSERT_TRUE (tarno::test::pumpUntil ([plugin]
            {
                juce::MemoryBlock now;
                plugin->getStateInformation (now);
                const auto state = pluginStateFromHostState (now);
                return state != nullptr && state->getStringAttribute ("presetKeyA") == "Factory/Default";
            }));

            for (auto* p : ownParameters (*plugin))
                p->setValue (0.3f);

            tarno::test::pumpMessages (50);
            EXPECT_TRUE (tarno::test::playsFiniteAudio (*plugin));
        }

        for (auto* p : params)
            p->setValue (value);

        tarno::test::pumpMessages (50);
        EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));

        for (auto* p : params)
        {
            const auto name = p->getName (32);
            const auto shown = p->getCurrentValueAsText();
            EXPECT_TRUE (shown.isNotEmpty() && ! shown.containsIgnoreCase ("nan") && ! shown.containsIgnoreCase ("inf"))
                << name << " shows \"" << shown << "\"";

            for (const auto* text : { "nan", "-nan", "NaN%" })
                EXPECT_TRUE (std::isfinite (p->getValueForText (text))) << name << " from \"" << text << "\"";
        }

        // The project the host saves next holds numbers only; after NaN, the settings as they
        // were, and after an infinity, the end of each range.
        juce::MemoryBlock saved, twinSaved;
        instance->getStateInformation (saved);
        twin->getStateInformation (twinSaved);
        const auto state = pluginStateFromHostState (saved);
        const auto twinState = pluginStateFromHostState (twinSaved);
        ASSERT_TRUE (state != nullptr && twinState != nullptr);
        EXPECT_TRUE (tarno::test::slotValuesAreFinite (*state));

        if (std::isnan (value))
            EXPECT_EQ (state->getChildByName ("STATE_A")->getAllSubText(), twinState->getChildByName ("STATE_A")->getAllSubText());
    }
}

/** The A/B slots' dirty flags and masks in the plug-in state the host would save now. */
juce::String dirtyRecord (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    const auto state = pluginStateFromHostState (saved);

    if (state == nullptr)
        return "no state";

    juce::String record;

    for (const auto* name : { "dirtyA", "dirtyMaskA", "dirtyB", "dirtyMaskB" })
        record << name << "=" << state->getStringAttribute (name) << " ";

    return record;
}

TEST_F (PluginHostTest, AfterNaNOrAnInfinityTheHostReadsBackTheValueThePlugInKept)
{
    // Counts what the host hears of a parameter's value.
    struct ChangeCount : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override   { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        int changes = 0;
    };

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto params = ownParameters (*instance);

    // Once playing, the plug-in loads its default preset into a clean slot A.
    EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));
    ASSERT_TRUE (tarno::test::pumpUntil ([&]
    {
        juce::MemoryBlock now;
        instance->getStateInformation (now);
        const auto state = pluginStateFromHostState (now);
        return state != nullptr && state->getStringAttribute ("presetKeyA") == "Factory/Default";
    }));
    ASSERT_TRUE (dirtyRecord (*instance).startsWith ("dirtyA=0 dirtyMaskA=0 ")) << dirtyRecord (*instance);

    // First the default preset as it is; then every parameter at the end of its range away from
    // its default (a value every kind of parameter keeps exactly), which leaves the slot dirty.
    for (const auto edited : { false, true })
    {
        SCOPED_TRACE (edited ? "edited" : "default preset");

        if (edited)
        {
            for (auto* p : params)
                p->setValue (p->getDefaultValue() < 0.5f ? 1.0f : 0.0f);

            tarno::test::pumpMessages (50);
            EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));
        }

        // NaN is dropped; an infinity stands for the end of the range it points to.
        for (const auto sent : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity() })
        {
            SCOPED_TRACE (sent);
            std::vector<float> kept;
            juce::OwnedArray<ChangeCount> counts;

            for (auto* p : params)
            {
                kept.push_back (std::isnan (sent) ? p->getValue() : sent > 0.0f ? 1.0f : 0.0f);
                p->addListener (counts.add (new ChangeCount()));
            }

            const auto record = dirtyRecord (*instance);

            // The host sends the value to each, through the edit controller and with the audio,
            // as its automation does, and then reads the values back after the next turn of the
            // message loop.
            for (auto* p : params)
                p->setValue (sent);

            EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));
            tarno::test::pumpMessages (50);

            for (int i = 0; i < params.size(); ++i)
                EXPECT_NEAR (params[i]->getValue(), kept[(size_t) i], 1.0e-6f) << params[i]->getName (32);

            if (std::isnan (sent))
                EXPECT_EQ (dirtyRecord (*instance), record) << "the A/B slots are marked as they were";

            // Once the host has it, nothing more comes: no loop between host and plug-in.
            for (auto* count : counts)
                count->changes = 0;

            EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));
            tarno::test::pumpMessages (50);

            for (int i = 0; i < params.size(); ++i)
            {
                EXPECT_EQ (counts[i]->changes, 0) << params[i]->getName (32);
                params[i]->removeListener (counts[i]);
            }
        }
    }
}

TEST_F (PluginHostTest, ARestoreLeavesEveryParameterAtExactlyTheValueItRestores)
{
    // As a plug-in validator's shuffled run does: the host saves the state with every parameter
    // somewhere in its range, then sets each to another value, in an order of its own, restores
    // the state and reads every parameter back. A switch left at an in-between value reads as
    // the restored one inside the plug-in; the host must read exactly that value too.
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto params = ownParameters (*instance);
    EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));

    const auto setInAnOrderOfItsOwn = [&] (juce::Random& random, bool onLegalValues)
    {
        std::vector<int> order ((size_t) params.size());
        std::iota (order.begin(), order.end(), 0);

        for (auto i = (int) order.size(); --i > 0;)
            std::swap (order[(size_t) i], order[(size_t) random.nextInt (i + 1)]);

        for (const auto i : order)
        {
            auto* p = params[i];
            const auto steps = p->getNumSteps();
            auto value = random.nextFloat();

            // where the state is saved, each switch and choice holds one of its own values
            if (onLegalValues && steps > 1 && steps < 1000)
                value = (float) juce::roundToInt (value * (float) (steps - 1)) / (float) (steps - 1);

            p->setValueNotifyingHost (value);
        }

        EXPECT_TRUE (tarno::test::playsFiniteAudio (*instance));
        tarno::test::pumpMessages (50);
    };

    for (int seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE (seed);
        juce::Random random (seed);

        setInAnOrderOfItsOwn (random, true);
        std::vector<float> saved;

        for (auto* p : params)
            saved.push_back (p->getValue());

        juce::MemoryBlock state;
        instance->getStateInformation (state);

        // Restored twice, each time over other values set in another order: the same values
        // each time, whatever the host left; a switch or a choice exactly as saved, a knob as
        // the plug-in keeps it, on its own steps (the host did not hear of those when it set a
        // value between them).
        std::vector<float> restored[2];

        for (auto& values : restored)
        {
            setInAnOrderOfItsOwn (random, false);
            instance->setStateInformation (state.getData(), (int) state.getSize());

            for (auto* p : params)
                values.push_back (p->getValue());
        }

        for (int i = 0; i < params.size(); ++i)
        {
            const auto onSteps = params[i]->getNumSteps() > 1 && params[i]->getNumSteps() < 1000;
            EXPECT_EQ (restored[0][(size_t) i], restored[1][(size_t) i]) << params[i]->getName (32);
            EXPECT_NEAR (restored[0][(size_t) i], saved[(size_t) i], onSteps ? 1.0e-6f : 0.01f) << params[i]->getName (32);
        }
    }
}

#if JUCE_LINUX
TEST_F (PluginHostTest, AfterNaNTheEditControllerReportsTheValueThePlugInKept)
{
    // JUCE's hosting keeps the edit controller to itself; a host of the plug-in's raw VST3
    // interfaces reaches it. Without a run loop of the host's, the plug-in turns its message
    // loop on a thread of its own, which the wait below gives time.
    tarno::test::RawVst3Plugin plugin (bundle());
    ASSERT_TRUE (plugin.isLoaded());
    auto& controller = plugin.getController();

    struct Sent
    {
        Steinberg::Vst::ParamID id;
        juce::String name;
        double kept;
    };

    std::vector<Sent> sent;

    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info {};
        ASSERT_EQ (controller.getParameterInfo (i, info), Steinberg::kResultOk);

        // JUCE's own host bypass and program list are not the plug-in's parameters
        if ((info.flags & (Steinberg::Vst::ParameterInfo::kIsBypass | Steinberg::Vst::ParameterInfo::kIsProgramChange)) != 0)
            continue;

        // each to the end of its range away from its default, then NaN
        const auto kept = info.defaultNormalizedValue < 0.5 ? 1.0 : 0.0;
        controller.setParamNormalized (info.id, kept);
        controller.setParamNormalized (info.id, std::numeric_limits<double>::quiet_NaN());
        sent.push_back ({ info.id, juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))), kept });
    }

    ASSERT_EQ (sent.size(), 18u);

    const auto allKept = [&]
    {
        return std::all_of (sent.begin(), sent.end(), [&] (const Sent& s) { return juce::exactlyEqual (controller.getParamNormalized (s.id), s.kept); });
    };

    EXPECT_TRUE (tarno::test::pumpUntil (allKept));

    for (const auto& s : sent)
        EXPECT_EQ (controller.getParamNormalized (s.id), s.kept) << s.name;
}
#endif

TEST_F (PluginHostTest, JunkInARestoredSlotDoesNotRideAlong)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    juce::MemoryBlock plain;
    instance->getStateInformation (plain);

    auto junk = tarno::test::makeParamTree ({ { "Depth", 3.0 } });

    for (int i = 0; i < 20000; ++i)
    {
        auto* param = junk.createNewChildElement ("PARAM");
        param->setAttribute ("id", "Junk" + juce::String (i));
        param->setAttribute ("value", i);
    }

    const auto state = stateWithSlots (*instance, tarno::test::makeSlotBlob ({ { "Attack", 7.5 } }),
                                       tarno::test::toBinary (junk), {}, false);
    ASSERT_NE (state, nullptr);
    restore (*instance, *state);

    juce::MemoryBlock again;
    instance->getStateInformation (again);
    EXPECT_LT (again.getSize(), plain.getSize() + 1024) << "the inactive slot keeps our settings only";

    // B's own setting is still there.
    auto reloaded = pluginStateFromHostState (again);
    ASSERT_NE (reloaded, nullptr);
    reloaded->setAttribute ("isStateA", "0");
    restore (*instance, *reloaded);
    EXPECT_NEAR (ownParameters (*instance)[13]->getValue(), (3.0f + 24.0f) / 48.0f, 1.0e-6f);
}

} // namespace

//==============================================================================
// The plug-in's own editor, opened and closed through the VST3 view as a DAW does.

namespace
{
using tarno::test::pumpMessages;

#if JUCE_LINUX
using tarno::test::pumpUntil;

/** What the screen shows where a component is, the plug-in's own view included. */
std::vector<std::uint32_t> pixelsOf (juce::Component& c)
{
    const auto area = c.getScreenBounds();
    return tarno::test::captureScreenArea (area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

bool showsSomething (const std::vector<std::uint32_t>& pixels)
{
    return std::any_of (pixels.begin(), pixels.end(), [] (std::uint32_t p) { return p != 0; });
}

/** Whether two pixels differ by more than the last bits of a colour channel. A knob drawn at an
    angle a millionth of a turn away (a value that came by another rounding) shifts a few edge
    pixels by one step; a button that is lit or not, a dim, or a text differ by far more. */
bool differsVisibly (std::uint32_t a, std::uint32_t b)
{
    constexpr int tolerance = 6;   // of 255 per channel

    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > tolerance)
            return true;

    return false;
}

/** Where two captures of one size differ visibly: the number of pixels and the area holding
    them (empty when they look the same). */
juce::Rectangle<int> visibleDifference (const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                        int width, int& count)
{
    juce::Rectangle<int> area;
    count = 0;

    if (a.size() != b.size() || width <= 0)
    {
        count = -1;
        return {};
    }

    for (size_t i = 0; i < a.size(); ++i)
    {
        if (! differsVisibly (a[i], b[i]))
            continue;

        const juce::Rectangle<int> pixel ((int) i % width, (int) i / width, 1, 1);
        area = count++ == 0 ? pixel : area.getUnion (pixel);
    }

    return area;
}

bool lookTheSame (juce::Component& a, juce::Component& b)
{
    int count = 0;
    visibleDifference (pixelsOf (a), pixelsOf (b), a.getWidth(), count);
    return count == 0;
}

juce::String describeDifference (juce::Component& a, juce::Component& b)
{
    int count = 0;
    const auto area = visibleDifference (pixelsOf (a), pixelsOf (b), a.getWidth(), count);
    return count < 0 ? juce::String ("captures of different sizes")
                     : juce::String (count) + " pixels differ visibly, within " + area.toString();
}

/** Saves captured pixels as a PNG for a look after a failure; returns the file. */
juce::File savePixels (const std::vector<std::uint32_t>& pixels, juce::Component& c, const juce::String& name)
{
    juce::Image image (juce::Image::RGB, c.getWidth(), c.getHeight(), true);

    for (int y = 0; y < c.getHeight(); ++y)
        for (int x = 0; x < c.getWidth(); ++x)
            if (const auto i = (size_t) (y * c.getWidth() + x); i < pixels.size())
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) pixels[i] | 0xff000000u));

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

/** The instance's active slot as it saves it, every parameter listed, with some values changed. */
juce::MemoryBlock completeSlotOf (juce::AudioPluginInstance& instance, std::initializer_list<std::pair<const char*, double>> changes)
{
    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    const auto state = pluginStateFromHostState (saved);
    juce::MemoryBlock slot;

    if (state == nullptr || ! slot.fromBase64Encoding (state->getChildByName ("STATE_A")->getAllSubText()))
        return {};

    auto tree = juce::AudioProcessor::getXmlFromBinary (slot.getData(), (int) slot.getSize());

    if (tree == nullptr)
        return {};

    for (const auto& [id, value] : changes)
        if (auto* param = tree->getChildByAttribute ("id", id))
            param->setAttribute ("value", value);

    return tarno::test::toBinary (*tree);
}

/** A window on the desktop holding a plug-in's view. */
struct HostWindow : juce::DocumentWindow
{
    HostWindow (juce::AudioProcessorEditor& view, int top)
        : juce::DocumentWindow ("host", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&view, true);
        setTopLeftPosition (0, top);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};

/** Opens the info panel of a TARNO view with a click on its hit area at the top left; true once
    the panel shows. */
bool openInfoPanel (juce::Component& view)
{
    const auto origin = view.getScreenPosition();
    const auto panel = juce::Rectangle<int> (8, 72, 240, 288) + origin;
    const auto capturePanel = [panel] { return tarno::test::captureScreenArea (panel.getX(), panel.getY(), panel.getWidth(), panel.getHeight()); };
    const auto closed = capturePanel();

    tarno::test::clickAt (origin.x + 96, origin.y + 32);
    tarno::test::moveMousePointerTo (1279, 1023);   // no hover left behind

    return pumpUntil ([&]
    {
        int count = 0;
        visibleDifference (closed, capturePanel(), panel.getWidth(), count);
        return count > panel.getWidth() * panel.getHeight() / 2;
    });
}

TEST_F (PluginHostTest, OpenEditorFollowsAStateTheHostRestores)
{
    // A session saved with slot B active, its preset changed, in vintage mode, with Bypass on,
    // the advanced page open and the keyboard shortcuts off (shown on the info panel).
    // Both slots list every parameter, so that what the live window held before cannot show.
    auto source = createInstance();
    ASSERT_NE (source, nullptr);
    const auto slotA = completeSlotOf (*source, { { "Attack", 7.5 } });
    const auto slotB = completeSlotOf (*source, { { "Depth", 6.0 }, { "MOD", 1.0 } });
    ASSERT_FALSE (slotA.isEmpty() || slotB.isEmpty());
    auto session = stateWithSlots (*source, slotA, slotB, baselineWithOneEntry ("Attack", 0.1f), true);
    ASSERT_NE (session, nullptr);
    session->setAttribute ("presetKeyB", "Factory/Large Kick");
    session->setAttribute ("dirtyMaskB", "4");
    session->setAttribute ("globalBypassOn", "1");
    session->setAttribute ("uiAdvPanelOpen", "1");
    session->setAttribute ("uiShortcutsEnabled", "0");

    // The window a host opens on that session from the start, and one that was open on slot A
    // when the host restored the session into it.
    auto reference = createInstance();
    auto live = createInstance();
    ASSERT_TRUE (reference != nullptr && live != nullptr);
    restore (*reference, *session);

    std::unique_ptr<juce::AudioProcessorEditor> referenceView (reference->createEditorIfNeeded());
    std::unique_ptr<juce::AudioProcessorEditor> liveView (live->createEditorIfNeeded());
    ASSERT_TRUE (referenceView != nullptr && liveView != nullptr);

    {
        HostWindow liveWindow (*liveView, 0);
        HostWindow referenceWindow (*referenceView, 520);
        tarno::test::moveMousePointerTo (1279, 1023);   // over neither window

        ASSERT_TRUE (pumpUntil ([&]
        {
            return showsSomething (pixelsOf (*liveView)) && showsSomething (pixelsOf (*referenceView))
                   && ! lookTheSame (*liveView, *referenceView);
        })) << "both windows paint, and differ before the restore";

        ASSERT_TRUE (openInfoPanel (*liveView) && openInfoPanel (*referenceView)) << "SHORTCUTS shows";

        restore (*live, *session);

        const auto same = pumpUntil ([&] { return lookTheSame (*liveView, *referenceView); });
        EXPECT_TRUE (same) << "the open window shows the restored session as a newly opened one does: "
                           << describeDifference (*liveView, *referenceView) << "; see "
                           << savePixels (pixelsOf (*liveView), *liveView, "tarno-restored-live").getFullPathName() << " and "
                           << savePixels (pixelsOf (*referenceView), *referenceView, "tarno-restored-reference").getFullPathName();
    }

    liveView.reset();
    referenceView.reset();
    pumpMessages (100);
}
#endif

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
