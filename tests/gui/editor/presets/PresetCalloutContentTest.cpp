// The preset menu's content on its own, alone and inside a call-out box: its heights, the
// current preset selected and scrolled into view, folders that open and close from a fixed top
// edge, what each row does when clicked, the row backgrounds and the two painters.

#include "gui/editor/presets/PresetCalloutContent.h"
#include "gui/toolkit/Theme.h"
#include "gui/toolkit/TransparentCalloutLaf.h"
#include "support/ComponentTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    using test::pumpMessages;
    using test::pumpUntilTimersDueWithin;

    // The height cases below imply 28 px for each row inside an 8 px frame: one more row takes 120
    // to 148, and eleven rows give 8 + 11 × 28 = 316.
    constexpr int rowHeight = PresetCalloutContent::rowHeight;

    /** The names "User/Preset 1" ... "User/Preset n". */
    juce::StringArray userPresetNames (int n)
    {
        juce::StringArray names;

        for (int i = 1; i <= n; ++i)
            names.add ("User/Preset " + juce::String (i));

        return names;
    }

    // Builds the rows the editor would show for these names, with activeKey marking the current
    // preset; going by the Case comment further down, a key under "User/" also enables Delete.
    PresetMenuRows rowsFor (const juce::StringArray& names, const juce::String& activeKey)
    {
        return buildPresetMenuRows (buildPresetMenuModel (makePresetList (names)), activeKey);
    }

    /** What the callbacks of a content received. */
    struct Calls
    {
        juce::StringArray selected;
        int saves = 0, deletes = 0;
    };

    // The callbacks capture calls by reference, so calls must outlive the content. When expanded
    // is null the content keeps its own folder map. The size matches the editor's: the full menu
    // width and the height for the rows visible now.
    std::unique_ptr<PresetCalloutContent> makeContent (const PresetMenuRows& rows, Calls& calls,
                                                       std::map<juce::String, bool>* expanded)
    {
        auto content = std::make_unique<PresetCalloutContent> (
            rows.rows,
            [&calls] (const juce::String& key) { calls.selected.add (key); },
            [&calls] { ++calls.saves; },
            [&calls] { ++calls.deletes; },
            rows.canDelete,
            expanded);

        content->setSize (PresetCalloutContent::menuWidth,
                          PresetCalloutContent::heightForRows ((int) content->visibleRows.size()));
        return content;
    }

    // The list's scroll offset in pixels, which tells which row sits at the top.
    int viewY (PresetCalloutContent& content) { return content.list.getViewport()->getViewPositionY(); }

    // Returns the first visible row of this kind, and matches key only when one is given. It
    // returns -1 when the row is absent or folded away, and the tests use that to show that a
    // folder is collapsed.
    int indexOfRow (const PresetCalloutContent& content, PresetMenuEntryKind kind, const juce::String& key = {})
    {
        for (int i = 0; i < (int) content.visibleRows.size(); ++i)
            if (content.visibleRows[(size_t) i].kind == kind && (key.isEmpty() || content.visibleRows[(size_t) i].key == key))
                return i;

        return -1;
    }

    /** A content in a frameless call-out box over a window, placed as the editor places it.
        The box is made directly rather than launched, so it is not modal and stays open however
        long a test takes (a launched box closes itself after 200 ms while the process is not in
        the foreground); a dismissed box hides. */
    struct CalloutFixture
    {
        // The target area of 488 × 34, the top-left of 172,55, the zero arrow and the transparent
        // look-and-feel together place the box at a fixed spot, so its bounds can be compared with
        // literal rectangles.
        explicit CalloutFixture (const PresetMenuRows& rows, std::map<juce::String, bool>* expanded = nullptr)
            : content (makeContent (rows, calls, expanded))
        {
            window.setSize (896, 384);
            box = std::make_unique<juce::CallOutBox> (*content, juce::Rectangle<int> { 172, 15, 488, 34 }, &window);
            box->setLookAndFeel (&QelDialog::getTransparentCalloutLaf());
            box->setArrowSize (0.0f);
            box->setSize (content->getWidth(), content->getHeight());
            placeCalloutTopLeft (*box, topLeft);
        }

        /** Delivers the dismissal, if one was posted; true when the box has been hidden. */
        bool dismissed()
        {
            // The box hides through a posted message, so messages are pumped before visibility
            // says anything.
            pumpMessages (20);
            return ! box->isVisible();
        }

        void click (int row)
        {
            // Calls the click handler with a point inside the list, so only the row index decides
            // what happens.
            content->listBoxItemClicked (row, test::makeMouseEvent (content->list, { 20.0f, 10.0f }));
        }

        const juce::Point<int> topLeft { 172, 55 };
        juce::Component window;
        Calls calls;
        // box is declared after content, so it is destroyed first and never holds a content that
        // has already gone.
        std::unique_ptr<PresetCalloutContent> content;
        std::unique_ptr<juce::CallOutBox> box;
    };
} // namespace

//==============================================================================
TEST (PresetCalloutContentTest, HeightFollowsTheVisibleRowsUpToEleven)
{
    struct Case
    {
        const char* what;
        PresetMenuRows rows;
        int height;
        bool scrolls;
    };

    // With no presets there are four rows: the User Presets folder and the three actions. Seven
    // presets make eleven rows, the tallest menu that does not scroll. From twelve rows on, the
    // height stays at 316 and the list scrolls.
    const Case cases[] {
        { "User Presets and the three actions", buildPresetMenuRows ({}, {}), 120, false },
        { "one preset", rowsFor (userPresetNames (1), {}), 148, false },
        { "eleven rows", rowsFor (userPresetNames (7), {}), 316, false },
        { "twelve rows", rowsFor (userPresetNames (8), {}), 316, true },
        { "forty rows", rowsFor (userPresetNames (36), {}), 316, true },
    };

    for (const auto& c : cases)
    {
        Calls calls;
        auto content = makeContent (c.rows, calls, nullptr);

        EXPECT_EQ (content->getHeight(), c.height) << c.what;
        // The list is inset 4 px on every side, so it is 462 − 8 = 454 wide and 8 px shorter than
        // the content.
        EXPECT_EQ (content->list.getBounds(), juce::Rectangle<int> (4, 4, 454, c.height - 8)) << c.what;
        EXPECT_EQ (content->list.getViewport()->canScrollVertically(), c.scrolls) << c.what;
    }
}

TEST (PresetCalloutContentTest, CurrentPresetIsSelectedSecondFromTheTop)
{
    // 36 user presets: the folder row, presets at rows 1..36, then the three actions (40 rows).
    struct Case
    {
        const char* activeKey;
        int selectedRow;
        int viewY;
    };

    // The view scrolls until the row above the current one is at the top, so row 20 gives 19 ×
    // rowHeight. Row 1 cannot scroll above 0. Row 36 stops at the last offset, 40 rows minus the
    // 11 that are visible. An unknown key selects nothing and leaves the view at the top.
    const Case cases[] {
        { "User/Preset 20", 20, 19 * rowHeight },
        { "User/Preset 1", 1, 0 },
        { "User/Preset 2", 2, rowHeight },
        { "User/Preset 36", 36, (40 - 11) * rowHeight },   // as far as the list scrolls
        { "User/Nothing", -1, 0 },
    };

    for (const auto& c : cases)
    {
        Calls calls;
        auto content = makeContent (rowsFor (userPresetNames (36), c.activeKey), calls, nullptr);

        EXPECT_EQ (content->list.getSelectedRow(), c.selectedRow) << c.activeKey;
        EXPECT_EQ (viewY (*content), c.viewY) << c.activeKey;
        // Once construction returns, no initial selection is left pending.
        EXPECT_FALSE (content->pendingInitialSelection);
    }
}

TEST (PresetCalloutContentTest, FoldersStartExpandedAndKeepTheirEntries)
{
    // A stored false for "User Presets" overrides the default. "Gone" names no folder in the list
    // and is kept as it is.
    std::map<juce::String, bool> expanded { { "User Presets", false }, { "Gone", true } };
    Calls calls;
    auto content = makeContent (rowsFor ({ "Factory/Default", "Drums/Kick", "User/Mine" }, "User/Mine"), calls, &expanded);

    // Each folder seen for the first time is added as expanded, and no entry is removed.
    EXPECT_EQ (expanded, (std::map<juce::String, bool> { { "Drums", true }, { "Factory", true }, { "Gone", true },
                                                         { "User Presets", false } }));
    // The current preset is in the collapsed User folder, so it has no visible row to select or
    // scroll to.
    EXPECT_EQ (indexOfRow (*content, presetRow, "User/Mine"), -1);
    EXPECT_EQ (content->list.getSelectedRow(), -1) << "the current preset's folder is collapsed";
    EXPECT_EQ (viewY (*content), 0);

    // Without a map the content keeps its own.
    auto own = makeContent (rowsFor ({ "Factory/Default" }, {}), calls, nullptr);
    // One factory preset gives two folders, Factory and User Presets, and both are recorded in the
    // content's own map.
    EXPECT_EQ (own->ownFolderExpanded.size(), 2u);
    own->toggleFolder (own->visibleRows[0]);
    EXPECT_FALSE (own->ownFolderExpanded.at ("Factory"));
    // Toggling a folder in the content's own map leaves the caller's map as it was.
    EXPECT_EQ (expanded.count ("Factory"), 1u);
    EXPECT_TRUE (expanded.at ("Factory"));
}

TEST (PresetCalloutContentTest, TogglingAFolderKeepsTheTopEdgeAndShowsTheFolderFirst)
{
    // Factory with 11 presets and a long user folder, the current preset among the users.
    auto names = userPresetNames (20);

    // The rows are: the Factory folder and F1 to F11 at 0–11, User Presets at 12, its twenty
    // presets at 13–32, then the three actions, 36 in all. Preset 15 is therefore at row 27.
    for (int i = 1; i <= 11; ++i)
        names.add ("Factory/F" + juce::String (i));

    std::map<juce::String, bool> expanded;
    CalloutFixture f (rowsFor (names, "User/Preset 15"), &expanded);
    // The box is placed a second time after a delay, so due timers run before its position is
    // checked.
    ASSERT_TRUE (pumpUntilTimersDueWithin (10));   // the delayed re-placement included

    ASSERT_EQ (f.box->getPosition(), f.topLeft);
    ASSERT_EQ (f.content->list.getSelectedRow(), 12 + 15);

    // Collapse "User Presets": 12 factory rows + 4 = 16 rows, still the tallest menu.
    const auto userRow = indexOfRow (*f.content, folderRow, "User Presets");
    f.click (userRow);

    EXPECT_FALSE (expanded.at ("User Presets"));
    EXPECT_EQ (f.content->list.getSelectedRow(), -1);
    EXPECT_EQ (f.content->getHeight(), 316);
    // The User folder at row 12 would go to the top, but with 16 rows the view can scroll down
    // only 5 rows.
    EXPECT_EQ (viewY (*f.content), (16 - 11) * rowHeight) << "the folder row as near the top as the list scrolls";

    // Collapse "Factory" too: 5 rows, the menu shrinks upwards from its top edge.
    f.click (indexOfRow (*f.content, folderRow, "Factory"));
    EXPECT_EQ (f.content->visibleRows.size(), 5u);
    // The Factory folder, the User Presets folder and the three actions give 8 + 5 × 28 = 148. The
    // box keeps its top-left at 172,55 and loses height at the bottom.
    EXPECT_EQ (f.content->getHeight(), 148);
    EXPECT_EQ (viewY (*f.content), 0);
    ASSERT_TRUE (pumpUntilTimersDueWithin (20));
    EXPECT_EQ (f.box->getBounds(), juce::Rectangle<int> (172, 55, 462, 148));

    // Expand "User Presets" again: it goes to the top, the menu grows downwards.
    f.click (indexOfRow (*f.content, folderRow, "User Presets"));
    // There are 25 rows again. The User folder, now at row 1, is scrolled to the top, and the
    // current preset is not selected again.
    EXPECT_EQ (viewY (*f.content), 1 * rowHeight);
    EXPECT_EQ (f.content->list.getSelectedRow(), -1);
    ASSERT_TRUE (pumpUntilTimersDueWithin (20));
    EXPECT_EQ (f.box->getBounds(), juce::Rectangle<int> (172, 55, 462, 316));
    EXPECT_FALSE (f.dismissed()) << "folder clicks keep the menu open";
}

TEST (PresetCalloutContentTest, FolderToggledWhileFadingInKeepsItsNewSize)
{
    CalloutFixture f (rowsFor (userPresetNames (20), {}));
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // A fade-in is running on the box when the folder is clicked.
    f.box->setAlpha (0.0f);
    animator.fadeIn (f.box.get(), 150);
    ASSERT_TRUE (animator.isAnimating (f.box.get()));

    f.click (indexOfRow (*f.content, folderRow, "User Presets"));

    // A fade left running would put the opening size back when it ends.
    EXPECT_FALSE (animator.isAnimating (f.box.get()));
    EXPECT_EQ (f.box->getAlpha(), 1.0f);
    // Collapsing the only folder leaves four rows: 8 + 4 × 28 = 120.
    EXPECT_EQ (f.box->getBounds(), juce::Rectangle<int> (172, 55, 462, 120));
}

//==============================================================================
TEST (PresetCalloutContentTest, ClicksCallBackAndClose)
{
    struct Case
    {
        const char* what;
        juce::String activeKey;   // "User/..." allows deleting
        PresetMenuEntryKind kind;
        juce::String key;
        juce::StringArray selected;
        int saves, deletes;
        bool closes;
    };

    // A preset row calls back with its key, even when it is already current. Save and a usable
    // Delete call back and close. A dimmed Delete closes without calling back. The separator,
    // folder and notice rows keep the menu open.
    const Case cases[] {
        { "a preset", "Factory/Default", presetRow, "User/Kick", { "User/Kick" }, 0, 0, true },
        { "the current preset", "User/Kick", presetRow, "User/Kick", { "User/Kick" }, 0, 0, true },
        { "Save Preset", "Factory/Default", savePresetRow, {}, {}, 1, 0, true },
        { "Delete Current Preset", "User/Kick", deletePresetRow, {}, {}, 0, 1, true },
        { "the dimmed Delete Current Preset", "Factory/Default", deletePresetRow, {}, {}, 0, 0, true },
        { "the separator", "User/Kick", separatorRow, {}, {}, 0, 0, false },
        { "a folder", "User/Kick", folderRow, "Factory", {}, 0, 0, false },
        { "the notice", "User/Kick", noticeRow, {}, {}, 0, 0, false },
    };

    for (const auto& c : cases)
    {
        auto rows = rowsFor ({ "Factory/Default", "User/Kick" }, c.activeKey);
        // Appends the notice row so that its click can be tested along with the others.
        appendPresetMenuNotice (rows.rows, "Not all presets are shown");
        CalloutFixture f (rows);
        const auto row = indexOfRow (*f.content, c.kind, c.key);
        ASSERT_GE (row, 0) << c.what;

        f.click (row);

        EXPECT_EQ (f.calls.selected, c.selected) << c.what;
        EXPECT_EQ (f.calls.saves, c.saves) << c.what;
        EXPECT_EQ (f.calls.deletes, c.deletes) << c.what;
        EXPECT_EQ (f.dismissed(), c.closes) << c.what;

        if (! c.closes)
        {
            // A row that keeps the menu open is not left selected either.
            EXPECT_EQ (f.content->list.getSelectedRow(), -1) << c.what;
        }
    }
}

TEST (PresetCalloutContentTest, ClicksOutsideTheRowsDoNothing)
{
    CalloutFixture f (rowsFor ({ "User/Kick" }, "User/Kick"));

    // A row below zero, one past the last and far beyond are all ignored: nothing is called back
    // and the box stays.
    for (auto row : { -1, (int) f.content->visibleRows.size(), 1000 })
        f.click (row);

    EXPECT_TRUE (f.calls.selected.isEmpty());
    EXPECT_FALSE (f.dismissed());
}

//==============================================================================
TEST (PresetCalloutContentTest, RowBackgrounds)
{
    // Hovered rows use the theme's hover colour at a fixed alpha, and rows without a background
    // stay fully transparent.
    const auto hover = Theme::rowHover.withAlpha ((juce::uint8) 0xD9);
    const auto none = juce::Colours::transparentBlack;

    struct Case
    {
        const char* what;
        PresetMenuEntryKind kind;
        bool current, hovered, selected, canDelete;
        juce::Colour fill;
    };

    // The current preset always shows the selected colour, hovered or not. Other presets show
    // hover but never selection. Save and a usable Delete show selection. A dimmed Delete shows
    // hover only. Folder, separator and notice rows draw no background at all.
    const Case cases[] {
        { "current preset", presetRow, true, false, false, true, Theme::rowSelected },
        { "current preset, hovered", presetRow, true, true, false, true, Theme::rowSelected },
        { "preset, hovered", presetRow, false, true, false, true, hover },
        { "preset, selected only", presetRow, false, false, true, true, none },
        { "save, selected", savePresetRow, false, false, true, false, Theme::rowSelected },
        { "save, hovered", savePresetRow, false, true, false, false, hover },
        { "delete, selected", deletePresetRow, false, false, true, true, Theme::rowSelected },
        { "dimmed delete, selected", deletePresetRow, false, false, true, false, none },
        { "dimmed delete, hovered", deletePresetRow, false, true, false, false, hover },
        { "folder, hovered and selected", folderRow, false, true, true, true, none },
        { "separator, hovered and selected", separatorRow, false, true, true, true, none },
        { "notice, hovered and selected", noticeRow, false, true, true, true, none },
    };

    for (const auto& c : cases)
    {
        Calls calls;
        PresetMenuRows rows;
        // One row only; a folder row needs a name and key.
        rows.rows = { { c.kind, c.kind == folderRow ? "F" : "", c.kind == folderRow ? "F" : "", c.current } };
        rows.canDelete = c.canDelete;
        auto content = makeContent (rows, calls, nullptr);
        // Sets hoveredRow directly, so no mouse movement is needed.
        content->list.hoveredRow = c.hovered ? 0 : -1;

        auto image = test::blankImage (454, rowHeight);
        {
            juce::Graphics g (image);
            content->paintListBoxItem (0, g, image.getWidth(), image.getHeight(), c.selected);
        }

        // Right of every text and left of the folder icon, inside the rounded background; the
        // image stores premultiplied colours, so a translucent fill reads back within 1 or 2.
        const auto pixel = image.getPixelAt (380, rowHeight / 2 - 4);
        // Alpha is compared exactly; the colour channels are compared only when there is a fill to
        // read them from.
        EXPECT_EQ (pixel.getAlpha(), c.fill.getAlpha()) << c.what;

        if (! c.fill.isTransparent())
        {
            EXPECT_NEAR (pixel.getRed(), c.fill.getRed(), 2) << c.what;
            EXPECT_NEAR (pixel.getGreen(), c.fill.getGreen(), 2) << c.what;
            EXPECT_NEAR (pixel.getBlue(), c.fill.getBlue(), 2) << c.what;
        }
    }
}

TEST (PresetCalloutContentTest, DimmedDeleteRowIsDrawnInTheDarkRowColour)
{
    // Returns the brightness of the brightest fully opaque pixel, so antialiased edges do not
    // count. White text gives 1.
    const auto brightestPixel = [] (bool canDelete)
    {
        Calls calls;
        PresetMenuRows rows;
        rows.rows = { { deletePresetRow, {}, {}, false } };
        rows.canDelete = canDelete;
        auto content = makeContent (rows, calls, nullptr);

        auto image = test::blankImage (454, rowHeight);
        {
            juce::Graphics g (image);
            content->paintListBoxItem (0, g, image.getWidth(), image.getHeight(), false);
        }

        float brightest = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() == 255)
                    brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());

        return brightest;
    };

    EXPECT_FLOAT_EQ (brightestPixel (true), 1.0f);
    // When nothing can be deleted, the row's text is drawn too dark to pass 0.15.
    EXPECT_LT (brightestPixel (false), 0.15f);
}

TEST (PresetCalloutContentTest, PaintersStayInsideTheirArea)
{
    struct Coverage
    {
        // Each counter keeps the highest alpha seen on its side of the area.
        int inside = 0, outside = 0;   // the highest alpha inside and outside the area
        bool onlyWhite = true;
    };

    const auto paint = [] (auto&& draw, juce::Rectangle<int> area)
    {
        auto image = test::blankImage (60, 40);
        {
            juce::Graphics g (image);
            draw (g);
        }

        Coverage coverage;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                auto& highest = area.contains (x, y) ? coverage.inside : coverage.outside;
                highest = juce::jmax (highest, (int) pixel.getAlpha());

                // unpremultiplied edge pixels are only nearly white
                if (pixel.getAlpha() > 64 && pixel.getBrightness() < 0.97f)
                    coverage.onlyWhite = false;
            }

        return coverage;
    };

    // The areas are grown by the stroke's half width.
    const auto tick = paint ([] (juce::Graphics& g) { drawCurrentMarker (g, { 10.0f, 10.0f, 12.0f, 16.0f }); },
                             { 9, 9, 14, 18 });
    // The tick's rectangle 10,10,12,16, grown by 1 px on each side, gives 9,9,14,18. The tick is
    // fully opaque inside it and draws nothing outside.
    EXPECT_EQ (tick.inside, 255);
    EXPECT_EQ (tick.outside, 0);
    EXPECT_TRUE (tick.onlyWhite);

    // In a 20 x 16 area the icon fills the centred 16 x 16 square.
    const auto icon = [&paint] (float alpha)
    {
        // The 16 × 16 square centred in 20,10,20,16 starts at x 22. Grown by 1 px, it becomes
        // 21,9,18,18.
        return paint ([alpha] (juce::Graphics& g) { drawFolderIcon (g, { 20.0f, 10.0f, 20.0f, 16.0f }, alpha); },
                      { 21, 9, 18, 18 });
    };

    const auto expanded = icon (0.9f), collapsed = icon (0.45f), hidden = icon (0.0f), clamped = icon (3.0f);
    EXPECT_EQ (expanded.outside, 0);
    EXPECT_GT (expanded.inside, 150);
    // The icon's alpha scales its coverage: 0.45 peaks at about half of 0.9's peak.
    EXPECT_NEAR (collapsed.inside * 2, expanded.inside, 3);
    EXPECT_TRUE (expanded.onlyWhite);
    EXPECT_EQ (hidden.inside, 0);
    // An alpha of 0 draws nothing, and an alpha of 3 draws no weaker than 0.9.
    EXPECT_GE (clamped.inside, expanded.inside);
}

} // namespace tarno::gui
