// The A/B state menu in the editor: opening and closing it, its four actions with their
// pulses, and the editor's per-slot caches of preset keys and baselines.

#include "tests/gui/editor/compare/CompareTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
namespace
{
    using CompareMenuTest = CompareTest;

    /** The slot's stored parameter state as a tree. */
    juce::ValueTree slotTree (TarnoAudioProcessor& p, int slot)
    {
        // getSlotState writes the slot as a binary XML blob. Decoding it back into a tree lets the
        // tests compare a slot's whole content as XML text.
        juce::MemoryBlock blob;
        p.getSlotState (slot, blob);
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        // An empty or unreadable blob yields an invalid ValueTree instead of a null dereference.
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    // Finds the parameter by matching each child's "id" property and returns that child's "value"
    // property as a float.
    float storedPlain (TarnoAudioProcessor& p, int slot, const char* id)
    {
        for (const auto& child : slotTree (p, slot))
            if (child["id"].toString() == id)
                return (float) child["value"];

        // This is returned when no child carries the id. An expectation of a real parameter value,
        // such as 120, then fails instead of passing by accident.
        return -1000.0f;
    }
} // namespace

TEST_F (CompareMenuTest, StateOfAnotherLayoutOrShapeIsNeverPasted)
{
    auto& e = openEditor();
    // The first blob is well-formed XML, but its root tag is not the parameter layout, so it must
    // be refused on the tag alone.
    std::vector<juce::MemoryBlock> blobs { toBinary (juce::XmlElement ("SOMETHING_ELSE")) };

    // Nested deeper than a recursive parser survives, also behind overlapping comment and
    // instruction marks.
    for (const auto levels : hostileNestingLevels)
        for (const auto& text : deeplyNestedXmlForms ("PARAMETERS_V2", levels))
            blobs.push_back (xmlTextToBinary (text));

    // Each blob goes into the process-wide clipboard together with a valid preset key. That way
    // only the state itself can be the reason the paste is refused.
    for (const auto& blob : blobs)
    {
        {
            // The clipboard is written under its own lock, as clearStateClipboard does.
            auto& clipboard = gui::getStateClipboard();
            const juce::ScopedLock lock (clipboard.lock);
            clipboard.contents.state = blob;
            clipboard.contents.presetKey = "Factory/Default";
        }

        // The slot's XML before the attempt. Neither the menu nor the direct call may change it in
        // any way.
        const auto before = slotTree (*processor, 0).toXmlString();
        auto* menu = rightClickSlot (e, 0);
        ASSERT_NE (menu, nullptr);
        // The menu decides whether paste is available as it opens, so a refused blob already shows
        // as a disabled item.
        EXPECT_FALSE (menu->pasteButton.isEnabled());
        e.closeStateMenu();

        // The direct call is checked as well, because it skips the disabled button.
        EXPECT_FALSE (e.pasteStateIntoSlot (0));
        EXPECT_EQ (slotTree (*processor, 0).toXmlString(), before);
    }
}

TEST_F (CompareMenuTest, HeaderCopiesToTheOtherSlotAndPulsesItTwice)
{
    auto& e = openEditor();
    // Makes B active, so the set call below changes B's live values.
    e.buttonClicked (&e.slotBButton);
    set (ParamIds::release, 120.0f);
    processor->setPresetKey (1, "Factory/Vox Push");
    // Captures B's dirty mark, which the copy must carry to A unchanged.
    const auto bDirty = processor->isSlotDirty (1);

    auto* menu = rightClickSlot (e, 1);
    ASSERT_EQ (menu->headerButton.getButtonText(), "Copy B to A");
    click (menu->headerButton);

    EXPECT_FLOAT_EQ (storedPlain (*processor, 0, ParamIds::release), 120.0f);
    EXPECT_EQ (processor->getPresetKey (0), "Factory/Vox Push");
    EXPECT_EQ (processor->isSlotDirty (0), bDirty);
    EXPECT_EQ (e.slotKeyCache[0], "Factory/Vox Push") << "A's key is read back at once";
    EXPECT_FALSE (e.snapshotCache[0].empty());
    // The pulse goes to the target slot A, not to B, whose menu was used.
    expectSlotPulse (e, 0);
}

TEST_F (CompareMenuTest, ResetOfTheActiveSlotRestoresTheDefaultsAndClearsTheDirtyMark)
{
    auto& e = openEditor();
    // Bypass is set first so the test can show later that a reset leaves it alone.
    set (ParamIds::bypass, 1.0f);
    set (ParamIds::attack, 9.0f);
    set (ParamIds::inGain, 12.0f);
    processor->setPresetKey (0, "Factory/Large Kick");
    ASSERT_TRUE (processor->isSlotDirty (0));
    // A dirty slot shows its preset name with " *". Waiting for that confirms the editor has seen
    // the dirty state before the reset.
    ASSERT_TRUE (pumpUntil ([&e] { return e.presetDisplayButton.getButtonText().trim() == "Large Kick *"; }));

    click (rightClickSlot (e, 0)->resetButton);

    // Every tracked parameter must be back at its default in normalised terms, within a small
    // tolerance.
    for (const auto* id : trackedParameterIds)
    {
        auto* p = processor->apvts.getParameter (id);
        EXPECT_NEAR (p->getValue(), p->getDefaultValue(), 1.0e-5f) << id;
    }

    EXPECT_FLOAT_EQ (get (ParamIds::bypass), 1.0f) << "Bypass belongs to no slot";
    EXPECT_FALSE (processor->isSlotDirty (0));
    EXPECT_EQ (processor->getPresetKey (0), "Factory/Default");
    EXPECT_EQ (e.slotKeyCache[0], "Factory/Default");
    expectSlotPulse (e, 0);
    EXPECT_TRUE (pumpUntil ([&e] { return e.presetDisplayButton.getButtonText().trim() == "Default"; }))
        << "the display loses its dirty mark";

    // Moving a knob afterwards is measured against the defaults.
    set (ParamIds::attack, 9.0f);
    // The reset took a new baseline at the defaults, so the same attack change makes the slot
    // dirty again.
    EXPECT_TRUE (processor->isSlotDirty (0));
}

TEST_F (CompareMenuTest, ResetSlotWithoutBaselineTakesItsOwnValuesOnceActive)
{
    auto& e = openEditor();
    // If B's baseline were wrongly taken from the live values, this non-default attack would show
    // up in it.
    set (ParamIds::attack, 9.0f);   // A differs from the defaults B will get

    click (rightClickSlot (e, 1)->resetButton);
    EXPECT_FALSE (processor->hasBaseline (1));
    EXPECT_TRUE (e.snapshotCache[1].empty()) << "an inactive slot without a baseline stays without";

    // Activating B takes a baseline from B's own stored values, so B is not dirty afterwards.
    e.buttonClicked (&e.slotBButton);
    EXPECT_TRUE (processor->hasBaseline (1));
    EXPECT_FALSE (e.snapshotCache[1].empty());
    EXPECT_FALSE (processor->isSlotDirty (1));

    std::vector<float> baseline;
    processor->getBaselineValues (1, baseline);
    constexpr size_t attackIndex = 2;   // its place in trackedParameterIds
    // Guards the hard-coded index in case the order of trackedParameterIds changes.
    ASSERT_STREQ (trackedParameterIds[attackIndex], ParamIds::attack);
    EXPECT_NEAR (baseline[attackIndex], processor->apvts.getParameter (ParamIds::attack)->getDefaultValue(), 1.0e-5f)
        << "B's own value, not A's";
}

TEST_F (CompareMenuTest, CacheHoldsBothSlotsFromTheStart)
{
    auto& e = openEditor();

    for (int slot = 0; slot < 2; ++slot)
    {
        EXPECT_EQ (e.slotKeyCache[slot], processor->getPresetKey (slot));
        EXPECT_EQ (e.snapshotCache[slot].size(), (size_t) numTrackedParameters) << slot;
    }
}

TEST_F (CompareMenuTest, ActiveSlotWithoutBaselineCapturesOneWhenTheEditorOpens)
{
    // An empty blob removes A's baseline before any editor exists.
    processor->setBaselineBlob (0, {});
    ASSERT_FALSE (processor->hasBaseline (0));

    auto& e = openEditor();
    EXPECT_TRUE (processor->hasBaseline (0));
    EXPECT_EQ (e.snapshotCache[0].size(), (size_t) numTrackedParameters);
}

TEST_F (CompareMenuTest, ActionsAfterTheEditorHasGoneDoNothing)
{
    auto& e = openEditor();
    set (ParamIds::attack, 9.0f);

    auto* menu = rightClickSlot (e, 0);
    // A SafePointer turns null when its component is deleted. This lets the test see whether the
    // menu and the box still exist after the editor has closed.
    juce::Component::SafePointer<gui::QelDialog::QelStateMenu> safeMenu (menu);
    juce::Component::SafePointer<juce::CallOutBox> box (e.stateMenuBox.getComponent());
    const auto before = slotTree (*processor, 1).toXmlString();

    closeEditor();
    ASSERT_NE (safeMenu, nullptr) << "the box deletes itself later";
    EXPECT_FALSE (box->isVisible());

    // Every action is clicked with no editor behind it. None of them may change B, the live attack
    // value or the clipboard.
    for (auto* item : { &safeMenu->headerButton, &safeMenu->copyButton, &safeMenu->resetButton })
        click (*item);

    EXPECT_EQ (slotTree (*processor, 1).toXmlString(), before);
    EXPECT_FLOAT_EQ (get (ParamIds::attack), 9.0f);
    EXPECT_TRUE (gui::getStateClipboard().contents.state.isEmpty());
    EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; }));
}

TEST_F (CompareMenuTest, ClosingTheEditorWithTheMenuOpenOrFadingIn)
{
    // With 0 ms the editor closes straight after opening; with 60 ms it closes during the fade-in;
    // with 300 ms it closes after it. Only the first round uses slot A.
    for (int pumpMs : { 0, 60, 300 })
    {
        auto& e = openEditor();
        rightClickSlot (e, pumpMs == 0 ? 0 : 1);
        juce::Component::SafePointer<juce::CallOutBox> box (e.stateMenuBox.getComponent());
        pumpMessages (pumpMs);

        closeEditor();
        EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; })) << pumpMs;
    }
}

} // namespace tarno::test
