/*
 * Tests of the processor's saved document. The document is a TarnoState root holding attributes
 * for the active slot, preset keys, dirty records and UI flags, base-64 STATE_A and STATE_B slot
 * trees, and optional BASELINE_A and BASELINE_B blobs. A root without scFilterVersion is an old
 * document: its sidechain values and baselines are migrated. The tests cover the round trip,
 * defaults for absent attributes, slots that are missing or unusable, a bare legacy parameter
 * tree, and texts that are not finite numbers. None of these may reach a parameter or come back
 * out in a later save.
 */
#include "processor/state/BaselineBlob.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
using namespace tarno;
using namespace tarno::test;

// Holds only scFilterVersion 1 and both slots in base-64. An empty block encodes as a size of 0
// with no data, which the processor reads as a missing slot and fills with a copy of the other
// slot.
juce::XmlElement makeTarnoState (const juce::MemoryBlock& slotA, const juce::MemoryBlock& slotB)
{
    juce::XmlElement root ("TarnoState");
    root.setAttribute ("scFilterVersion", "1");
    root.createNewChildElement ("STATE_A")->addTextElement (slotA.toBase64Encoding());
    root.createNewChildElement ("STATE_B")->addTextElement (slotB.toBase64Encoding());
    return root;
}

// Two saves with nothing changed between them must be byte-identical. A new processor restored
// from the save must reproduce the active slot, the UI flags, both preset keys, both dirty records
// and both baseline blobs.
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
    EXPECT_EQ (bytesOf (restored.getBaselineBlob (0)), bytesOf (source.getBaselineBlob (0)));
    EXPECT_EQ (bytesOf (restored.getBaselineBlob (1)), bytesOf (source.getBaselineBlob (1)));
    // B is live after the restore, with its Ratio 20 and Attack at the starting 5.0. Its Bypass
    // 1.0 was set while B was active.
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::ratio), 20.0f);
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::attack), 5.0f);
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::bypass), 1.0f);

    // A's own values come back on switching: Attack 2.5, the dirty Drive 0.4, and Ratio at its
    // starting 4.0. Bypass stays at 1.0, since it belongs to neither slot.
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
    // The empty STATE_B becomes a copy of A, so Depth 6 shows on both slots. Without isStateA, A
    // is the active slot.
    loadState (onA, makeTarnoState (slotA, {}));
    EXPECT_FLOAT_EQ (getPlain (onA, ParamIds::depth), 6.0f);
    onA.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (onA, ParamIds::depth), 6.0f);

    auto root = makeTarnoState (slotA, makeSlotBlob ({ { ParamIds::depth, -3.0 } }));
    // Setting isStateA to 0 makes B the slot put live, with its own Depth -3.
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
    // With only dirtyA given and no dirty mask or baseline, A counts as dirty with mask 1, and B,
    // copied from A, carries the same record. The absent UI attributes read as shortcuts on and
    // advanced panel closed.
    root.setAttribute ("dirtyA", "1");
    root.setAttribute ("globalBypassOn", "true");   // not an integer: reads as off
    loadState (processor, root);

    EXPECT_TRUE (processor.isSlotAActive());
    EXPECT_TRUE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getDirtyMask (0), 1);
    EXPECT_TRUE (processor.isSlotDirty (1)) << "the empty slot B is a copy of A, its record included";
    EXPECT_EQ (processor.getDirtyMask (1), 1);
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

    // Returning Attack to its default 5.0 clears only its own bit, so Drive keeps A dirty.
    setPlain (processor, ParamIds::attack, 5.0f);
    EXPECT_TRUE (processor.isSlotDirty (0));
}

TEST (StateFormat, OldStateMigratesItsBaselines)
{
    TarnoAudioProcessor defaults;
    std::array<float, numTrackedParameters> values {};
    values[13] = 1.0f;   // "HPF_SC" stored on the old on/off scale

    // Removing scFilterVersion makes this an old document, so the baseline is migrated as well as
    // the slot: 1.0 at index 13 reads back as 61/241.
    auto root = makeTarnoState (makeSlotBlob ({ { ParamIds::attack, 5.0 } }), {});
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
    // Starts from the default baseline and puts the old on/off sidechain entries at indices 13 and
    // 14. These match the legacy slot tree built below, so after migration both sides agree.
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
    // No parameter differs, yet the slot keeps its dirty flag, with only bit 0 set, the nonzero
    // mask a dirty slot carries.
    EXPECT_TRUE (processor.isSlotDirty (1));
    EXPECT_EQ (processor.getDirtyMask (1), 1);
}

TEST (StateFormat, RootTagIgnoresCaseAndUnknownRootsChangeNothing)
{
    TarnoAudioProcessor processor;
    auto root = makeTarnoState (makeSlotBlob ({ { ParamIds::mix, 0.25 } }), {});
    // A root tag differing from TarnoState only in case is still read as ours.
    root.setTagName ("tarnostate");
    loadState (processor, root);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::mix), 0.25f);

    TarnoAudioProcessor untouched;
    const auto before = saveState (untouched);
    const auto counter = untouched.getStateChangeCounter();
    juce::XmlElement other ("SomethingElse");
    other.setAttribute ("isStateA", "0");
    // An unknown root, bytes that are no document, and a null pointer with zero size must each
    // leave the saved document and the state change counter exactly as they were.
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

    // A bare PARAMETERS_V2 root is an older single-state document. It makes A active, clears both
    // preset keys and leaves both slots clean. Its sidechain values are migrated and its Bypass is
    // applied.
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

    // B was active before the load, yet it too takes the legacy Drive 0.3, so the tree fills both
    // slots.
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.3f);
}

TEST (StateFormat, HostileChildrenKeepPreviousValues)
{
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::depth, 5.0f);
    processor.captureBaseline (0);
    const auto baseline = processor.getBaselineBlob (0);
    saveState (processor);   // changes nothing: slot A's previous values are the live ones

    const juce::String hostileTexts[] = { "-5.AAAA", "4294967295.AAAA", "99999999999999999999.", "12.ab",
                                          "no dot at all", "+7.AAAAAAAAAAAA", "" };

    for (const auto& text : hostileTexts)
    {
        juce::XmlElement root ("TarnoState");
        root.setAttribute ("dirtyMaskA", "0");
        root.createNewChildElement ("STATE_A")->addTextElement (text);
        root.createNewChildElement ("BASELINE_A")->addTextElement (text);
        EXPECT_NO_THROW (loadState (processor, root)) << text;
        EXPECT_EQ (bytesOf (processor.getBaselineBlob (0)), bytesOf (baseline)) << text;
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 5.0f) << text;
    }

    // A slot holding another kind of tree never becomes live; it counts as missing, and the
    // empty slot B takes slot A's state.
    loadState (processor, makeTarnoState (makeSlotBlob ({ { ParamIds::depth, -9.0 } }, "OtherTree"), {}));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 5.0f);
    EXPECT_FLOAT_EQ (getSlotPlain (processor, 1, ParamIds::depth), 5.0f);
}

// For each way B's text can be unusable, and with either slot active, B must keep the key
// User/Before B, its Attack 3.5 and a clean record. A takes the restored key Factory/Vox Push and
// Attack 9.5. Only an empty block counts as a missing slot, so in that case B takes A's state and
// key.
TEST (StateFormat, ASlotWhoseContentsCannotBeUsedKeepsItsOwnStateAndPreset)
{
    // Before the restore: A on one preset, B on another, each clean with its own Attack.
    const auto prepare = [] (TarnoAudioProcessor& processor)
    {
        processor.setSlotState (1, makeSlotBlob ({ { ParamIds::attack, 3.5 } }));
        processor.setPresetKey (1, "User/Before B");
        setPlain (processor, ParamIds::attack, 1.5f);
        processor.setPresetKey (0, "User/Before A");
        processor.captureBaseline (0);
    };

    struct Case
    {
        const char* name;
        std::optional<juce::String> textOfB;   // none: no "STATE_B" at all
        bool bTakesA;                          // else B keeps what it held
    };

    const auto base64 = [] (const juce::MemoryBlock& block) { return block.toBase64Encoding(); };
    const char garbage[] = "\x01\x02 not a state at all \xff";

    const Case cases[] = {
        { "garbage bytes", base64 (juce::MemoryBlock (garbage, sizeof (garbage))), false },
        { "another document", base64 (toBinary (juce::XmlElement ("Foo"))), false },
        { "a tree of another type", base64 (makeSlotBlob ({ { ParamIds::attack, 0.5 } }, "PARAMETERS")), false },
        { "text that is not base-64", juce::String ("no dot at all"), false },
        { "a tree of ours listing no parameter", base64 (makeSlotBlob ({})), false },
        { "a tree of ours whose every value counts as missing", base64 (makeSlotBlobWithText (ParamIds::attack, "abc", {})), false },
        { "no child", std::nullopt, false },
        { "an empty block", juce::String ("0."), true },
    };

    for (const auto& c : cases)
    {
        for (const auto active : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (c.name) + (active == 0 ? ", A active" : ", B active"));

            juce::XmlElement root ("TarnoState");
            root.setAttribute ("scFilterVersion", "1");
            root.setAttribute ("isStateA", active == 0 ? "1" : "0");
            root.setAttribute ("presetKeyA", "Factory/Vox Push");
            root.setAttribute ("presetKeyB", "Factory/Large Kick");
            // dirtyMaskB 3 sets bits 0 and 1 for the document's B. Because B either keeps its
            // earlier state or copies A, the test expects B clean in every case.
            root.setAttribute ("dirtyMaskB", "3");
            root.createNewChildElement ("STATE_A")->addTextElement (makeSlotBlob ({ { ParamIds::attack, 9.5 } }).toBase64Encoding());

            if (c.textOfB.has_value())
                root.createNewChildElement ("STATE_B")->addTextElement (*c.textOfB);

            TarnoAudioProcessor processor;
            prepare (processor);
            loadState (processor, root);

            const juce::String expectedKeyB (c.bTakesA ? "Factory/Vox Push" : "User/Before B");
            const auto expectedAttackB = c.bTakesA ? 9.5f : 3.5f;

            // Both slots, then each live in turn: a key always shown with its own values.
            for (const auto step : { 0, 1, 2 })
            {
                // Step 0 checks straight after the load, step 1 with A live, and step 2 with B
                // live.
                if (step == 1)
                    processor.switchToSlotA();
                else if (step == 2)
                    processor.switchToSlotB();

                EXPECT_EQ (processor.getPresetKey (0), "Factory/Vox Push") << step;
                EXPECT_FLOAT_EQ (getSlotPlain (processor, 0, ParamIds::attack), 9.5f) << step;
                EXPECT_EQ (processor.getPresetKey (1), expectedKeyB) << step;
                EXPECT_FLOAT_EQ (getSlotPlain (processor, 1, ParamIds::attack), expectedAttackB) << step;
                EXPECT_EQ (processor.isSlotDirty (1), false) << step << ": the state's record of B stays with its values";
            }
        }
    }
}

// For each text in nonFiniteTexts, a refused entry counts as not listed while the rest of its slot
// applies. Baselines holding NaN or negative infinity count as no baseline. The text then appears
// neither in the saved document nor as non-finite audio.
TEST (StateFormat, ValuesThatAreNotFiniteNumbersNeverReachAParameter)
{
    for (const auto* text : nonFiniteTexts)
    {
        SCOPED_TRACE (text);
        TarnoAudioProcessor processor;
        setPlain (processor, ParamIds::inGain, 3.0f);
        setPlain (processor, ParamIds::drive, 0.2f);

        // Slot A (active) refuses its Input gain, slot B its Drive; both baselines hold a value
        // that is not a number.
        auto root = makeTarnoState (makeSlotBlobWithText (ParamIds::inGain, text, { { ParamIds::attack, 7.5 } }),
                                    makeSlotBlobWithText (ParamIds::drive, text, { { ParamIds::depth, 3.0 } }));
        // Only index 2, Attack as in the other tests, is made non-finite. The zeros elsewhere are
        // finite, so that single entry alone must make the baseline count as none.
        std::array<float, numTrackedParameters> values {};
        values[2] = std::numeric_limits<float>::quiet_NaN();
        root.createNewChildElement ("BASELINE_A")->addTextElement (BaselineBlob::write (values).toBase64Encoding());
        values[2] = -std::numeric_limits<float>::infinity();
        root.createNewChildElement ("BASELINE_B")->addTextElement (BaselineBlob::write (values).toBase64Encoding());
        loadState (processor, root);

        EXPECT_TRUE (allParametersFinite (processor));
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::inGain), 3.0f) << "a refused value counts as not listed";
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 7.5f) << "the rest of the slot is applied";
        EXPECT_FALSE (processor.hasBaseline (0)) << "a baseline with a value that is not a number is none";
        EXPECT_FALSE (processor.hasBaseline (1));

        processor.switchToSlotB();
        EXPECT_TRUE (allParametersFinite (processor));
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.2f);
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 3.0f);

        // Nothing of it comes back out in the state the host saves.
        const auto saved = saveState (processor);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (slotValuesAreFinite (*xml));

        EXPECT_TRUE (playsFiniteAudio (processor));
    }
}

TEST (StateFormat, TextsThatAreNotNumbersCountAsAbsent)
{
    // outGainTexts pairs each text with the decibels it should read as, or with none. In the none
    // case the previous 7.0 stays.
    for (const auto& [text, decibels] : outGainTexts)
    {
        SCOPED_TRACE ("\"" + juce::String (text) + "\"");
        TarnoAudioProcessor processor;
        setPlain (processor, ParamIds::outGain, 7.0f);

        // Both slots hold the text; A is active.
        loadState (processor, makeTarnoState (makeSlotBlobWithText (ParamIds::outGain, text, { { ParamIds::attack, 7.5 } }),
                                              makeSlotBlobWithText (ParamIds::outGain, text, { { ParamIds::depth, 3.0 } })));
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::outGain), decibels.value_or (7.0f)) << "a refused value counts as not listed";
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 7.5f) << "the rest of the slot is applied";

        // Saved again, slot B holds the number that was read, or no entry: never the text.
        const auto saved = saveState (processor);
        const auto root = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (root, nullptr);
        // STATE_B is decoded from the saved root so its Output gain entry can be checked directly.
        // The entry must be present exactly when the text read as a number, and then lie within
        // 1e-4 of it.
        juce::MemoryBlock slotB;
        ASSERT_TRUE (slotB.fromBase64Encoding (root->getChildElementAllSubText ("STATE_B", {})));
        const auto tree = juce::AudioProcessor::getXmlFromBinary (slotB.getData(), (int) slotB.getSize());
        ASSERT_NE (tree, nullptr);
        const auto* entry = tree->getChildByAttribute ("id", ParamIds::outGain);
        EXPECT_EQ (entry != nullptr, decibels.has_value());

        if (entry != nullptr && decibels.has_value())
        {
            EXPECT_NEAR (entry->getDoubleAttribute ("value"), *decibels, 1e-4) << entry->getStringAttribute ("value");
        }

        processor.switchToSlotB();
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::outGain), decibels.value_or (7.0f));
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 3.0f);
    }
}

TEST (StateFormat, OldStatesWithValuesThatAreNotFiniteNumbers)
{
    for (const auto* text : nonFiniteTexts)
    {
        SCOPED_TRACE (text);

        // A bare parameter tree of an older version.
        TarnoAudioProcessor legacy;
        // In a bare legacy tree, a Mix that is not finite leaves the previous Mix 0.5, while Drive
        // 0.3 beside it is still taken.
        setPlain (legacy, ParamIds::mix, 0.5f);
        juce::XmlElement tree ("PARAMETERS_V2");
        for (const auto& [id, value] : { std::pair { ParamIds::mix, juce::String (text) }, std::pair { ParamIds::drive, juce::String ("0.3") } })
        {
            auto* p = tree.createNewChildElement ("PARAM");
            p->setAttribute ("id", id);
            p->setAttribute ("value", value);
        }
        loadState (legacy, tree);
        EXPECT_TRUE (allParametersFinite (legacy));
        EXPECT_FLOAT_EQ (getPlain (legacy, ParamIds::mix), 0.5f);
        EXPECT_FLOAT_EQ (getPlain (legacy, ParamIds::drive), 0.3f);

        // A state from before the sidechain index scale, whose migration would turn the
        // sidechain entry of its baseline into a number.
        TarnoAudioProcessor old;
        // A legacy slot in a root without scFilterVersion. Index 13 of its baseline holds whatever
        // getFloatValue makes of the text. The test expects the baseline dropped, while the slot's
        // Depth 2 still applies.
        auto root = makeTarnoState (makeSlotBlob ({ { ParamIds::depth, 2.0 } }, "PARAMETERS_V2", false), {});
        root.removeAttribute ("scFilterVersion");
        std::array<float, numTrackedParameters> values {};
        values[13] = juce::String (text).getFloatValue();   // HPF_SC
        root.createNewChildElement ("BASELINE_A")->addTextElement (BaselineBlob::write (values).toBase64Encoding());
        loadState (old, root);
        EXPECT_FALSE (old.hasBaseline (0));
        EXPECT_FLOAT_EQ (getPlain (old, ParamIds::depth), 2.0f);
    }
}

TEST (StateFormat, SlotTreesKeepOnlyOurParameters)
{
    // A slot tree carrying many elements that are no parameter of ours, an element of another
    // kind, and attributes of its own.
    auto junk = makeParamTree ({ { ParamIds::attack, 6.0 } });
    junk.setAttribute ("leftOver", "x");
    junk.createNewChildElement ("Other")->setAttribute ("id", ParamIds::depth);

    for (int i = 0; i < 20000; ++i)
    {
        auto* param = junk.createNewChildElement ("PARAM");
        param->setAttribute ("id", "Junk" + juce::String (i));
        param->setAttribute ("value", i);
    }

    TarnoAudioProcessor processor;
    auto root = makeTarnoState (makeSlotBlob ({ { ParamIds::drive, 0.1 } }), toBinary (junk));
    loadState (processor, root);

    const auto saved = saveState (processor);
    EXPECT_LT (saved.getSize(), 16384u) << "the junk does not ride along into the host's project";

    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 6.0f);
    // With B live, the parameter tree holds exactly one child per parameter and none of the
    // foreign root attributes.
    EXPECT_EQ (processor.apvts.state.getNumChildren(), processor.getParameters().size());
    EXPECT_FALSE (processor.apvts.state.hasProperty ("leftOver"));
}

} // namespace
