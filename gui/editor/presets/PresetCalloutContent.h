#pragma once

#include "gui/editor/presets/PresetMenuModel.h"
#include "gui/toolkit/HoverListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace tarno::gui
{
/** The preset menu's content: a card with a scrolling list of folder headings, presets (the
    current one ticked), a separator, "Save Preset" and "Delete Current Preset", and at times a
    notice below them that cannot be clicked.

    Folder rows expand and collapse; their state lives in a map the owner hands over (the
    editor keeps one per window, so the state holds from one opening to the next) and the
    content grows or shrinks to its rows, at most maxVisibleRows of rowHeight pixels. Inside a
    juce::CallOutBox the box follows, keeping its top edge. Choosing a row calls one of the
    callbacks and dismisses the enclosing call-out box; a click on "Delete Current Preset"
    while deleting is not allowed only dismisses it.

    Message thread only.
*/
class PresetCalloutContent : public juce::Component,
                             public juce::ListBoxModel
{
public:
    static constexpr int menuWidth = 462;
    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 11;
    static constexpr int listInset = 4;

    /** The height of a menu showing this many rows: at most maxVisibleRows of rowHeight, plus
        the list's inset above and below. */
    static int heightForRows (int visibleRowCount) noexcept;

    /** Takes the rows built by buildPresetMenuRows(). folderExpanded may be null; the content
        then keeps its own map. Every folder shown without an entry in the map is entered as
        expanded. The current preset, when its folder is expanded, is selected and scrolled
        into view at the first layout. */
    PresetCalloutContent (std::vector<PresetMenuEntry> rows,
                          std::function<void (const juce::String&)> onSelect,
                          std::function<void()> onSave,
                          std::function<void()> onDelete,
                          bool canDelete,
                          std::map<juce::String, bool>* folderExpanded);

    //==============================================================================
    /** Whether a folder row is expanded; a folder without an entry counts as expanded. */
    bool isFolderExpanded (const PresetMenuEntry& folderRowEntry) const;

    /** Flips a folder and shows that folder row at the top of the list, nothing selected. */
    void toggleFolder (const PresetMenuEntry& folderRowEntry);

    /** Works out the visible rows again and fits the size to them. With a focus folder key
        the folder row of that key (case ignored; the first row when none matches) goes to the
        top and nothing is selected; without one the view position stays and the current
        preset is selected and scrolled into view. */
    void rebuildVisibleRows (const juce::String& focusFolderKey);

    /** Sets the height for the visible rows. Inside a call-out box the box takes the same
        size and keeps its top-left corner. */
    void fitToRows();

    /** Scrolls so that the row is second from the top (the first for row 0), as far as the
        list scrolls. */
    void scrollRowIntoView (int row);

    //==============================================================================
    /** @internal */
    void paint (juce::Graphics&) override;
    /** @internal */
    void resized() override;
    /** @internal */
    int getNumRows() override;
    /** @internal */
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    /** @internal */
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    //==============================================================================
    std::vector<PresetMenuEntry> visibleRows;
    std::vector<PresetMenuEntry> allRows;
    std::map<juce::String, bool>* folderExpanded = nullptr;
    std::map<juce::String, bool> ownFolderExpanded;
    std::function<void (const juce::String&)> onSelect;
    std::function<void()> onSave;
    std::function<void()> onDelete;
    bool canDelete = false;
    bool pendingInitialSelection = false;
    HoverListBox list { "PresetList", this };

private:
    std::map<juce::String, bool>& expandedMap();
    const std::map<juce::String, bool>& expandedMap() const;
    /** The first visible preset row marked current, or -1. */
    int findCurrentVisibleRow() const;
    void selectCurrentRow();
    void dismissEnclosingCallout();
    void paintRowBackground (juce::Graphics&, const PresetMenuEntry&, int width, int height,
                             bool rowIsSelected, bool hovered) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};

/** Moves a call-out box's top-left corner to the point, now and once more a millisecond later
    (when the box still exists), after JUCE has had its turn at placing the box. */
void placeCalloutTopLeft (juce::CallOutBox& box, juce::Point<int> topLeft);

/** The tick at the current preset: a white stroke of width 2 through three points of the area. */
void drawCurrentMarker (juce::Graphics&, juce::Rectangle<float> area);

/** A folder outline with rounded corners in the largest square centred in the area, stroked
    in white at the given alpha (0..1; 0.9 for an expanded folder, 0.45 for a collapsed one). */
void drawFolderIcon (juce::Graphics&, juce::Rectangle<float> area, float alpha);

} // namespace tarno::gui
