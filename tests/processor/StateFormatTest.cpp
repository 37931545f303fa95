#include "processor/state/BaselineBlob.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

juce::XmlElement makeTarnoState (const juce::MemoryBlock& slotA, const juce::MemoryBlock& slotB)
{
    juce::XmlElement root ("TarnoState");
    root.setAttribute ("scFilterVersion", "1");
    root.createNewChildElement ("STATE_A")->addTextElement (slotA.toBase64Encoding());
    root.createNewChildElement ("STATE_B")->addTextElement (slotB.toBase64Encoding());
    return root;
}

TEST (StateFormat, RoundTripIntoANewProcessor)
{
    TarnoAudioProcessor source;
    source.setUiAdvPanelOpen (true);
    source.setUiShortcutsEnabled (false);
    setPlain (source, ParamIds::attack, 2.5f);
    source.setPresetKey (0, "User/Alpha");
    source.captureBaseline (0);
    setPlain (source, ParamIds::drive, 0.4f);           // A dirty in Drive

    source.switchToSlotB();
    setPlain (source, ParamIds::ratio, 20.0f);          // B dirty in Ratio
    source.setPresetKey (1, "Factory/Beta");
    setPlain (source, ParamIds::bypass, 1.0f);

    const auto saved = saveState (source);
    EXPECT_EQ (saveState (source), saved);               // stable when nothing changed

    TarnoAudioProcessor restored;
    loadState (restored, saved);

    EXPECT_FALSE (restored.isSlotAActive());
    EXPECT_TRUE (restored.getUiAdvPanelOpen());
    EXPECT_FALSE (restored.getUiShortcutsEnabled());
    EXPECT_EQ (restored.getPresetKey (0), "User/Alpha");
    EXPECT_EQ (restored.getPresetKey (1), "Factory/Beta");
    EXPECT_EQ (restored.getDirtyMask (0), source.getDirtyMask (0));
    EXPECT_EQ (restored.getDirtyMask (1), source.getDirtyMask (1));
    EXPECT_EQ (restored.isSlotDirty (0), source.isSlotDirty (0));
    EXPECT_EQ (restored.getBaselineBlob (0), source.getBaselineBlob (0));
    EXPECT_EQ (restored.getBaselineBlob (1), source.getBaselineBlob (1));
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::ratio), 20.0f);
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::attack), 5.0f);
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::bypass), 1.0f);

    restored.switchToSlotA();
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::attack), 2.5f);
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::drive), 0.4f);
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::ratio), 4.0f);
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::bypass), 1.0f);
}

TEST (StateFormat, MissingSlotIsCopiedAndActiveSlotIsChosen)
{
    const auto slotA = makeSlotBlob ({ { ParamIds::depth, 6.0 } });

    TarnoAudioProcessor onA;
    loadState (onA, makeTarnoState (slotA, {}));
    EXPECT_FLOAT_EQ (getPlain (onA, ParamIds::depth), 6.0f);
    onA.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (onA, ParamIds::depth), 6.0f);

    auto root = makeTarnoState (slotA, makeSlotBlob ({ { ParamIds::depth, -3.0 } }));
    root.setAttribute ("isStateA", "0");
    TarnoAudioProcessor onB;
    loadState (onB, root);
    EXPECT_FALSE (onB.isSlotAActive());
    EXPECT_FLOAT_EQ (getPlain (onB, ParamIds::depth), -3.0f);
}

TEST (StateFormat, AttributeDefaults)
{
    TarnoAudioProcessor processor;
    auto root = makeTarnoState (makeSlotBlob ({ { ParamIds::drive, 0.5 } }), {});
    root.setAttribute ("dirtyA", "1");
    root.setAttribute ("globalBypassOn", "true");   // not an integer: reads as off
    loadState (processor, root);

    EXPECT_TRUE (processor.isSlotAActive());
    EXPECT_TRUE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getDirtyMask (0), 1);
    EXPECT_FALSE (processor.isSlotDirty (1));
    EXPECT_TRUE (processor.getUiShortcutsEnabled());
    EXPECT_FALSE (processor.getUiAdvPanelOpen());
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::bypass), 0.0f);
}

TEST (StateFormat, DirtySlotWithoutMaskFindsItsDifferences)
{
    TarnoAudioProcessor source;   // baseline: the defaults
    auto root = makeTarnoState (makeSlotBlob ({ { ParamIds::attack, 1.0 }, { ParamIds::drive, 0.5 } }), {});
    root.setAttribute ("dirtyA", "1");
    root.createNewChildElement ("BASELINE_A")->addTextElement (source.getBaselineBlob (0).toBase64Encoding());

    TarnoAudioProcessor processor;
    loadState (processor, root);
    EXPECT_EQ (processor.getDirtyMask (0), (1 << 2) | (1 << 5));

    setPlain (processor, ParamIds::attack, 5.0f);
    EXPECT_TRUE (processor.isSlotDirty (0));
}

TEST (StateFormat, OldStateMigratesItsBaselines)
{
    TarnoAudioProcessor defaults;
    std::array<float, numTrackedParameters> values {};
    values[13] = 1.0f;   // "HPF_SC" stored on the old on/off scale

    auto root = makeTarnoState (makeSlotBlob ({}), {});
    root.removeAttribute ("scFilterVersion");
    root.createNewChildElement ("BASELINE_A")->addTextElement (BaselineBlob::write (values).toBase64Encoding());

    TarnoAudioProcessor processor;
    loadState (processor, root);
    std::vector<float> baseline;
    processor.getBaselineValues (0, baseline);
    EXPECT_FLOAT_EQ (baseline[13], 61.0f / 241.0f);
}

TEST (StateFormat, OldDirtySlotIsComparedWithItsBaselineAfterMigration)
{
    // An old state: slot B dirty without a mask, its snapshot and baseline both on the old
    // sidechain scale (HPF on, LPF off). Only the migration differs, so no parameter counts.
    std::vector<float> values;
    TarnoAudioProcessor().getBaselineValues (0, values);
    values[13] = 1.0f;
    values[14] = 0.0f;
    std::array<float, numTrackedParameters> baseline {};
    std::copy (values.begin(), values.end(), baseline.begin());

    auto root = makeTarnoState (makeSlotBlob ({}), makeSlotBlob ({ { ParamIds::hpfSc, 1.0 }, { ParamIds::lpfSc, 0.0 } }, "PARAMETERS_V2", false));
    root.removeAttribute ("scFilterVersion");
    root.setAttribute ("dirtyB", "1");
    root.createNewChildElement ("BASELINE_B")->addTextElement (BaselineBlob::write (baseline).toBase64Encoding());

    TarnoAudioProcessor processor;
    loadState (processor, root);
    EXPECT_TRUE (processor.isSlotDirty (1));
    EXPECT_EQ (processor.getDirtyMask (1), 1);
}

TEST (StateFormat, RootTagIgnoresCaseAndUnknownRootsChangeNothing)
{
    TarnoAudioProcessor processor;
    auto root = makeTarnoState (makeSlotBlob ({ { ParamIds::mix, 0.25 } }), {});
    root.setTagName ("tarnostate");
    loadState (processor, root);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::mix), 0.25f);

    TarnoAudioProcessor untouched;
    const auto before = saveState (untouched);
    const auto counter = untouched.getStateChangeCounter();
    juce::XmlElement other ("SomethingElse");
    other.setAttribute ("isStateA", "0");
    loadState (untouched, other);
    loadState (untouched, juce::MemoryBlock ("garbage", 7));
    untouched.setStateInformation (nullptr, 0);
    EXPECT_EQ (saveState (untouched), before);
    EXPECT_EQ (untouched.getStateChangeCounter(), counter);
}

TEST (StateFormat, LegacyParameterTree)
{
    TarnoAudioProcessor processor;
    processor.setPresetKey (0, "User/Old");
    processor.switchToSlotB();

    juce::XmlElement legacy ("PARAMETERS_V2");
    for (const auto& [id, value] : { std::pair { "HPF_SC", 1.0 }, std::pair { "LPF_SC", 0.0 },
                                     std::pair { "Drive", 0.3 }, std::pair { "Bypass", 1.0 } })
    {
        auto* p = legacy.createNewChildElement ("PARAM");
        p->setAttribute ("id", id);
        p->setAttribute ("value", value);
    }
    loadState (processor, legacy);

    EXPECT_TRUE (processor.isSlotAActive());
    EXPECT_TRUE (processor.getPresetKey (0).isEmpty());
    EXPECT_TRUE (processor.getPresetKey (1).isEmpty());
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_FALSE (processor.isSlotDirty (1));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::hpfSc), 61.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::lpfSc), 191.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::bypass), 1.0f);

    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.3f);
}

TEST (StateFormat, HostileChildrenKeepPreviousValues)
{
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::depth, 5.0f);
    processor.captureBaseline (0);
    const auto baseline = processor.getBaselineBlob (0);
    saveState (processor);   // stores the live parameters in slot A

    const juce::String hostileTexts[] = { "-5.AAAA", "4294967295.AAAA", "99999999999999999999.", "12.ab",
                                          "no dot at all", "+7.AAAAAAAAAAAA", "" };

    for (const auto& text : hostileTexts)
    {
        juce::XmlElement root ("TarnoState");
        root.setAttribute ("dirtyMaskA", "0");
        root.createNewChildElement ("STATE_A")->addTextElement (text);
        root.createNewChildElement ("BASELINE_A")->addTextElement (text);
        EXPECT_NO_THROW (loadState (processor, root)) << text;
        EXPECT_EQ (processor.getBaselineBlob (0), baseline) << text;
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 5.0f) << text;
    }

    // A slot holding another kind of tree never becomes live.
    loadState (processor, makeTarnoState (makeSlotBlob ({ { ParamIds::depth, -9.0 } }, "OtherTree"), {}));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 5.0f);
    juce::MemoryBlock slot;
    EXPECT_FALSE (processor.getSlotState (1, slot));
}

} // namespace
