// The state clipboard between two plug-in instances in one process: what a copy takes from a
// slot and what a paste gives another instance's slot.

#include "tests/gui/editor/compare/CompareTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
namespace
{
    /** The fixture's processor and editor are the source; a second instance is the target. */
    class ClipboardTest : public CompareTest
    {
    protected:
        // Loads the target's default preset, so the target starts from it, with key and baselines,
        // before any paste.
        ClipboardTest() { target->loadDefaultPresetOnce(); }

        // Deletes the target editor explicitly, before the target processor and the base fixture
        // are torn down.
        ~ClipboardTest() override { targetEditorHolder.reset(); }

        TarnoAudioProcessorEditor& openTargetEditor()
        {
            // Replaces any earlier target editor. The cast expects createEditor to return the
            // plug-in's own editor type.
            targetEditorHolder.reset (target->createEditor());
            return *dynamic_cast<TarnoAudioProcessorEditor*> (targetEditorHolder.get());
        }

        /** Makes the source's slot A a loaded preset that the user has then changed. */
        void prepareSource (const juce::String& key, bool changed)
        {
            // The key is set first and the baseline captured after it, so the baseline holds the
            // untouched values. sourceBaseline keeps a copy, which the target's baseline must
            // equal after a paste.
            processor->setPresetKey (0, key);
            processor->captureBaseline (0);
            sourceBaseline.clear();
            processor->getBaselineValues (0, sourceBaseline);

            // Changing two parameters after the baseline makes slot A dirty.
            if (changed)
            {
                set (ParamIds::attack, 6.5f);
                set (ParamIds::inGain, 14.0f);
            }
        }

        float targetPlain (const char* id) const { return getPlain (*target, id); }

        std::vector<float> targetBaseline (int slot) const
        {
            std::vector<float> values;
            target->getBaselineValues (slot, values);
            return values;
        }

        // A second processor in the same process, sharing the fixture's clipboard.
        std::unique_ptr<TarnoAudioProcessor> target = std::make_unique<TarnoAudioProcessor>();
        std::unique_ptr<juce::AudioProcessorEditor> targetEditorHolder;
        std::vector<float> sourceBaseline;
    };
} // namespace

TEST_F (ClipboardTest, PasteIntoTheInactiveSlotOfAnotherInstance)
{
    auto& source = openEditor();
    prepareSource ("Factory/Large Kick", true);
    ASSERT_TRUE (processor->isSlotDirty (0));

    click (rightClickSlot (source, 0)->copyButton);
    // Waits until the copy item has closed the source's menu, so no call-out box is left over when
    // the target editor opens.
    ASSERT_TRUE (pumpUntil ([&] { return openStateMenu (source) == nullptr; }));

    auto& e = openTargetEditor();
    // Bypass is turned on in the target to show that the paste leaves it alone.
    setPlain (*target, ParamIds::bypass, 1.0f);
    const auto attackBefore = targetPlain (ParamIds::attack);

    auto* menu = rightClickSlot (e, 1);
    ASSERT_TRUE (menu->pasteButton.isEnabled()) << "the copy of the other instance";
    click (menu->pasteButton);
    expectSlotPulse (e, 1);

    EXPECT_EQ (target->getPresetKey (1), "Factory/Large Kick");
    EXPECT_TRUE (target->isSlotDirty (1));
    EXPECT_TRUE (target->hasBaseline (1));
    // The baseline travels with the state. The target therefore measures dirtiness against the
    // source preset's values, not against its own.
    EXPECT_EQ (targetBaseline (1), sourceBaseline);
    EXPECT_EQ (e.slotKeyCache[1], "Factory/Large Kick");
    EXPECT_EQ (e.snapshotCache[1].size(), (size_t) numTrackedParameters);

    // B is inactive, so the paste only stores the state and leaves the live parameters as they
    // were.
    EXPECT_FLOAT_EQ (targetPlain (ParamIds::attack), attackBefore) << "the active slot A is untouched";
    EXPECT_FLOAT_EQ (targetPlain (ParamIds::bypass), 1.0f);

    // Activating B loads the pasted values into the live parameters.
    e.buttonClicked (&e.slotBButton);
    EXPECT_FLOAT_EQ (targetPlain (ParamIds::attack), 6.5f) << "B shows the state once active";
    EXPECT_FLOAT_EQ (targetPlain (ParamIds::inGain), 14.0f);
    EXPECT_FLOAT_EQ (targetPlain (ParamIds::bypass), 1.0f) << "Bypass belongs to no slot";
    EXPECT_FLOAT_EQ (getPlain (*processor, ParamIds::bypass), 0.0f) << "and the source's stays its own";
}

TEST_F (ClipboardTest, PasteIntoTheActiveSlotChangesTheLiveParametersAtOnce)
{
    openEditor();
    prepareSource ("Factory/Large Kick", true);
    ASSERT_TRUE (editor().copySlotToClipboard (0));

    auto& e = openTargetEditor();
    setPlain (*target, ParamIds::bypass, 1.0f);
    // Pasting into the active slot A writes the live parameters at once, with no slot switch
    // needed.
    click (rightClickSlot (e, 0)->pasteButton);

    EXPECT_FLOAT_EQ (targetPlain (ParamIds::attack), 6.5f);
    EXPECT_FLOAT_EQ (targetPlain (ParamIds::inGain), 14.0f);
    EXPECT_FLOAT_EQ (targetPlain (ParamIds::bypass), 1.0f);
    EXPECT_EQ (target->getPresetKey (0), "Factory/Large Kick");
    EXPECT_TRUE (target->isSlotDirty (0));
    EXPECT_EQ (targetBaseline (0), sourceBaseline);
}

TEST_F (ClipboardTest, KeysAndDirtyFlagsTravelWithTheirFallbacks)
{
    // Each case gives the key set on the source, whether the slot was changed, the key expected in
    // the clipboard and the key expected in the target after the paste.
    struct Case
    {
        const char* sourceKey;
        bool changed;
        const char* clipboardKey;
        const char* targetKey;
    };

    // The clipboard trims the key and replaces an empty one with "Factory/Default". A key the
    // target cannot find falls back to "Factory/Default" in the target, while the clipboard keeps
    // it as it was.
    const Case cases[] = {
        { "Factory/Large Kick", true, "Factory/Large Kick", "Factory/Large Kick" },
        { "Factory/Vox Push", false, "Factory/Vox Push", "Factory/Vox Push" },
        { "  Factory/Vox Push  ", false, "Factory/Vox Push", "Factory/Vox Push" },
        { "", true, "Factory/Default", "Factory/Default" },
        { "User/Gone", false, "User/Gone", "Factory/Default" },   // no such preset in the target's folders
    };

    auto& source = openEditor();
    auto& e = openTargetEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sourceKey);
        // Resets attack and inGain before each case so the baseline sits at 1 and 0. Without this,
        // a changed case following another would set 6.5 and 14 onto a baseline already holding
        // them, and the slot would not be dirty.
        set (ParamIds::attack, 1.0f);
        set (ParamIds::inGain, 0.0f);
        prepareSource (c.sourceKey, c.changed);

        ASSERT_TRUE (source.copySlotToClipboard (0));
        EXPECT_EQ (gui::getStateClipboard().contents.presetKey, c.clipboardKey);
        EXPECT_EQ (gui::getStateClipboard().contents.dirty, c.changed);

        ASSERT_TRUE (e.pasteStateIntoSlot (1));
        EXPECT_EQ (target->getPresetKey (1), c.targetKey);
        // The dirty flag arrives as it left, also when the key falls back.
        EXPECT_EQ (target->isSlotDirty (1), c.changed);
        EXPECT_EQ (e.slotKeyCache[1], c.targetKey);
    }
}

TEST_F (ClipboardTest, SlotWithoutBaselineArrivesWithoutOne)
{
    auto& source = openEditor();
    // Resetting the inactive B drops its baseline instead of capturing one.
    ASSERT_TRUE (processor->resetSlotToDefaults (1));   // inactive: left without a baseline
    ASSERT_FALSE (processor->hasBaseline (1));
    ASSERT_TRUE (source.copySlotToClipboard (1));

    auto& e = openTargetEditor();
    // The target's B starts with a baseline, so the paste itself must remove it.
    ASSERT_TRUE (target->hasBaseline (1));
    ASSERT_TRUE (e.pasteStateIntoSlot (1));
    EXPECT_FALSE (target->hasBaseline (1));
    EXPECT_TRUE (e.snapshotCache[1].empty());
    // The source's reset gave B the default key, and the paste carries that key over.
    EXPECT_EQ (target->getPresetKey (1), "Factory/Default");

    e.buttonClicked (&e.slotBButton);
    EXPECT_TRUE (target->hasBaseline (1)) << "taken from B's own values once B is active";
    EXPECT_FALSE (target->isSlotDirty (1));
}

TEST_F (ClipboardTest, ACopyOutlivesTheEditorAndTheInstanceItCameFrom)
{
    openEditor();
    prepareSource ("Factory/Vox Push", true);
    ASSERT_TRUE (editor().copySlotToClipboard (0));
    closeEditor();
    // Deletes the source processor; the copy in the clipboard must still be pasteable.
    processor.reset();

    auto& e = openTargetEditor();
    ASSERT_TRUE (rightClickSlot (e, 1)->pasteButton.isEnabled());
    ASSERT_TRUE (e.pasteStateIntoSlot (1));
    EXPECT_EQ (target->getPresetKey (1), "Factory/Vox Push");
}

} // namespace tarno::test
