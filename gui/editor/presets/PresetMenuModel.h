#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace tarno::gui
{
/** One preset of the editor's list: its key ("Factory/Default", "User/Drums/Kick") and the name
    it is shown with. In the editor's list the name is the key; in a menu model it is the part
    after the last '/'. */
struct PresetListEntry
{
    juce::String key;
    juce::String name;
};

/** The editor's preset list grouped for the preset menu: the presets of every folder but
    "User", by folder name (plain code-point order of the map, so "Drums" and "drums" are two
    folders), and the user presets together with the keys that have no folder. */
struct PresetMenuModel
{
    std::map<juce::String, std::vector<PresetListEntry>> folders;
    std::vector<PresetListEntry> userPresets;
};

/** What a row of the preset menu is. */
enum PresetMenuEntryKind : int
{
    folderRow = 0,
    presetRow = 1,
    separatorRow = 2,
    savePresetRow = 3,
    deletePresetRow = 4,
    noticeRow = 5
};

/** One row of the preset menu.
    - folder: key = the folder name as written in the keys, name = the same in upper case;
    - preset: key = the preset key, name = the display name, isCurrent when the key equals the
      active slot's key exactly;
    - separator, "Save Preset", "Delete Current Preset": empty key and name;
    - notice: empty key, name = the text shown. */
struct PresetMenuEntry
{
    PresetMenuEntryKind kind = presetRow;
    juce::String key;
    juce::String name;
    bool isCurrent = false;
};

/** The rows of the preset menu and whether "Delete Current Preset" is enabled. */
struct PresetMenuRows
{
    std::vector<PresetMenuEntry> rows;
    bool canDelete = false;
};

/** The ordering of the whole preset browser: juce::String::compareNatural, case ignored
    (Kick 2 before Kick 10). Texts that it finds equal but that differ ("Kick", "kick") are
    ordered by their code points, so every sort gives the same order. */
bool naturalLess (const juce::String& a, const juce::String& b);

/** The same on the lower-cased texts; ties again by the code points of the texts as given. */
bool naturalLessLowerCase (const juce::String& a, const juce::String& b);

/** The editor's preset list from the manager's names, sorted naturally, each entry's key and
    name being the name. Every name is kept: "User/Kick" and "User/kick" are two presets where
    file names are case-sensitive. */
std::vector<PresetListEntry> makePresetList (const juce::StringArray& names);

/** The index of the entry whose key is key exactly, else of the one entry whose key equals it
    ignoring case; -1 when there is none, or several that differ from it only in case. */
int findPresetListIndex (const std::vector<PresetListEntry>& presetList, const juce::String& key);

/** Splits a key at its first '/': folder = the text before it, name = the text after the
    last '/'. False for a bare key, a key starting with '/', one ending with its first '/',
    or when folder or name comes out empty ("a//" gives false). */
bool splitPresetKey (const juce::String& key, juce::String& folderOut, juce::String& nameOut);

/** Orders one folder's presets: natural order of the lower-cased names, except that in the
    factory folder "Factory/Default" (any case) comes first. */
struct PresetEntryLess
{
    bool isFactoryFolder = false;

    bool operator() (const PresetListEntry& a, const PresetListEntry& b) const;
};

/** Groups a sorted preset list by folder (see PresetMenuModel). Folders written "User" in any
    case and bare keys go to the user presets; every folder is sorted with PresetEntryLess, the
    user presets by key. An empty list gives the single user entry "Default" with the key
    "Factory/Default". */
PresetMenuModel buildPresetMenuModel (const std::vector<PresetListEntry>& presetList);

/** The preset menu's rows: the folders ("Factory" first, the others in natural order of their
    lower-cased names) with their presets, the "User Presets" folder row (always) with the user
    presets, then a separator, "Save Preset" and "Delete Current Preset".
    canDelete: the trimmed active key is not empty and does not start with "Factory/" (any case). */
PresetMenuRows buildPresetMenuRows (const PresetMenuModel& model, const juce::String& activeKey);

/** Appends a notice as the menu's last row, a text that cannot be clicked (why presets are
    missing from the menu, for example). An empty notice appends nothing. */
void appendPresetMenuNotice (std::vector<PresetMenuEntry>& rows, const juce::String& notice);

/** The rows the menu shows, in order: folder rows, the action rows and a notice always, preset
    rows only below an expanded folder (so the "User Presets" row governs the user presets).
    A folder without an entry in the map counts as expanded; a folder row with an empty key is
    looked up by its name. */
std::vector<PresetMenuEntry> selectVisibleMenuRows (const std::vector<PresetMenuEntry>& rows,
                                                    const std::map<juce::String, bool>& expandedMap);

/** The number of rows selectVisibleMenuRows() keeps; sets the menu's height. */
int countVisibleMenuRows (const std::vector<PresetMenuEntry>& rows,
                          const std::map<juce::String, bool>& expandedMap);

/** The map key of a folder row: its key, or its name when the key is empty. */
const juce::String& folderMapKey (const PresetMenuEntry& folderRowEntry);

} // namespace tarno::gui
