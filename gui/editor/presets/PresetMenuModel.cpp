/*
 * Turns the preset manager's names into the preset menu in three stages. makePresetList sorts the
 * names into key/name entries. buildPresetMenuModel groups those entries by the text before the
 * first '/' and sorts each group. buildPresetMenuRows flattens the groups into folder, preset and
 * action rows, marking the row that matches the active key. selectVisibleMenuRows then drops
 * preset rows under folders that the expanded map, keyed by folderMapKey, marks as collapsed, and
 * countVisibleMenuRows counts what remains.
 */
#include "gui/editor/presets/PresetMenuModel.h"

#include <algorithm>

namespace tarno::gui
{
namespace
{
    const juce::String factoryFolderName { "Factory" };
    const juce::String userFolderName { "User" };
    const juce::String userPresetsFolderRow { "User Presets" };
    const juce::String defaultPresetKey { "Factory/Default" };
    const juce::String defaultPresetName { "Default" };

    // Only a capacity hint for the row vector; a menu with more rows still grows it as usual.
    constexpr size_t reservedMenuRows = 256;

    PresetMenuEntry makePresetRow (const PresetListEntry& entry, const juce::String& activeKey)
    {
        // isCurrent uses case-sensitive equality, so with the active key "User/Kick" the row
        // "User/kick" is not marked.
        return { presetRow, entry.key, entry.name, entry.key == activeKey };
    }

    PresetMenuEntry makeFolderRow (const juce::String& folder)
    {
        // The key keeps the folder as written so it can be looked up in the expanded map; only the
        // shown name is upper-cased.
        return { folderRow, folder, folder.toUpperCase(), false };
    }
} // namespace

bool naturalLess (const juce::String& a, const juce::String& b)
{
    // Names that only the letter case (or the width of a run of blanks) tells apart compare
    // equal; their code points decide, so the list has one order and stepping never goes round
    // in circles between them.
    const auto order = a.compareNatural (b);
    return order != 0 ? order < 0 : a.compare (b) < 0;
}

bool naturalLessLowerCase (const juce::String& a, const juce::String& b)
{
    // Lower-casing first means case variants always reach the tie-break on the original texts, so
    // "Kick" and "kick" keep a fixed order.
    const auto order = a.toLowerCase().compareNatural (b.toLowerCase());
    return order != 0 ? order < 0 : a.compare (b) < 0;
}

std::vector<PresetListEntry> makePresetList (const juce::StringArray& names)
{
    std::vector<juce::String> sorted (names.begin(), names.end());
    std::sort (sorted.begin(), sorted.end(), naturalLess);

    std::vector<PresetListEntry> list;
    list.reserve (sorted.size());

    for (const auto& name : sorted)
        list.push_back ({ name, name });

    return list;
}

int findPresetListIndex (const std::vector<PresetListEntry>& presetList, const juce::String& key)
{
    // otherCase remembers the first case-insensitive match, and otherCaseCount keeps counting so
    // that a second such match makes the result -1.
    int otherCase = -1, otherCaseCount = 0;

    for (size_t i = 0; i < presetList.size(); ++i)
    {
        // An exact match wins at once, even after case-only matches were seen: for "User/Kick" in
        // ["User/KICK", "User/Kick"] the result is 1.
        if (presetList[i].key == key)
            return (int) i;

        if (presetList[i].key.equalsIgnoreCase (key) && ++otherCaseCount == 1)
            otherCase = (int) i;
    }

    return otherCaseCount == 1 ? otherCase : -1;
}

bool splitPresetKey (const juce::String& key, juce::String& folderOut, juce::String& nameOut)
{
    const auto slash = key.indexOfChar ('/');

    // slash <= 0 covers a key with no slash (-1) and a leading slash; a slash at the last index
    // leaves nothing after it, so "Factory/" (slash 7, length 8) gives false.
    if (slash <= 0 || slash >= key.length() - 1)
        return false;

    folderOut = key.substring (0, slash);
    // With more slashes the middle is skipped: "User/Drums/Kick" gives folder "User" and name
    // "Kick".
    nameOut = key.fromLastOccurrenceOf ("/", false, false);
    // This check still matters for keys like "a//", whose text after the last slash is empty.
    return folderOut.isNotEmpty() && nameOut.isNotEmpty();
}

bool PresetEntryLess::operator() (const PresetListEntry& a, const PresetListEntry& b) const
{
    if (isFactoryFolder)
    {
        const auto aIsDefault = a.key.equalsIgnoreCase (defaultPresetKey);
        const auto bIsDefault = b.key.equalsIgnoreCase (defaultPresetKey);

        // This decides only when exactly one of the two is the default, putting it first;
        // otherwise the name order decides.
        if (aIsDefault != bIsDefault)
            return aIsDefault;
    }

    return naturalLessLowerCase (a.name, b.name);
}

PresetMenuModel buildPresetMenuModel (const std::vector<PresetListEntry>& presetList)
{
    PresetMenuModel model;

    for (const auto& entry : presetList)
    {
        juce::String folder, name;

        // Bare keys keep their entry unchanged, so their shown name stays the whole key.
        if (! splitPresetKey (entry.key, folder, name))
            model.userPresets.push_back (entry);
        else if (folder.equalsIgnoreCase (userFolderName))
            model.userPresets.push_back ({ entry.key, name });
        else
            model.folders[folder].push_back ({ entry.key, name });
    }

    for (auto it = model.folders.begin(); it != model.folders.end();)
        it = it->second.empty() ? model.folders.erase (it) : std::next (it);

    for (auto& [folder, entries] : model.folders)
        std::sort (entries.begin(), entries.end(), PresetEntryLess { folder.equalsIgnoreCase (factoryFolderName) });

    std::sort (model.userPresets.begin(), model.userPresets.end(),
               [] (const PresetListEntry& a, const PresetListEntry& b) { return naturalLess (a.key, b.key); });

    // This fallback keeps the menu from being empty, and it lists "Factory/Default" among the user
    // presets.
    if (model.folders.empty() && model.userPresets.empty())
        model.userPresets.push_back ({ defaultPresetKey, defaultPresetName });

    return model;
}

PresetMenuRows buildPresetMenuRows (const PresetMenuModel& model, const juce::String& activeKey)
{
    std::vector<juce::String> folderOrder;

    for (const auto& folder : model.folders)
        folderOrder.push_back (folder.first);

    // Folders are ordered by their lower-cased names here, not by the map's code-point order, so
    // "bass" comes before "Drums".
    std::sort (folderOrder.begin(), folderOrder.end(), naturalLessLowerCase);

    const auto factory = std::find_if (folderOrder.begin(), folderOrder.end(),
                                       [] (const juce::String& f) { return f.equalsIgnoreCase (factoryFolderName); });

    // rotate moves only the factory folder to the front and shifts the folders before it one
    // place, keeping their order: [Bass, Drums, Factory] becomes [Factory, Bass, Drums].
    if (factory != folderOrder.end())
        std::rotate (folderOrder.begin(), factory, std::next (factory));

    // This sorts a copy because the model is const; this order ignores case, unlike the key order
    // buildPresetMenuModel left.
    auto userOrder = model.userPresets;
    std::sort (userOrder.begin(), userOrder.end(),
               [] (const PresetListEntry& a, const PresetListEntry& b) { return naturalLessLowerCase (a.key, b.key); });

    PresetMenuRows result;
    auto& rows = result.rows;
    rows.reserve (reservedMenuRows);

    for (const auto& folder : folderOrder)
    {
        rows.push_back (makeFolderRow (folder));

        // at() always finds the folder, because folderOrder was filled from this map's own keys.
        for (const auto& entry : model.folders.at (folder))
            rows.push_back (makePresetRow (entry, activeKey));
    }

    // The user folder row is added even when there are no user presets.
    rows.push_back (makeFolderRow (userPresetsFolderRow));

    for (const auto& entry : userOrder)
        rows.push_back (makePresetRow (entry, activeKey));

    for (auto kind : { separatorRow, savePresetRow, deletePresetRow })
        rows.push_back ({ kind, {}, {}, false });

    const auto trimmedKey = activeKey.trim();
    // Trimming makes a blank active key count as none; any key starting with "factory/" in any
    // case cannot be deleted.
    result.canDelete = trimmedKey.isNotEmpty() && ! trimmedKey.startsWithIgnoreCase (factoryFolderName + "/");
    return result;
}

void appendPresetMenuNotice (std::vector<PresetMenuEntry>& rows, const juce::String& notice)
{
    if (notice.isNotEmpty())
        rows.push_back ({ noticeRow, {}, notice, false });
}

const juce::String& folderMapKey (const PresetMenuEntry& folderRowEntry)
{
    // Returns a reference into the row, so it is valid only while that row lives.
    return folderRowEntry.key.isNotEmpty() ? folderRowEntry.key : folderRowEntry.name;
}

std::vector<PresetMenuEntry> selectVisibleMenuRows (const std::vector<PresetMenuEntry>& rows,
                                                    const std::map<juce::String, bool>& expandedMap)
{
    std::vector<PresetMenuEntry> visible;
    visible.reserve (rows.size());
    // Rows before the first folder row count as lying under an expanded folder.
    bool expanded = true;

    for (const auto& row : rows)
    {
        if (row.kind == folderRow)
        {
            const auto it = expandedMap.find (folderMapKey (row));
            // Each folder row resets the state, which then governs every preset row up to the next
            // folder row; folder, action and notice rows are always kept.
            expanded = it == expandedMap.end() || it->second;
        }
        else if (row.kind == presetRow && ! expanded)
        {
            continue;
        }

        visible.push_back (row);
    }

    return visible;
}

int countVisibleMenuRows (const std::vector<PresetMenuEntry>& rows,
                          const std::map<juce::String, bool>& expandedMap)
{
    // Builds the whole visible list just to count it, so the count always matches what
    // selectVisibleMenuRows keeps.
    return (int) selectVisibleMenuRows (rows, expandedMap).size();
}

} // namespace tarno::gui
