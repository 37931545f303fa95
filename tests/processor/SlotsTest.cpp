/*
 * Tests of the processor's two slots, A at index 0 and B at index 1: switching between them,
 * writing and reading a slot's stored state, copying a slot with its preset key, baseline and
 * dirty record, resetting to defaults, and refusing blobs that are not the processor's own. The
 * live parameters show the active slot. The inactive slot is a stored state that takes effect only
 * when it is switched to. In these tests Bypass sits outside both slots: it keeps its value across
 * each switch, slot write and reset. The blobs come from the shared fixture makeSlotBlob, whose
 * optional arguments set the tree's tag and whether it counts as legacy.
 */
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

// Switching to the slot that is already active must leave the state change counter unchanged,
// while a real switch raises it. Attack moves from A's 2.0 to B's 5.0, which is the value the
// processor started with, because B was never edited.
TEST (Slots, SwitchingKeepsEachSlotAndNeverTouchesBypass)
{
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::attack, 2.0f);

    const auto counter = processor.getStateChangeCounter();
    processor.switchToSlotA();   // already active
    EXPECT_EQ (processor.getStateChangeCounter(), counter);

    // B holds the state the processor started with.
    processor.switchToSlotB();
    EXPECT_FALSE (processor.isSlotAActive());
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 5.0f);
    EXPECT_GT (processor.getStateChangeCounter(), counter);

    const auto counterOnB = processor.getStateChangeCounter();
    processor.switchToSlotB();
    EXPECT_EQ (processor.getStateChangeCounter(), counterOnB);

    // Edits made while B is active stay with B: Attack 7.0 returns on the next switch to B. The
    // Bypass 1.0 set here is still live after switching to A.
    setPlain (processor, ParamIds::attack, 7.0f);
    setPlain (processor, ParamIds::bypass, 1.0f);

    processor.switchToSlotA();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 2.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::bypass), 1.0f);

    // Bypass cleared on A stays cleared on B, so Bypass follows its last edit rather than either
    // slot.
    setPlain (processor, ParamIds::bypass, 0.0f);
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 7.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::bypass), 0.0f);
}

// Switching to B and back rebuilds A from the snapshot taken as it was left. The sidechain values
// must come back exactly as set, not remapped the way a legacy blob's are.
TEST (Slots, SnapshotOfAFreshProcessorIsNotMigrated)
{
    // 10 Hz high-pass and 1.0 kHz low-pass are index 1 and 0, which an old file would remap.
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::hpfSc, 1.0f);
    setPlain (processor, ParamIds::lpfSc, 0.0f);

    processor.switchToSlotB();
    processor.switchToSlotA();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::hpfSc), 1.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::lpfSc), 0.0f);
}

TEST (Slots, SetSlotStateOnActiveAndInactiveSlot)
{
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::bypass, 1.0f);
    const auto blob = makeSlotBlob ({ { ParamIds::drive, 0.5 }, { ParamIds::bypass, 0.0 } });

    // B is inactive, so writing it leaves the live Drive at its starting 0. Writing the active A
    // applies the blob's Drive 0.5 at once but not its Bypass 0.0, so Bypass stays at 1.
    EXPECT_TRUE (processor.setSlotState (1, blob));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.0f);

    EXPECT_TRUE (processor.setSlotState (0, blob));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.5f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::bypass), 1.0f);

    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.5f);

    // getSlotState succeeds for the inactive slot as well as for the active one.
    juce::MemoryBlock out;
    EXPECT_TRUE (processor.getSlotState (0, out));
    EXPECT_TRUE (processor.getSlotState (1, out));
}

TEST (Slots, ForeignBlobsAreRefused)
{
    TarnoAudioProcessor processor;
    // Each entry must be refused: a tree whose tag differs from ours only in case, a tree of
    // another tag, bytes that are no document, and an empty block.
    const juce::MemoryBlock refused[] = {
        makeSlotBlob ({ { ParamIds::drive, 0.5 } }, "parameters_v2"),
        makeSlotBlob ({ { ParamIds::drive, 0.5 } }, "SomethingElse"),
        juce::MemoryBlock ("not a state", 11),
        juce::MemoryBlock(),
    };

    for (const auto& blob : refused)
    {
        EXPECT_FALSE (processor.isCompatibleStateBlob (blob));
        EXPECT_FALSE (processor.setSlotState (0, blob));
        EXPECT_FALSE (processor.setSlotState (1, blob));
    }

    // None of the refused writes reached the live Drive, which is still at its starting 0.
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.0f);
}

TEST (Slots, LegacyTreeIsMigratedWhenApplied)
{
    TarnoAudioProcessor processor;
    // A blob made with makeSlotBlob's last argument false counts as legacy and is migrated when
    // applied: 1.0 and 0.0 read back as 61 and 191. The same values in a current blob are applied
    // as they are.
    const auto legacy = makeSlotBlob ({ { ParamIds::hpfSc, 1.0 }, { ParamIds::lpfSc, 0.0 } }, "PARAMETERS_V2", false);
    ASSERT_TRUE (processor.setSlotState (0, legacy));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::hpfSc), 61.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::lpfSc), 191.0f);

    const auto current = makeSlotBlob ({ { ParamIds::hpfSc, 1.0 }, { ParamIds::lpfSc, 0.0 } });
    ASSERT_TRUE (processor.setSlotState (0, current));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::hpfSc), 1.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::lpfSc), 0.0f);
}

TEST (Slots, CopySlotCarriesKeyBaselineAndDirtyState)
{
    TarnoAudioProcessor processor;
    // Copying a slot onto itself succeeds.
    EXPECT_TRUE (processor.copySlot (1, 1));

    // Slot A: a preset's baseline, then Attack and Drive moved away from it.
    processor.setPresetKey (0, "Factory/Default");
    processor.captureBaseline (0);
    setPlain (processor, ParamIds::attack, 1.0f);
    setPlain (processor, ParamIds::drive, 0.7f);
    ASSERT_TRUE (processor.isSlotDirty (0));

    // Copying the dirty A onto B takes A's baseline, preset key and dirty record along with its
    // values.
    ASSERT_TRUE (processor.copySlot (0, 1));
    std::vector<float> a, b;
    processor.getBaselineValues (0, a);
    processor.getBaselineValues (1, b);
    EXPECT_EQ (a, b);
    EXPECT_TRUE (processor.isSlotDirty (1));
    EXPECT_EQ (processor.getPresetKey (1), "Factory/Default");

    // The copy knows which parameters differ: returning Attack leaves Drive dirty.
    processor.switchToSlotB();
    // Back at 5.0, Attack matches the baseline again, but Drive still differs, so B stays dirty.
    // Returning Drive to 0.0 as well leaves B clean. The copy therefore tracks which parameters
    // differ, not just one dirty flag.
    setPlain (processor, ParamIds::attack, 5.0f);
    EXPECT_TRUE (processor.isSlotDirty (1));
    setPlain (processor, ParamIds::drive, 0.0f);
    EXPECT_FALSE (processor.isSlotDirty (1));

    // A slot without a baseline arrives clean and without one.
    processor.setBaselineBlob (1, {});
    ASSERT_TRUE (processor.copySlot (1, 0));
    EXPECT_FALSE (processor.hasBaseline (0));
    EXPECT_FALSE (processor.isSlotDirty (0));
}

// Whatever the baseline holds, the dirty flag given to setSlotPresetInfo decides. Clean gives mask
// 0 even though Attack's baseline differs. Dirty marks bit 2 for the differing Attack. Dirty with
// a matching baseline still gets bit 0, so a slot flagged dirty keeps a nonzero mask.
TEST (Slots, PresetInfoKeepsTheCleanOrDirtyFlagItIsGiven)
{
    TarnoAudioProcessor processor;
    std::vector<float> baseline;
    processor.getBaselineValues (0, baseline);
    auto moved = baseline;
    moved[2] = 0.9f;   // Attack far from the live value

    // A clean slot arrives clean even when its baseline differs from its values...
    processor.setSlotPresetInfo (1, "Factory/Default", false, true, moved);
    EXPECT_FALSE (processor.isSlotDirty (1));
    EXPECT_EQ (processor.getDirtyMask (1), 0);

    // ...a dirty one marks what differs, and at least one bit when nothing does.
    processor.setSlotPresetInfo (1, "Factory/Default", true, true, moved);
    EXPECT_EQ (processor.getDirtyMask (1), 1 << 2);
    processor.setSlotPresetInfo (1, "Factory/Default", true, true, baseline);
    EXPECT_EQ (processor.getDirtyMask (1), 1);
}

// Attack, Depth and Bypass are set on A, then Mix is set on B, so each slot has moved away from
// the defaults before it is reset.
TEST (Slots, ResetToDefaults)
{
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::attack, 1.0f);
    setPlain (processor, ParamIds::depth, 6.0f);
    setPlain (processor, ParamIds::bypass, 1.0f);
    processor.switchToSlotB();
    setPlain (processor, ParamIds::mix, 0.3f);

    // Inactive slot A: stored, no baseline, live untouched.
    ASSERT_TRUE (processor.resetSlotToDefaults (0));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::mix), 0.3f);
    EXPECT_FALSE (processor.hasBaseline (0));
    EXPECT_EQ (processor.getPresetKey (0), "Factory/Default");

    // Active slot B: defaults live, recorded as the baseline, clean; Bypass stays.
    ASSERT_TRUE (processor.resetSlotToDefaults (1));
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::mix), 1.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 5.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 0.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::bypass), 1.0f);
    EXPECT_TRUE (processor.hasBaseline (1));
    EXPECT_FALSE (processor.isSlotDirty (1));
    EXPECT_EQ (processor.getPresetKey (1), "Factory/Default");

    // Switching to A shows A's stored defaults, so its earlier Attack 1.0 and Depth 6.0 are gone.
    processor.switchToSlotA();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 5.0f);
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::depth), 0.0f);
}

// Slot indices outside 0 and 1 are clamped, so -3 writes slot A and 9 writes slot B.
TEST (Slots, SlotArgumentsAreClamped)
{
    TarnoAudioProcessor processor;
    processor.setPresetKey (-3, "User/Low");
    processor.setPresetKey (9, "User/High");
    EXPECT_EQ (processor.getPresetKey (0), "User/Low");
    EXPECT_EQ (processor.getPresetKey (1), "User/High");
}

TEST (Slots, PastedStatesAreReducedToOurFiniteValues)
{
    // For each text in nonFiniteTexts, a pasted Attack holding that text is dropped, and A keeps
    // its 2.0. Drive 0.6 is still taken, and the unknown Junk id is ignored. Because the blob as a
    // whole is accepted, setSlotState returns true.
    for (const auto* text : nonFiniteTexts)
    {
        SCOPED_TRACE (text);
        TarnoAudioProcessor processor;
        setPlain (processor, ParamIds::attack, 2.0f);

        auto blob = makeSlotBlobWithText (ParamIds::attack, text, { { ParamIds::drive, 0.6 }, { "Junk", 5.0 } });
        ASSERT_TRUE (processor.setSlotState (0, blob)) << "the rest of the pasted state is taken";
        EXPECT_TRUE (allParametersFinite (processor));
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::attack), 2.0f);
        EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.6f);

        ASSERT_TRUE (processor.setSlotState (1, blob));
        juce::MemoryBlock stored;
        // The stored copy of the inactive B keeps only entries for known parameters with usable
        // values, so neither Junk nor the refused Attack appears in it.
        ASSERT_TRUE (processor.getSlotState (1, stored));
        const auto tree = juce::AudioProcessor::getXmlFromBinary (stored.getData(), (int) stored.getSize());
        ASSERT_NE (tree, nullptr);
        EXPECT_EQ (tree->getChildByAttribute ("id", "Junk"), nullptr);
        EXPECT_EQ (tree->getChildByAttribute ("id", ParamIds::attack), nullptr);
        EXPECT_NE (tree->getChildByAttribute ("id", ParamIds::drive), nullptr);

        // The pasted baseline values come from the clipboard: one that is not a number means
        // the slot arrives without a baseline.
        std::vector<float> baseline (numTrackedParameters, 0.5f);
        // The baseline is 0.5 throughout except at index 3, and that one entry is enough for the
        // slot to end up without a baseline.
        baseline[3] = juce::String (text).getFloatValue();
        processor.setSlotPresetInfo (1, "Factory/Default", true, true, baseline);
        EXPECT_FALSE (processor.hasBaseline (1));
    }
}

} // namespace
