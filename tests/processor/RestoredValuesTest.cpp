// Whatever in-between value a host left a parameter at, a state put in place (a restore, an A/B
// switch, a paste, a preset load) leaves it at exactly the value the state holds, and the host
// is told that value.

#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

namespace
{
using namespace tarno;
using namespace tarno::test;

/** Remembers the last value the host was told of each parameter, as a host's own copy does. */
struct HostCopy : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override   { told[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override            {}

    std::map<int, float> told;
};

/** Each slot parameter at the end of its range away from its default: a switch then holds 1 where
    it starts at 0. */
float farEnd (const juce::AudioProcessorParameter& p) { return p.getDefaultValue() < 0.5f ? 1.0f : 0.0f; }

/** A slot state holding every parameter but Bypass at its far end. */
juce::MemoryBlock farEndSlot (TarnoAudioProcessor& processor)
{
    juce::XmlElement tree ("PARAMETERS_V2");
    tree.setAttribute ("scFilterVersion", 1);

    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (ranged == nullptr || ranged->paramID == ParamIds::bypass)
            continue;

        auto* param = tree.createNewChildElement ("PARAM");
        param->setAttribute ("id", ranged->paramID);
        param->setAttribute ("value", ranged->convertFrom0to1 (farEnd (*ranged)));
    }

    return toBinary (tree);
}

/** Leaves every parameter a little short of its far end: on the same side of the middle, so a
    switch or a choice reads as the state's value although it is not that value. */
void setInBetweenValues (TarnoAudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (farEnd (*p) > 0.5f ? 0.9f : 0.1f);
}

TEST (RestoredValues, EveryWayOfPuttingAStateInPlaceSetsEachParameterExactly)
{
    using Operation = std::function<bool (TarnoAudioProcessor&, const juce::MemoryBlock&)>;

    const std::pair<const char*, Operation> operations[] = {
        { "host restore", [] (TarnoAudioProcessor& p, const juce::MemoryBlock& slot)
          {
              juce::XmlElement root ("TarnoState");
              root.setAttribute ("scFilterVersion", "1");
              root.setAttribute ("globalBypassOn", "0");
              root.createNewChildElement ("STATE_A")->addTextElement (slot.toBase64Encoding());
              root.createNewChildElement ("STATE_B")->addTextElement (slot.toBase64Encoding());
              loadState (p, root);
              return true;
          } },
        { "switch", [] (TarnoAudioProcessor& p, const juce::MemoryBlock& slot)
          {
              if (! p.setSlotState (1, slot))
                  return false;

              p.switchToSlotB();
              return true;
          } },
        { "paste", [] (TarnoAudioProcessor& p, const juce::MemoryBlock& slot)
          {
              TarnoAudioProcessor::SlotContents contents;
              contents.state = slot;
              return p.setSlotContents (0, contents);
          } },
        { "preset load", [] (TarnoAudioProcessor& p, const juce::MemoryBlock& slot)
          {
              const auto xml = juce::AudioProcessor::getXmlFromBinary (slot.getData(), (int) slot.getSize());
              const auto file = p.getPresetManager()->getUserFolder().getChildFile ("Far End.qel");
              return xml != nullptr && xml->writeTo (file) && p.loadPresetIntoActiveSlot (file, "User/Far End") == 0;
          } },
    };

    for (const auto& [name, putInPlace] : operations)
    {
        SCOPED_TRACE (name);
        TarnoAudioProcessor processor;
        const auto slot = farEndSlot (processor);
        setInBetweenValues (processor);

        HostCopy host;
        processor.addListener (&host);
        ASSERT_TRUE (putInPlace (processor, slot));
        processor.removeListener (&host);

        for (auto* p : processor.getParameters())
        {
            const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            const auto before = farEnd (*p) > 0.5f ? 0.9f : 0.1f;

            // Bypass belongs to no slot: only a restore sets it, from the state's own flag.
            auto expected = farEnd (*p);

            if (ranged != nullptr && ranged->paramID == ParamIds::bypass)
                expected = juce::String (name) == "host restore" ? 0.0f : before;

            EXPECT_EQ (p->getValue(), expected) << p->getName (32);

            // The host is told each value put in place, also one the parameter already held
            // where the host holds another (a choice left between its steps).
            if (! juce::exactlyEqual (expected, before))
                EXPECT_EQ (host.told.count (p->getParameterIndex()) == 1 ? host.told[p->getParameterIndex()] : -1.0f, expected)
                    << p->getName (32) << ": what the host was told";
        }
    }
}

//==============================================================================
/** A host that, when first told of a change, opens another project on the spot (a restore from
    inside its parameter callback), then, as JUCE's own hosting does in performEdit(), hands the
    plug-in back the value it was told where the plug-in's value has moved on meanwhile. */
struct ReenteringHost : juce::AudioProcessorListener
{
    ReenteringHost (TarnoAudioProcessor& p, juce::MemoryBlock state) : processor (p), project (std::move (state)) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (std::exchange (restored, true))
            return;

        processor.setStateInformation (project.getData(), (int) project.getSize());

        if (auto* parameter = processor.getParameters()[index]; ! juce::exactlyEqual (parameter->getValue(), value))
            parameter->setValueNotifyingHost (value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    TarnoAudioProcessor& processor;
    juce::MemoryBlock project;
    bool restored = false;
};

TEST (RestoredValues, ARestoreFromInsideTheHostsCallbackLeavesNoPresetShownCleanOverOtherValues)
{
    // The project the host opens, saved by another instance: A on one preset, B (active) on
    // another, both clean.
    const float projectAttack[] { 9.5f, 2.5f };
    juce::MemoryBlock project;
    {
        TarnoAudioProcessor source;
        ASSERT_TRUE (source.setSlotState (1, makeSlotBlob ({ { ParamIds::attack, projectAttack[1] } })));
        setPlain (source, ParamIds::attack, projectAttack[0]);
        source.setPresetKey (0, "Factory/Vox Push");
        source.captureBaseline (0);
        source.switchToSlotB();
        source.setPresetKey (1, "Factory/Large Kick");
        source.captureBaseline (1);
        project = saveState (source);
    }

    // Here B differs from A in Attack alone, so switching to B tells the host of Attack only;
    // the host opens the project while it is told.
    TarnoAudioProcessor processor;
    ASSERT_TRUE (processor.setSlotState (1, makeSlotBlob ({ { ParamIds::attack, 7.5 } })));
    ReenteringHost host (processor, project);
    processor.addListener (&host);
    processor.switchToSlotB();
    processor.removeListener (&host);
    ASSERT_TRUE (host.restored);

    // The value the host handed back afterwards is an edit like any other: a slot still shown
    // clean holds its preset's values.
    for (int slot = 0; slot < 2; ++slot)
    {
        SCOPED_TRACE (processor.getPresetKey (slot));

        if (! processor.isSlotDirty (slot))
            EXPECT_FLOAT_EQ (getSlotPlain (processor, slot, ParamIds::attack), projectAttack[slot]) << "slot " << slot << " shown clean";
    }
}

} // namespace
