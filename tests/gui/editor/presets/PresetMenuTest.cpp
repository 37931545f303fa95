// The preset menu in the real editor: where it opens and what it shows, the toggle with its
// reopen block, the folder state kept per editor, and closing the editor with the menu open
// (run these under AddressSanitizer too).
//
// Off the desktop JUCE's call-out box dismisses itself after 200 ms because the process is not
// in the foreground, so these tests look at an open menu without running the message loop;
// tests that keep the menu open longer are display tests.

#include "gui/editor/presets/PresetCalloutContent.h"
#include "gui/editor/presets/PresetFlowsTestSupport.h"
#include "gui/editor/presets/PresetMenuReopenBlock.h"
#include "gui/toolkit/TransparentCalloutLaf.h"
#include "gui/toolkit/dialogs/EditorCommandId.h"
#include "support/ComponentTestSupport.h"
#include "tests/gui/editor/EditorTestSupport.h"

namespace tarno::test
{
namespace
{
    using Editor = TarnoAudioProcessorEditor;
    using gui::PresetCalloutContent;

    gui::PresetCalloutContent* contentOf (juce::CallOutBox* box)
    {
        return box == nullptr || box->getNumChildComponents() == 0
                   ? nullptr
                   : dynamic_cast<PresetCalloutContent*> (box->getChildComponent (0));
    }

    void click (PresetCalloutContent& content, int row)
    {
        content.listBoxItemClicked (row, makeMouseEvent (content.list, { 20.0f, 10.0f }));
    }

    int indexOfRow (const PresetCalloutContent& content, gui::PresetMenuEntryKind kind, const juce::String& key = {})
    {
        for (int i = 0; i < (int) content.visibleRows.size(); ++i)
            if (content.visibleRows[(size_t) i].kind == kind && (key.isEmpty() || content.visibleRows[(size_t) i].key == key))
                return i;

        return -1;
    }

    juce::CallOutBox* openMenu (Editor& e)
    {
        e.showPresetMenu();
        return e.presetMenuBox.getComponent();
    }

    bool waitUntilClosed (Editor& e)
    {
        return pumpUntil ([&e] { return e.presetMenuBox == nullptr; });
    }

    /** The editor with the installed factory presets and no user presets. */
    struct PresetMenuTest : EditorTest
    {
        PresetMenuTest()
        {
            const auto& userFolder = processor->getPresetManager()->getUserFolder();
            userFolder.deleteRecursively();
            userFolder.createDirectory();
        }
    };
} // namespace

//==============================================================================
TEST_F (PresetMenuTest, OpensBelowTheBarWithTheCurrentPresetTicked)
{
    auto& e = openEditor();
    ASSERT_EQ (e.slotKeyCache[0], "Factory/Default");

    auto* box = openMenu (e);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentComponent(), &e);
    EXPECT_EQ (e.getIndexOfChildComponent (box), e.getNumChildComponents() - 1) << "in front";
    EXPECT_EQ (&box->getLookAndFeel(), &gui::QelDialog::getTransparentCalloutLaf());
    EXPECT_EQ (box->getAlpha(), 0.0f) << "fades in";

    // The eleven factory presets with the default first, the empty user folder, the actions:
    // sixteen rows, so the menu is as tall as it gets and scrolls.
    auto* content = contentOf (box);
    ASSERT_NE (content, nullptr);
    ASSERT_EQ (content->visibleRows.size(), 16u);
    EXPECT_EQ (content->visibleRows[0].name, "FACTORY");
    EXPECT_EQ (content->visibleRows[1].key, "Factory/Default");
    EXPECT_TRUE (content->visibleRows[1].isCurrent);
    EXPECT_EQ (content->visibleRows[12].name, "USER PRESETS");
    EXPECT_EQ (content->list.getSelectedRow(), 1);
    EXPECT_FALSE (content->canDelete);
    EXPECT_EQ (content->folderExpanded, &e.presetFolderExpanded);

    for (auto* button : { &e.prevPresetButton, &e.presetDisplayButton, &e.nextPresetButton })
        EXPECT_TRUE ((bool) button->getProperties()[Editor::BarButton::menuHoverLockProperty]) << button->getName();

    // Left-aligned with "<", 6 px below the bar.
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (box));
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (172, 55, 462, 316));
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 462, 316));
}

TEST (PresetMenuReopenBlockTest, BlocksFor220MsAcrossTheCounterWrap)
{
    constexpr juce::uint32 nearWrap = 0xFFFFFFF0u;   // 16 ms before the counter wraps
    constexpr juce::uint32 signedWrap = 0x7FFFFFF0u; // 16 ms before it turns negative as an int

    struct Case
    {
        const char* what;
        juce::uint32 deadline, now;
        bool blocked;
    };

    const Case cases[] {
        { "just closed", gui::presetMenuReopenDeadline (1000), 1000, true },
        { "1 ms before the end", gui::presetMenuReopenDeadline (1000), 1219, true },
        { "at the end", gui::presetMenuReopenDeadline (1000), 1220, false },
        { "long after", gui::presetMenuReopenDeadline (1000), 1000 + 0x80000000u, false },
        { "closed before the wrap, now before it", gui::presetMenuReopenDeadline (nearWrap), nearWrap + 10, true },
        { "closed before the wrap, now after it", gui::presetMenuReopenDeadline (nearWrap), 100, true },
        { "after the wrap, at the end", gui::presetMenuReopenDeadline (nearWrap), 204, false },
        { "across the signed limit", gui::presetMenuReopenDeadline (signedWrap), 0x80000000u, true },
        { "across the signed limit, at the end", gui::presetMenuReopenDeadline (signedWrap), signedWrap + 220, false },
        { "never blocked, 25 days up", 0, 0x80000000u, false },
        { "never blocked, 40 days up", 0, 0xD0000000u, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (gui::isBeforePresetMenuReopenDeadline (c.deadline, c.now), c.blocked) << c.what;
}

TEST_F (PresetMenuTest, SecondRequestClosesAndBlocksReopeningFor220Ms)
{
    const std::pair<const char*, std::function<void (Editor&)>> requests[] {
        { "click on the preset display", [] (Editor& e) { e.buttonClicked (&e.presetDisplayButton); } },
        { "preset-menu command", [] (Editor& e) { e.handleCommandMessage (gui::EditorCommandId::showPresetMenu); } },
        { "direct call", [] (Editor& e) { e.showPresetMenu(); } },
    };

    for (const auto& [what, request] : requests)
    {
        auto& e = openEditor();
        EXPECT_FALSE (e.isPresetMenuReopenBlocked()) << what;

        request (e);
        ASSERT_NE (e.presetMenuBox, nullptr) << what;

        // The second request blocks reopening until 220 ms after it, by the millisecond counter.
        // What the test sees of the block depends on how much of that time has passed when it
        // looks, so each look is checked against the time taken up to it.
        const auto before = juce::Time::getMillisecondCounter();
        const auto msSinceTheRequest = [before] { return juce::Time::getMillisecondCounter() - before; };
        request (e);
        const auto after = juce::Time::getMillisecondCounter();
        EXPECT_GE ((juce::int32) (e.presetMenuReopenAfterMs - before), 220) << what;
        EXPECT_LE ((juce::int32) (e.presetMenuReopenAfterMs - after), 220) << what;

        const auto blocked = e.isPresetMenuReopenBlocked();

        if (msSinceTheRequest() < 220)
        {
            EXPECT_TRUE (blocked) << what;
        }

        ASSERT_TRUE (waitUntilClosed (e)) << what;

        request (e);

        if (msSinceTheRequest() < 220)
        {
            EXPECT_EQ (e.presetMenuBox, nullptr) << what << ": a third request within 220 ms does nothing";
        }

        // After the block a request opens it again (the third one did, if it came that late).
        ASSERT_TRUE (pumpUntil ([&e] { return ! e.isPresetMenuReopenBlocked(); })) << what;

        if (e.presetMenuBox == nullptr)
            request (e);

        EXPECT_NE (e.presetMenuBox, nullptr) << what << ": opens again after the block";
    }
}

TEST_F (PresetMenuTest, ChoosingARowClosesWithoutBlockingTheNextOpening)
{
    auto& e = openEditor();
    auto* content = contentOf (openMenu (e));
    ASSERT_NE (content, nullptr);

    click (*content, indexOfRow (*content, gui::deletePresetRow));
    ASSERT_TRUE (waitUntilClosed (e));
    EXPECT_FALSE (e.isPresetMenuReopenBlocked());
    EXPECT_NE (openMenu (e), nullptr);
}

TEST_F (PresetMenuTest, FolderStateHoldsForTheNextOpening)
{
    auto& e = openEditor();
    auto* content = contentOf (openMenu (e));
    ASSERT_NE (content, nullptr);

    // Collapsed at once, while the menu still fades in: the fade ends, and the box keeps its
    // top edge and shrinks.
    click (*content, indexOfRow (*content, gui::folderRow, "Factory"));
    EXPECT_FALSE (e.presetFolderExpanded.at ("Factory"));
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (e.presetMenuBox));
    EXPECT_EQ (e.presetMenuBox->getBounds(), juce::Rectangle<int> (172, 55, 462, 148));

    e.presetMenuBox->dismiss();
    ASSERT_TRUE (waitUntilClosed (e));

    // Reopened: still collapsed, so the current preset is neither shown nor selected.
    auto* again = contentOf (openMenu (e));
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (e.presetMenuBox->getHeight(), 148);
    EXPECT_EQ (again->visibleRows.size(), 5u);
    EXPECT_EQ (again->list.getSelectedRow(), -1);
    EXPECT_EQ (again->list.getViewport()->getViewPositionY(), 0);
}

TEST_F (PresetMenuTest, OpeningClosesTheStateMenuFirst)
{
    auto& e = openEditor();
    e.showStateMenu (0, e.slotAButton);

    if (e.stateMenuBox == nullptr)
        GTEST_SKIP() << "the A/B state menu does not open in this build";

    juce::Component::SafePointer<juce::CallOutBox> stateMenu (e.stateMenuBox.getComponent());
    ASSERT_NE (openMenu (e), nullptr);
    EXPECT_EQ (e.stateMenuBox, nullptr);
    EXPECT_TRUE (pumpUntil ([&stateMenu] { return stateMenu == nullptr; }));
}

TEST_F (PresetMenuTest, NothingOpensWhileTheEditorCloses)
{
    auto& e = openEditor();
    e.closing = true;
    e.showPresetMenu();
    EXPECT_EQ (e.presetMenuBox, nullptr);
    e.closing = false;
}

//==============================================================================
/** The preset folders of the preset flows, chosen from through the menu. */
class PresetMenuChoice : public PresetFlows
{
protected:
    using Texts = std::vector<juce::String>;

    /** Opens the menu and clicks the row of key, as the user does; then the rows that are
        ticked when the menu opens again. */
    Texts chooseInMenu (const juce::String& key)
    {
        auto& e = editor();
        auto* content = contentOf (openMenu (e));
        const auto row = content != nullptr ? indexOfRow (*content, gui::presetRow, key) : -1;
        EXPECT_GE (row, 0) << key << " has a row";

        if (row < 0)
            return {};

        click (*content, row);
        EXPECT_TRUE (waitUntilClosed (e));

        Texts ticked;

        if (auto* again = contentOf (openMenu (e)))
            for (const auto& r : again->allRows)
                if (r.isCurrent)
                    ticked.push_back (r.key);

        if (auto* box = e.presetMenuBox.getComponent())
            box->dismiss();

        waitUntilClosed (e);
        return ticked;
    }
};

TEST_F (PresetMenuChoice, EverySpellingHasItsOwnRowAndDeleteActsOnTheOneChosen)
{
    if (! juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "file names are not case-sensitive here: two spellings of a name cannot both exist";

    // "Kick" placed by hand in the root beside "KICK" in User, and three spellings of "Pad".
    const std::pair<const char*, float> presets[] {
        { "Kick", 1.0f }, { "User/KICK", 2.0f }, { "User/Pad", 3.0f }, { "User/pad", 4.0f }, { "User/PAD", 5.0f },
    };

    for (const auto& [key, attack] : presets)
        writePreset (root.getChildFile (juce::String (key) + ".qel"), { { "Attack", attack } });

    auto& e = openEditor();

    for (const auto& [key, attack] : presets)
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (chooseInMenu (key), Texts { key }) << "only its own row is ticked";
        EXPECT_EQ (processor->getPresetKey (0), key);
        EXPECT_NEAR (get ("Attack"), attack, 1e-4f) << "its own file is loaded";
        EXPECT_EQ (display(), " " + juce::String (key).fromLastOccurrenceOf ("/", false, false) + " ");
    }

    chooseInMenu ("Kick");
    e.requestDeletePreset();
    auto* question = waitForDialog<gui::QelDialog::ConfirmContent>();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->messageLabel.getText(), "Are you sure you want to permanently delete\n\"Kick\"?");
    question->confirmButton.triggerClick();
    pumpMessages (30);

    EXPECT_FALSE (root.getChildFile ("Kick.qel").exists()) << "the file chosen";

    for (const auto* kept : { "User/KICK.qel", "User/Pad.qel", "User/pad.qel", "User/PAD.qel" })
        EXPECT_TRUE (root.getChildFile (kept).existsAsFile()) << kept;
}

TEST_F (PresetMenuChoice, APresetInTheRootThatAUserPresetShadowsHasNoRowUntilThatOneIsDeleted)
{
    // "AAA" placed by hand in the root beside the user preset "AAA": the bare key names the
    // user preset, as a saved session does, so one row loads the user preset and none the other.
    const auto inRoot = writePreset (root.getChildFile ("AAA.qel"), { { "Attack", 1.0f } });
    const auto inUser = writePreset (user.getChildFile ("AAA.qel"), { { "Attack", 2.0f } });
    auto& e = openEditor();

    const auto rowsFor = [&e] (const juce::String& name)
    {
        Texts keys;

        if (auto* content = contentOf (openMenu (e)))
            for (const auto& row : content->allRows)
                if (row.kind == gui::presetRow && row.name == name)
                    keys.push_back (row.key);

        if (auto* box = e.presetMenuBox.getComponent())
            box->dismiss();

        waitUntilClosed (e);
        return keys;
    };

    const auto deleteCurrent = [this, &e]
    {
        e.requestDeletePreset();
        auto* question = waitForDialog<gui::QelDialog::ConfirmContent>();
        ASSERT_NE (question, nullptr);
        question->confirmButton.triggerClick();
        pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });
    };

    const std::tuple<const char*, float, juce::File> steps[] {
        { "User/AAA", 2.0f, inUser },
        { "AAA", 1.0f, inRoot },   // its own row once the user preset is gone
    };

    for (const auto& [key, attack, file] : steps)
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (rowsFor ("AAA"), Texts { key }) << "one row for the name";
        EXPECT_EQ (chooseInMenu (key), Texts { key }) << "the row that loaded is ticked";
        EXPECT_EQ (processor->getPresetKey (0), key);
        EXPECT_NEAR (get ("Attack"), attack, 1e-4f) << "that row's own file is loaded";

        deleteCurrent();
        EXPECT_FALSE (file.exists()) << "the file that was loaded is deleted";
        EXPECT_EQ (inRoot.existsAsFile(), file != inRoot) << "and only that one";
    }

    EXPECT_EQ (rowsFor ("AAA"), Texts {});
}

//==============================================================================
// Closing the editor with the menu open: the box goes after the editor, without calling back
// into it, and a menu action that still arrives does nothing.
TEST_F (PresetMenuTest, ClosingTheEditorWithTheMenuOpenIsSafe)
{
    struct Case
    {
        const char* what;
        std::function<void (Editor&, juce::CallOutBox&, PresetCalloutContent&)> beforeClosing;
    };

    const Case cases[] {
        { "just opened (fade and re-placement pending)", nullptr },
        { "half faded in", [] (Editor&, juce::CallOutBox&, PresetCalloutContent&) { pumpMessages (60); } },
        { "dismissal posted", [] (Editor&, juce::CallOutBox& box, PresetCalloutContent&) { box.dismiss(); } },
        { "hidden, hover-lock release pending",
          [] (Editor&, juce::CallOutBox& box, PresetCalloutContent&) { box.setVisible (false); } },
        { "folder just toggled",
          [] (Editor&, juce::CallOutBox&, PresetCalloutContent& content) { click (content, 0); } },
        { "with a state change pending",
          [this] (Editor&, juce::CallOutBox&, PresetCalloutContent&) { set (ParamIds::attack, 33.0f); } },
        { "replaced by the A/B menu",
          [] (Editor& e, juce::CallOutBox&, PresetCalloutContent&)
          {
              e.showStateMenu (0, e.slotAButton);
              EXPECT_EQ (e.presetMenuBox, nullptr);
              EXPECT_FALSE ((bool) e.presetDisplayButton.getProperties()[gui::BarButton::menuHoverLockProperty])
                  << "the bar lets go of its highlight at once";
          } },
    };

    for (const auto& c : cases)
    {
        auto& e = openEditor();
        juce::Component::SafePointer<juce::CallOutBox> box (openMenu (e));
        juce::Component::SafePointer<PresetCalloutContent> content (contentOf (box));
        ASSERT_NE (content, nullptr) << c.what;

        if (c.beforeClosing)
            c.beforeClosing (e, *box, *content);

        closeEditor();

        // A preset chosen after the window has gone loads nothing and touches nothing.
        if (content != nullptr)
            click (*content, indexOfRow (*content, gui::presetRow));

        EXPECT_TRUE (pumpUntil ([&box] { return box == nullptr; })) << c.what;
        EXPECT_TRUE (pumpUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); })) << c.what;
    }
}

} // namespace tarno::test
