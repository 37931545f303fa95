// When the editor reads the preset folder: not on a state change (an A/B switch, a load, the
// " *" coming or going), only when the list can have changed for the user: the menu opens,
// "<" or ">" steps, or the editor has saved or deleted a preset itself. And what the menu says
// when a limit of the scan left presets out.

#include "gui/editor/presets/PresetCalloutContent.h"
#include "support/ComponentTestSupport.h"
#include "gui/editor/presets/PresetFlowsTestSupport.h"

#include <algorithm>
#include <functional>

namespace tarno::test
{
namespace
{
    using Editor = TarnoAudioProcessorEditor;

    class PresetListRefresh : public PresetFlows
    {
    protected:
        /** Waits for the editor's timer to have seen the latest state change. */
        void waitForTheTimer (Editor& e)
        {
            ASSERT_TRUE (pumpUntil ([&] { return e.lastStateChangeCount == processor->getStateChangeCounter(); }));
        }

        /** The state changes three times, each seen by the editor's timer: the " *" comes and
            goes, then the other A/B slot is switched to. */
        void changeStateThreeTimes (Editor& e)
        {
            const auto before = processor->getStateChangeCounter();
            processor->clearDirtySuppression();
            const auto attack = get ("Attack");
            set ("Attack", attack < 5.0f ? attack + 1.0f : attack - 1.0f);
            waitForTheTimer (e);
            set ("Attack", attack);
            waitForTheTimer (e);
            e.buttonClicked (e.activeSlot() == 0 ? &e.slotBButton : &e.slotAButton);
            waitForTheTimer (e);
            EXPECT_GE (processor->getStateChangeCounter() - before, 3);
        }
    };
} // namespace

TEST_F (PresetListRefresh, StateChangesKeepTheListAndTheUsersActionsReadTheFolder)
{
    struct Case
    {
        const char* what;
        std::function<void (Editor&)> action;
    };

    const Case cases[] {
        { "the menu opens", [] (Editor& e) { e.showPresetMenu(); } },
        { "\">\"", [] (Editor& e) { e.buttonClicked (&e.nextPresetButton); } },
        { "\"<\"", [] (Editor& e) { e.buttonClicked (&e.prevPresetButton); } },
        { "a save", [] (Editor& e) { e.writeUserPreset ("User/Saved"); } },
        { "a delete", [] (Editor& e) { e.handleDeleteConfirmed (1, "User/Doomed"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writePreset (user.getChildFile ("Doomed.qel"), { { "Attack", 2.0 } });
        auto& e = openEditor();
        ASSERT_TRUE (listHolds ("User/Doomed"));

        // Added behind the editor's back: state changes leave the list as it was read.
        writePreset (user.getChildFile ("Behind.qel"), { { "Attack", 5.0 } });
        changeStateThreeTimes (e);
        EXPECT_FALSE (listHolds ("User/Behind"));

        c.action (e);
        EXPECT_TRUE (listHolds ("User/Behind"));

        closeEditor();
        pumpMessages (5);
        resetPresetFolders();
    }
}

TEST (PresetMenuNotice, IsTheLastRowAndShowsWithEveryFolderCollapsed)
{
    auto rows = gui::buildPresetMenuRows (gui::buildPresetMenuModel (gui::makePresetList ({ "Factory/Default", "User/Mine" })), {}).rows;
    const auto withoutNotice = rows.size();
    gui::appendPresetMenuNotice (rows, {});
    EXPECT_EQ (rows.size(), withoutNotice) << "no notice, no row";

    gui::appendPresetMenuNotice (rows, "Not all presets are shown");
    const auto visible = gui::selectVisibleMenuRows (rows, { { "Factory", false }, { "User Presets", false } });

    std::vector<gui::PresetMenuEntryKind> kinds;

    for (const auto& row : visible)
        kinds.push_back (row.kind);

    EXPECT_EQ (kinds, (std::vector<gui::PresetMenuEntryKind> { gui::folderRow, gui::folderRow, gui::separatorRow,
                                                               gui::savePresetRow, gui::deletePresetRow, gui::noticeRow }));
    EXPECT_EQ (visible.back().name, "Not all presets are shown");
}

TEST_F (PresetListRefresh, MenuSaysInItsLastRowWhenPresetsAreLeftOut)
{
    // A folder of the user's own beside Factory and User, with more presets than the scan reads.
    const auto beside = root.getChildFile ("Big Library");
    constexpr int presetsBeside = 20500;

    // Deeper than the scan goes: User is the first level below the root, so User/d1/.../d16
    // is the seventeenth, one more than the scan reads.
    auto deep = user;

    for (int level = 1; level <= 16; ++level)
        deep = deep.getChildFile ("d" + juce::String (level));

    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        juce::String notice;   // empty: no notice row
    };

    const Case cases[] {
        { "everything read", [] {}, {} },
        { "the entry cap",
          [&beside]
          {
              beside.createDirectory();

              for (int i = 0; i < presetsBeside; ++i)
                  beside.getChildFile ("Preset " + juce::String (i) + ".qel").create();
          },
          "Not all presets are shown: the preset folder holds over 20,000 entries" },
        { "the depth limit", [&deep] { writePreset (deep.getChildFile ("Deep.qel"), {}); },
          "Not all presets are shown: some lie more than 16 folders deep" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writePreset (user.getChildFile ("Mine.qel"), {});
        c.prepare();
        auto& e = openEditor();
        e.showPresetMenu();
        auto* box = e.presetMenuBox.getComponent();
        ASSERT_NE (box, nullptr);
        auto* content = dynamic_cast<gui::PresetCalloutContent*> (box->getChildComponent (0));
        ASSERT_NE (content, nullptr);

        // The library's own presets are there whatever else the folder holds.
        const auto hasRow = [content] (gui::PresetMenuEntryKind kind, const juce::String& key)
        {
            return std::any_of (content->allRows.begin(), content->allRows.end(),
                                [&] (const gui::PresetMenuEntry& row) { return row.kind == kind && row.key == key; });
        };

        EXPECT_TRUE (hasRow (gui::presetRow, "Factory/Default"));
        EXPECT_TRUE (hasRow (gui::presetRow, "Factory/Vox Push"));
        EXPECT_TRUE (hasRow (gui::presetRow, "User/Mine"));

        const auto& last = content->visibleRows.back();

        if (c.notice.isEmpty())
        {
            EXPECT_EQ (last.kind, gui::deletePresetRow);
        }
        else
        {
            EXPECT_EQ (last.kind, gui::noticeRow);
            EXPECT_EQ (last.name, c.notice);
            EXPECT_EQ (content->getHeight(),
                       gui::PresetCalloutContent::heightForRows ((int) content->visibleRows.size()));

            // Clicking it does nothing: no selection, no load, no dialog. (That the menu stays
            // open is seen in the content's own test: off the desktop this box closes itself.)
            const auto keyBefore = processor->getPresetKey (0);
            content->listBoxItemClicked ((int) content->visibleRows.size() - 1,
                                         makeMouseEvent (content->list, { 20.0f, 10.0f }));
            EXPECT_EQ (content->list.getSelectedRow(), -1);
            pumpMessages (0);
            EXPECT_EQ (processor->getPresetKey (0), keyBefore);
            EXPECT_EQ (shownDialogHost (e), nullptr);
        }

        closeEditor();
        pumpMessages (5);
        beside.deleteRecursively();
        resetPresetFolders();
    }
}

} // namespace tarno::test
