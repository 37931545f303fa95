// The A/B state menu on its own: its column of items, its disabled paste item, and what an
// item click does to the call-out box around it.

#include "gui/toolkit/dialogs/QelStateMenu.h"
#include "support/ButtonClicks.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarno::gui::QelDialog
{
namespace
{
    using test::click;
    using test::pumpMessages;

    /** A menu of the editor's size whose actions count their calls; optionally placed in a
        call-out box inside a parent component, as the editor shows it. */
    struct StateMenuTest : ::testing::Test
    {
        // Each action counts into its own entry: header 0, copy 1, paste 2, reset 3. A height of
        // 128 gives four rows of 32.
        std::unique_ptr<QelStateMenu> makeMenu (bool pasteEnabled)
        {
            auto m = std::make_unique<QelStateMenu> ("Copy A to B", pasteEnabled,
                                                     [this] { ++calls[0]; }, [this] { ++calls[1]; },
                                                     [this] { ++calls[2]; }, [this] { ++calls[3]; });
            m->setSize (160, 128);
            return m;
        }

        void placeInCallOutBox()
        {
            parent.setSize (400, 300);
            // The box points at a 34 by 34 area inside the 400 by 300 parent, as it does in the
            // editor.
            box = std::make_unique<juce::CallOutBox> (*menu, juce::Rectangle<int> (100, 10, 34, 34), &parent);
        }

        ~StateMenuTest() override
        {
            // The box is destroyed and the messages pumped first, so a dismissal that is still
            // posted runs while the menu still exists.
            box.reset();
            pumpMessages (5);
        }

        int calls[4] {};
        juce::Component parent;
        // Paste is enabled here; tests that need it disabled, or need other actions, replace the
        // menu.
        std::unique_ptr<QelStateMenu> menu = makeMenu (true);
        std::unique_ptr<juce::CallOutBox> box;
    };
} // namespace

TEST_F (StateMenuTest, FourRowsWithRoundedTopAndBottom)
{
    struct Row
    {
        BarButton& button;
        const char* text;
        CornerRadii radii;
    };

    // The header rounds the top two corners and the reset row rounds the bottom two; the two
    // middle rows stay square.
    const Row rows[] = { { menu->headerButton, "Copy A to B", { 12.0f, 12.0f, 0.0f, 0.0f } },
                         { menu->copyButton, "Copy state", { 0.0f, 0.0f, 0.0f, 0.0f } },
                         { menu->pasteButton, "Paste state", { 0.0f, 0.0f, 0.0f, 0.0f } },
                         { menu->resetButton, "Reset to default", { 0.0f, 0.0f, 12.0f, 12.0f } } };

    // Rows start at y = 0, 32, 64 and 96, which fills the 128 height exactly.
    int y = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (row.button.getButtonText(), row.text);
        EXPECT_EQ (row.button.getBounds(), juce::Rectangle<int> (0, y, 160, 32));
        EXPECT_TRUE (row.button.getCornerRadii() == row.radii);
        EXPECT_TRUE (row.button.lightText);
        EXPECT_EQ (row.button.textJustification, juce::Justification (juce::Justification::centredLeft));
        EXPECT_EQ (row.button.textIndent, 16);
        // The property marks each button as an item of the state menu.
        EXPECT_TRUE ((bool) row.button.getProperties()[QelStateMenu::stateMenuButtonProperty]);
        EXPECT_TRUE (row.button.isVisible());
        y += 32;
    }

    EXPECT_FALSE (menu->isOpaque());

    // A shorter menu gives the last rows what is left.
    menu->setSize (160, 80);
    // At a height of 80, the header takes 0–32 and copy takes 32–64. That leaves 16 for paste and
    // 0 for reset.
    EXPECT_EQ (menu->pasteButton.getHeight(), 16);
    EXPECT_EQ (menu->resetButton.getHeight(), 0);
}

TEST_F (StateMenuTest, EachItemRunsItsOwnAction)
{
    // Two clicks on copy count twice; every other item runs its own action once.
    click (menu->headerButton);
    click (menu->copyButton);
    click (menu->copyButton);
    click (menu->pasteButton);
    click (menu->resetButton);

    EXPECT_EQ (calls[0], 1);
    EXPECT_EQ (calls[1], 2);
    EXPECT_EQ (calls[2], 1);
    EXPECT_EQ (calls[3], 1);
}

TEST_F (StateMenuTest, DisabledPasteIgnoresClicksAndKeepsTheBoxOpen)
{
    // The menu is replaced with paste disabled before it is placed in the box.
    menu = makeMenu (false);
    placeInCallOutBox();

    EXPECT_FALSE (menu->pasteButton.isEnabled());
    EXPECT_TRUE (menu->copyButton.isEnabled());

    // A click on the disabled button runs nothing and does not close the box.
    click (menu->pasteButton);
    pumpMessages();

    EXPECT_EQ (calls[2], 0);
    EXPECT_TRUE (box->isVisible());
}

TEST_F (StateMenuTest, ClickRunsTheActionThenDismissesTheCallOutBox)
{
    // This flag is set inside the action, to show that the box is still visible while the action
    // runs.
    bool boxVisibleDuringAction = false;
    menu = std::make_unique<QelStateMenu> ("Copy B to A", true,
                                           [&] { boxVisibleDuringAction = box->isVisible(); ++calls[0]; },
                                           nullptr, nullptr, nullptr);
    menu->setSize (160, 128);
    placeInCallOutBox();

    click (menu->headerButton);
    EXPECT_EQ (calls[0], 1);
    EXPECT_TRUE (boxVisibleDuringAction);
    EXPECT_TRUE (box->isVisible()) << "the dismissal is posted, not done inside the click";

    // The posted dismissal runs on this turn of the message loop.
    pumpMessages();
    EXPECT_FALSE (box->isVisible());
}

TEST_F (StateMenuTest, ItemWithoutActionStillDismisses)
{
    // With no actions at all, a click still closes the box.
    menu = std::make_unique<QelStateMenu> ("Copy A to B", true, nullptr, nullptr, nullptr, nullptr);
    menu->setSize (160, 128);
    placeInCallOutBox();

    click (menu->resetButton);
    pumpMessages();
    EXPECT_FALSE (box->isVisible());
}

TEST_F (StateMenuTest, MenuOutsideCallOutBoxStaysOpen)
{
    // The menu is added straight to the parent, with no call-out box around it, so there is
    // nothing to dismiss.
    parent.setSize (400, 300);
    parent.addAndMakeVisible (*menu);

    click (menu->copyButton);
    pumpMessages();

    EXPECT_EQ (calls[1], 1);
    EXPECT_TRUE (menu->isVisible());
    EXPECT_EQ (menu->getParentComponent(), &parent);
}

TEST_F (StateMenuTest, ActionThatDeletesTheMenuAndItsBoxIsSafe)
{
    // The item's own click handler goes with the menu; nothing may touch either afterwards.
    menu = std::make_unique<QelStateMenu> ("Copy A to B", true,
                                           [this]
                                           {
                                               // The action deletes the box and then the menu while
                                               // inside the menu's own click.
                                               box.reset();
                                               menu.reset();
                                               ++calls[0];
                                           },
                                           nullptr, nullptr, nullptr);
    menu->setSize (160, 128);
    placeInCallOutBox();

    click (menu->headerButton);
    pumpMessages();

    EXPECT_EQ (calls[0], 1);
    // The menu is gone, and with the box deleted the parent has no children left.
    EXPECT_EQ (menu, nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST_F (StateMenuTest, ActionThatDeletesOnlyTheBoxLeavesTheMenuAlone)
{
    menu = std::make_unique<QelStateMenu> ("Copy A to B", true, nullptr,
                                           [this]
                                           {
                                               // Only the box is deleted; the menu stays owned by
                                               // the fixture.
                                               box.reset();
                                               ++calls[1];
                                           },
                                           nullptr, nullptr);
    menu->setSize (160, 128);
    placeInCallOutBox();

    click (menu->copyButton);
    pumpMessages();

    EXPECT_EQ (calls[1], 1);
    // Once the box is gone, the menu is left without a parent.
    EXPECT_EQ (menu->getParentComponent(), nullptr);
}

} // namespace tarno::gui::QelDialog
