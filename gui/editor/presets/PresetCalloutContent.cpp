/*
 * Builds the preset menu's content: a card-painted component that serves as the ListBoxModel of
 * the HoverListBox it holds. The constructor keeps the rows in allRows and enters folders in the
 * expansion map. rebuildVisibleRows() then filters allRows through selectVisibleMenuRows() into
 * visibleRows, which painting and clicks index into. After each rebuild, fitToRows() resizes the
 * content and, inside a CallOutBox, the box too, pinning its top-left corner through
 * placeCalloutTopLeft(). Clicks on folder rows flip the map and rebuild; clicks on preset, save
 * and delete rows run a callback and then dismiss the box if the content still exists.
 */
#include "gui/editor/presets/PresetCalloutContent.h"

#include "gui/toolkit/CardPainter.h"
#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/TextDirection.h"
#include "gui/toolkit/Theme.h"

namespace tarno::gui
{
namespace
{
    const juce::Colour scrollThumbColour { 0x80FFFFFF };
    const juce::Colour scrollTrackColour { 0xFF383838 };
    // Hover fill alpha: 217 of 255, about 85% opacity.
    constexpr juce::uint8 rowHoverAlpha = 0xD9;
    constexpr float cardCornerRadius = 12.0f;
    constexpr float rowCornerRadius = 12.0f;

    constexpr float folderFontHeight = 18.0f;
    constexpr float rowFontHeight = 17.0f;
    constexpr float noticeFontHeight = 14.0f;   // a sentence, in the width of a preset name
    constexpr int textLeft = 10;
    constexpr int scrollBarAllowance = 20;   // kept free at the right of every text
    constexpr int folderIconAllowance = 26;  // folder names stop short of the icon
    // Folder icon opacity, brighter for an expanded folder.
    constexpr float expandedIconAlpha = 0.9f;
    constexpr float collapsedIconAlpha = 0.45f;
    constexpr int markerWidth = 16;          // the tick's column in the current preset's row

    // The texts are indented with spaces so that the names line up with the tick's gap.
    const juce::String currentPresetIndent { "  " };
    const juce::String presetIndent { "       " };
} // namespace

//==============================================================================
int PresetCalloutContent::heightForRows (int visibleRowCount) noexcept
{
    // For example, 3 rows give 28 * 3 + 2 * 4 = 92 pixels; 20 rows are capped at 11, giving 316; a
    // negative count gives just the 8 pixels of inset.
    return rowHeight * juce::jlimit (0, maxVisibleRows, visibleRowCount) + 2 * listInset;
}

PresetCalloutContent::PresetCalloutContent (std::vector<PresetMenuEntry> rows,
                                            std::function<void (const juce::String&)> selectCallback,
                                            std::function<void()> saveCallback,
                                            std::function<void()> deleteCallback,
                                            bool deleteAllowed,
                                            std::map<juce::String, bool>* expandedFolders)
    : allRows (std::move (rows)),
      folderExpanded (expandedFolders),
      onSelect (std::move (selectCallback)),
      onSave (std::move (saveCallback)),
      onDelete (std::move (deleteCallback)),
      canDelete (deleteAllowed)
{
    // Not opaque, because the card's rounded corners leave the corners of the bounds unpainted.
    setOpaque (false);
    addAndMakeVisible (list);
    list.setMultipleSelectionEnabled (false);
    list.setRowHeight (rowHeight);

    // Transparent list colours let the card show through.
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, scrollThumbColour);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, scrollTrackColour);

    // emplace leaves existing entries alone, so a folder collapsed in an earlier opening stays
    // collapsed; only folders new to the map start expanded.
    for (const auto& row : allRows)
        if (row.kind == folderRow)
            expandedMap().emplace (folderMapKey (row), true);

    // An empty key keeps the view position and selects the current preset.
    rebuildVisibleRows ({});

    // The selection is repeated in the first resized(), because at construction the list has zero
    // width. The flag is set after the rebuild, so the resize that the rebuild itself causes does
    // not consume it.
    if (const auto current = findCurrentVisibleRow(); current >= 0)
    {
        list.selectRow (current, true, true);
        pendingInitialSelection = true;
    }

    setWantsKeyboardFocus (true);
}

std::map<juce::String, bool>& PresetCalloutContent::expandedMap()
{
    // With no owner map, the content's own map holds the state for this opening only.
    return folderExpanded != nullptr ? *folderExpanded : ownFolderExpanded;
}

const std::map<juce::String, bool>& PresetCalloutContent::expandedMap() const
{
    return folderExpanded != nullptr ? *folderExpanded : ownFolderExpanded;
}

//==============================================================================
bool PresetCalloutContent::isFolderExpanded (const PresetMenuEntry& folderRowEntry) const
{
    const auto& map = expandedMap();
    const auto it = map.find (folderMapKey (folderRowEntry));
    return it == map.end() || it->second;
}

void PresetCalloutContent::toggleFolder (const PresetMenuEntry& folderRowEntry)
{
    // The row may live in visibleRows, which the rebuild replaces.
    const auto key = folderMapKey (folderRowEntry);
    // operator[] creates the entry when absent, after isFolderExpanded() has already read it as
    // expanded, so the first toggle collapses the folder.
    expandedMap()[key] = ! isFolderExpanded (folderRowEntry);
    rebuildVisibleRows (key);
}

void PresetCalloutContent::rebuildVisibleRows (const juce::String& focusFolderKey)
{
    auto* viewport = list.getViewport();
    // Read before updateContent(), which may move the view, so that it can be restored below.
    const auto rememberedPosition = viewport->getViewPosition();

    visibleRows = selectVisibleMenuRows (allRows, expandedMap());
    list.updateContent();
    fitToRows();

    if (focusFolderKey.isNotEmpty())
    {
        // Falls back to row 0 when no folder row matches.
        int index = 0;

        for (int i = 0; i < (int) visibleRows.size(); ++i)
        {
            const auto& row = visibleRows[(size_t) i];

            if (row.kind == folderRow && folderMapKey (row) == focusFolderKey)
            {
                index = i;
                break;
            }
        }

        // Puts the folder row at the top; for example, index 5 scrolls to y = 140.
        viewport->setViewPosition (viewport->getViewPositionX(), index * rowHeight);
        // After a toggle, save and delete rows lose any selection fill.
        list.deselectAllRows();
    }
    else
    {
        viewport->setViewPosition (rememberedPosition);
        selectCurrentRow();
    }

    repaint();
}

void PresetCalloutContent::fitToRows()
{
    const auto h = heightForRows ((int) visibleRows.size());

    // An unchanged height returns early and leaves the box where it is.
    if (h == getHeight())
        return;

    auto* box = findParentComponentOfClass<juce::CallOutBox>();

    // Outside a box, as during construction, only the content is resized.
    if (box == nullptr)
    {
        setSize (getWidth(), h);
        return;
    }

    // A fade-in that is still running would put the box back to its opening size when it
    // ends, so it ends here.
    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (animator.isAnimating (box))
    {
        animator.cancelAnimation (box, false);
        // Full alpha, since the cancelled fade may have stopped part way.
        box->setAlpha (1.0f);
    }

    // Resizing the content makes the box place itself anew; it keeps its top edge instead.
    const auto topLeft = box->getPosition();
    setSize (getWidth(), h);
    box->setSize (getWidth(), h);
    placeCalloutTopLeft (*box, topLeft);
}

void PresetCalloutContent::scrollRowIntoView (int row)
{
    auto* viewport = list.getViewport();
    // One row of context stays above: row 5 scrolls to y = 4 * 28 = 112, and row 0 to y = 0.
    viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, row - 1) * rowHeight);
}

int PresetCalloutContent::findCurrentVisibleRow() const
{
    for (int i = 0; i < (int) visibleRows.size(); ++i)
        if (visibleRows[(size_t) i].kind == presetRow && visibleRows[(size_t) i].isCurrent)
            return i;

    return -1;
}

void PresetCalloutContent::selectCurrentRow()
{
    const auto current = findCurrentVisibleRow();

    // With the current preset in a collapsed folder, or absent, nothing is selected.
    if (current < 0)
    {
        list.deselectAllRows();
        return;
    }

    list.selectRow (current, true, true);
    scrollRowIntoView (current);
}

//==============================================================================
void PresetCalloutContent::paint (juce::Graphics& g)
{
    // Fills the whole bounds with a card tinted from the theme's hover control fill.
    auto style = makeTintedCardStyle (Theme::controlFillHover);
    style.cornerRadius = cardCornerRadius;
    drawCard (g, getLocalBounds().toFloat(), style);
}

void PresetCalloutContent::resized()
{
    // The list sits listInset pixels inside the card on every side, never at a negative size.
    list.setBounds (listInset, listInset, juce::jmax (0, getWidth() - 2 * listInset),
                    juce::jmax (0, getHeight() - 2 * listInset));

    // Runs once, at the first layout after the constructor found a current row.
    if (pendingInitialSelection)
    {
        pendingInitialSelection = false;
        selectCurrentRow();
    }
}

int PresetCalloutContent::getNumRows()
{
    return (int) visibleRows.size();
}

void PresetCalloutContent::paintRowBackground (juce::Graphics& g, const PresetMenuEntry& row, int width,
                                               int height, bool rowIsSelected, bool hovered) const
{
    // A default juce::Colour is transparent, so folder, separator and notice rows, and kinds
    // matching no case below, get no fill.
    juce::Colour fill;

    if (row.kind == presetRow)
    {
        // Preset rows are filled by being current, not by list selection; a hovered current row
        // keeps the selected fill.
        if (row.isCurrent)
            fill = Theme::rowSelected;
        else if (hovered)
            fill = Theme::rowHover.withAlpha (rowHoverAlpha);
    }
    else if (row.kind == savePresetRow || row.kind == deletePresetRow)
    {
        // Save takes the selected fill whenever selected, delete only when allowed; a disallowed
        // delete row gets at most the hover fill.
        if (rowIsSelected && (row.kind == savePresetRow || canDelete))
            fill = Theme::rowSelected;
        else if (hovered)
            fill = Theme::rowHover.withAlpha (rowHoverAlpha);
    }

    if (fill.isTransparent())
        return;

    g.setColour (fill);
    // Inset 4 pixels left and right and 2 above and below: a 454 by 28 row gives a 446 by 24
    // rounded fill.
    g.fillRoundedRectangle (juce::Rectangle<int> (4, 2, juce::jmax (0, width - 8), juce::jmax (0, height - 4)).toFloat(),
                            rowCornerRadius);
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (rowNumber < 0 || rowNumber >= (int) visibleRows.size())
        return;

    const auto& row = visibleRows[(size_t) rowNumber];
    // Hover comes from the list's hoveredRow, not from the selection flag.
    paintRowBackground (g, row, width, height, rowIsSelected, rowNumber == list.hoveredRow);

    // Text stays scrollBarAllowance pixels clear of the right edge; a 454-wide row leaves 434.
    const auto w2 = juce::jmax (0, width - scrollBarAllowance);
    const auto drawRowText = [&g] (const juce::String& text, juce::Rectangle<int> area)
    {
        g.drawText (text, area, juce::Justification::centredLeft, true);
    };

    g.setColour (Theme::white);

    switch (row.kind)
    {
        case folderRow:
            g.setFont (juce::Font (makeMontserratBoldFontWithFallback (folderFontHeight)));
            // The folder name stops 26 pixels short of that, 408 in the example, clear of the icon
            // drawn 30 pixels from the right edge.
            drawRowText (isolateTextDirection (row.name), { textLeft, 0, w2 - juce::jmin (w2, folderIconAllowance), juce::jmax (0, height) });
            drawFolderIcon (g, juce::Rectangle<int> (width - 30, 6, 20, juce::jmax (0, height - 12)).toFloat(),
                            isFolderExpanded (row) ? expandedIconAlpha : collapsedIconAlpha);
            break;

        case presetRow:
            g.setFont (juce::Font (makeMontserratMediumFontWithFallback (rowFontHeight)));

            if (row.isCurrent)
            {
                // The tick's column is markerWidth wide unless the text area is narrower. In a
                // 28-high row the tick is drawn in a 12 by 16 area at x = 12, and the name starts
                // after the column.
                const auto m = juce::jmin (w2, markerWidth);
                drawCurrentMarker (g, juce::Rectangle<int> (12, 6, juce::jmax (0, m - 4), juce::jmax (0, height - 12)).toFloat());
                drawRowText (currentPresetIndent + isolateTextDirection (row.name), { m + textLeft, 0, w2 - m, height });
            }
            else
            {
                // Other names start at textLeft; the longer space indent lines them up with the
                // current name after its tick.
                drawRowText (presetIndent + isolateTextDirection (row.name), { textLeft, 0, w2, height });
            }
            break;

        case separatorRow:
            g.setColour (Theme::black);
            // A one-pixel line across the middle of the row, 8 pixels in from each side.
            g.drawLine (8.0f, (float) (height / 2), (float) (width - 8), (float) (height / 2), 1.0f);
            break;

        case savePresetRow:
            g.setFont (juce::Font (makeMontserratMediumFontWithFallback (rowFontHeight)));
            drawRowText ("Save Preset", { textLeft, 0, w2, height });
            break;

        case deletePresetRow:
            g.setFont (juce::Font (makeMontserratMediumFontWithFallback (rowFontHeight)));
            // Without permission to delete, the text is drawn in the selected-row colour rather
            // than white.
            g.setColour (canDelete ? Theme::white : Theme::rowSelected);
            drawRowText ("Delete Current Preset", { textLeft, 0, w2, height });
            break;

        case noticeRow:
            g.setFont (juce::Font (makeMontserratMediumFontWithFallback (noticeFontHeight)));
            // The notice is drawn smaller, in the hover colour and without the presets' indent; a
            // click on it only clears the selection.
            g.setColour (Theme::rowHover);
            drawRowText (row.name, { textLeft, 0, w2, height });
            break;

        default:
            break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int rowNumber, const juce::MouseEvent&)
{
    if (rowNumber < 0 || rowNumber >= (int) visibleRows.size())
        return;

    // A copy: toggling a folder replaces visibleRows, and a callback may do anything.
    const auto row = visibleRows[(size_t) rowNumber];
    // Guards the dismissal below, since a callback may delete this content.
    const SafePointer<PresetCalloutContent> safeThis (this);

    switch (row.kind)
    {
        case folderRow:
            // Folder clicks keep the menu open.
            toggleFolder (row);
            list.deselectAllRows();
            return;

        case separatorRow:
        case noticeRow:
            list.deselectAllRows();
            return;

        case presetRow:
            list.selectRow (rowNumber, true, true);

            if (rowNumber < (int) visibleRows.size() && onSelect)
                onSelect (row.key);
            break;

        case savePresetRow:
            if (onSave)
                onSave();
            break;

        case deletePresetRow:
            // A disallowed delete runs no callback but still falls through to the dismissal.
            if (onDelete && canDelete)
                onDelete();
            break;

        default:
            return;
    }

    if (safeThis != nullptr)
        dismissEnclosingCallout();
}

void PresetCalloutContent::dismissEnclosingCallout()
{
    // Does nothing when the content is not inside a call-out box.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

//==============================================================================
void placeCalloutTopLeft (juce::CallOutBox& box, juce::Point<int> topLeft)
{
    constexpr int replaceDelayMs = 1;

    // Moves the box now and again after the delay, so the second move overrides any placement the
    // box makes in between. The SafePointer skips the second move if the box is gone.
    box.setTopLeftPosition (topLeft);
    juce::Timer::callAfterDelay (replaceDelayMs,
                                 [safeBox = juce::Component::SafePointer<juce::CallOutBox> (&box), topLeft]
                                 {
                                     if (safeBox != nullptr)
                                         safeBox->setTopLeftPosition (topLeft);
                                 });
}

void drawCurrentMarker (juce::Graphics& g, juce::Rectangle<float> r)
{
    juce::Path tick;
    // Three points given as fractions of the area. For a 12 by 16 area at (12, 6), the stroke runs
    // from (13.8, 14.8) down to (16.8, 18.8) and up to (22.2, 9.2).
    tick.startNewSubPath (r.getX() + 0.15f * r.getWidth(), r.getY() + 0.55f * r.getHeight());
    tick.lineTo (r.getX() + 0.4f * r.getWidth(), r.getY() + 0.8f * r.getHeight());
    tick.lineTo (r.getX() + 0.85f * r.getWidth(), r.getY() + 0.2f * r.getHeight());

    g.setColour (Theme::white);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> r, float alpha)
{
    // s is the side of the centred square, and c is the corner radius, 18% of s up to 3 pixels. A
    // 20 by 16 area gives s = 16 and c = 2.88, with the square starting 2 pixels in from the left.
    const auto s = juce::jmin (r.getWidth(), r.getHeight());
    const auto c = juce::jmin (0.18f * s, 3.0f);
    const auto left = r.getX() + (r.getWidth() - s) / 2.0f;
    const auto top = r.getY() + (r.getHeight() - s) / 2.0f;
    const auto right = left + s;
    const auto bottom = top + s;
    const auto bodyTop = top + 0.33f * s;
    const auto tabTop = top + 0.18f * s;

    // The outline runs along the body's top edge, up over the tab between 0.2 s and 0.65 s, and
    // round the four rounded corners back to its start point.
    juce::Path folder;
    folder.startNewSubPath (left + c, bodyTop);
    folder.lineTo (left + 0.1f * s, bodyTop);
    folder.lineTo (left + 0.2f * s, tabTop);
    folder.lineTo (left + 0.65f * s, tabTop);
    folder.lineTo (left + 0.75f * s, bodyTop);
    folder.lineTo (right - c, bodyTop);
    folder.quadraticTo (right, bodyTop, right, bodyTop + c);
    folder.lineTo (right, bottom - c);
    folder.quadraticTo (right, bottom, right - c, bottom);
    folder.lineTo (left + c, bottom);
    folder.quadraticTo (left, bottom, left, bottom - c);
    folder.lineTo (left, bodyTop + c);
    folder.quadraticTo (left, bodyTop, left + c, bodyTop);

    // The alpha becomes a byte clamped to 0..255: 0.9 maps to about 230 and 0.45 to 115.
    const auto alphaByte = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f));
    g.setColour (Theme::white.withAlpha (alphaByte));
    g.strokePath (folder, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace tarno::gui
