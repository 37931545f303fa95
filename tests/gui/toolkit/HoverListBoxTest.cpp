/*
 * Tests HoverListBox's tracking of the row under the mouse in its hoveredRow field, which is -1
 * when no row is under the pointer. A fixture lays out five 20-pixel rows in a 100 x 60 box, feeds
 * it synthetic mouse events and reads hoveredRow. The cases show that moves and drags map
 * positions to rows, that scrolling alone does not update the row, that events from the row
 * container are converted to list coordinates, and that exit clears the hover.
 */
#include "gui/toolkit/HoverListBox.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    struct RowsModel final : juce::ListBoxModel
    {
        int getNumRows() override { return numRows; }
        void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

        // Public so that a test can shrink the row count; updateContent must follow for the list
        // to see the change.
        int numRows = 5;
    };

    // 5 rows of 20 px in a 100 x 60 box: rows 0..2 visible, the list scrolls by 40 px.
    struct HoverListBoxTest : ::testing::Test
    {
        HoverListBoxTest()
        {
            list.setRowHeight (20);
            list.setBounds (0, 0, 100, 60);
            list.updateContent();
        }

        void moveTo (float x, float y)
        {
            list.mouseMove (test::makeMouseEvent (list, { x, y }));
        }

        RowsModel model;
        // The model is declared first, so it is constructed before the list that holds a pointer
        // to it and destroyed after it.
        HoverListBox list { "PresetList", &model };
    };
} // namespace

TEST_F (HoverListBoxTest, StartsWithNoHoveredRow)
{
    EXPECT_EQ (list.hoveredRow, -1);
}

TEST_F (HoverListBoxTest, MouseMoveMapsPositionsToRows)
{
    struct Case { float x, y; int row; };
    // x 100 equals the width and x -1 is left of the box, so both are outside; y 59 is the last
    // pixel of row 2.
    const Case cases[] = { { 10, 5, 0 }, { 10, 25, 1 }, { 90, 59, 2 }, { 10, 45, 2 },
                           { 100, 5, -1 }, { -1, 5, -1 } };

    for (const auto& c : cases)
    {
        moveTo (c.x, c.y);
        EXPECT_EQ (list.hoveredRow, c.row) << "at " << c.x << ", " << c.y;
    }
}

TEST_F (HoverListBoxTest, EmptySpaceBelowTheLastRowIsNoRow)
{
    model.numRows = 2;
    list.updateContent();

    moveTo (10, 25);
    EXPECT_EQ (list.hoveredRow, 1);
    moveTo (10, 45);
    EXPECT_EQ (list.hoveredRow, -1);
}

TEST_F (HoverListBoxTest, ScrollingChangesTheRowAtTheNextMove)
{
    moveTo (10, 5);
    ASSERT_EQ (list.hoveredRow, 0);

    list.getViewport()->setViewPosition (0, 40);
    EXPECT_EQ (list.hoveredRow, 0) << "only a move re-maps the position";

    moveTo (10, 5);
    // After scrolling by 40 px, y 5 maps to row (40 + 5) / 20 = 2.
    EXPECT_EQ (list.hoveredRow, 2);
}

TEST_F (HoverListBoxTest, DragTracksLikeMove)
{
    list.mouseDrag (test::makeMouseEvent (list, { 10.0f, 45.0f }, {}, true));
    EXPECT_EQ (list.hoveredRow, 2);
}

TEST_F (HoverListBoxTest, EventsFromARowAreMappedInListCoordinates)
{
    auto* rows = list.getViewport()->getViewedComponent();
    ASSERT_NE (rows, nullptr);

    list.getViewport()->setViewPosition (0, 40);

    // y 65 in the scrolled row container is y 25 in the list: row (40 + 25) / 20 = 3
    list.mouseMove (test::makeMouseEvent (*rows, { 10.0f, 65.0f }));
    EXPECT_EQ (list.hoveredRow, 3);
}

TEST_F (HoverListBoxTest, ExitClearsTheHover)
{
    moveTo (10, 25);
    list.mouseExit (test::makeMouseEvent (list, { 10.0f, 25.0f }));
    EXPECT_EQ (list.hoveredRow, -1);

    list.mouseExit (test::makeMouseEvent (list, { 10.0f, 25.0f }));
    EXPECT_EQ (list.hoveredRow, -1);
}

} // namespace tarno::gui
