#include "gui/editor/presets/PresetMenuModel.h"

#include <algorithm>
#include <set>

namespace tarno::gui
{
namespace
{
    const juce::String factoryFolderName { "Factory" };
    const juce::String userFolderName { "User" };
    const juce::String userPresetsFolderRow { "User Presets" };
    const juce::String defaultPresetKey { "Factory/Default" };
    const juce::String defaultPresetName { "Default" };

    constexpr size_t reservedMenuRows = 256;

    PresetMenuEntry makePresetRow (const PresetListEntry& entry, const juce::String& activeKey)
    {
        return { presetRow, entry.key, entry.name, entry.key == activeKey };
    }

    PresetMenuEntry makeFolderRow (const juce::String& folder)
    {
        return { folderRow, folder, folder.toUpperCase(), false };
    }
} // namespace

bool naturalLess (const juce::String& a, const juce::String& b)
{
    return a.compareNatural (b) < 0;
}

bool naturalLessLowerCase (const juce::String& a, const juce::String& b)
{
    return naturalLess (a.toLowerCase(), b.toLowerCase());
}

std::vector<PresetListEntry> makePresetList (const juce::StringArray& names)
{
    // equalsIgnoreCase compares character by character in upper case, so the upper-cased
    // names tell which names were already kept.
    std::set<juce::String> keptUpperCase;
    std::vector<juce::String> kept;
    kept.reserve ((size_t) names.size());

    for (const auto& name : names)
        if (keptUpperCase.insert (name.toUpperCase()).second)
            kept.push_back (name);

    std::sort (kept.begin(), kept.end(), naturalLess);

    std::vector<PresetListEntry> list;
    list.reserve (kept.size());

    for (const auto& name : kept)
        list.push_back ({ name, name });

    return list;
}

bool splitPresetKey (const juce::String& key, juce::String& folderOut, juce::String& nameOut)
{
    const auto slash = key.indexOfChar ('/');

    if (slash <= 0 || slash >= key.length() - 1)
        return false;

    folderOut = key.substring (0, slash);
    nameOut = key.fromLastOccurrenceOf ("/", false, false);
    return folderOut.isNotEmpty() && nameOut.isNotEmpty();
}

bool PresetEntryLess::operator() (const PresetListEntry& a, const PresetListEntry& b) const
{
    if (isFactoryFolder)
    {
        const auto aIsDefault = a.key.equalsIgnoreCase (defaultPresetKey);
        const auto bIsDefault = b.key.equalsIgnoreCase (defaultPresetKey);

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

    if (model.folders.empty() && model.userPresets.empty())
        model.userPresets.push_back ({ defaultPresetKey, defaultPresetName });

    return model;
}

PresetMenuRows buildPresetMenuRows (const PresetMenuModel& model, const juce::String& activeKey)
{
    std::vector<juce::String> folderOrder;

    for (const auto& folder : model.folders)
        folderOrder.push_back (folder.first);

    std::sort (folderOrder.begin(), folderOrder.end(), naturalLessLowerCase);

    const auto factory = std::find_if (folderOrder.begin(), folderOrder.end(),
                                       [] (const juce::String& f) { return f.equalsIgnoreCase (factoryFolderName); });

    if (factory != folderOrder.end())
        std::rotate (folderOrder.begin(), factory, std::next (factory));

    auto userOrder = model.userPresets;
    std::sort (userOrder.begin(), userOrder.end(),
               [] (const PresetListEntry& a, const PresetListEntry& b) { return naturalLessLowerCase (a.key, b.key); });

    PresetMenuRows result;
    auto& rows = result.rows;
    rows.reserve (reservedMenuRows);

    for (const auto& folder : folderOrder)
    {
        rows.push_back (makeFolderRow (folder));

        for (const auto& entry : model.folders.at (folder))
            rows.push_back (makePresetRow (entry, activeKey));
    }

    rows.push_back (makeFolderRow (userPresetsFolderRow));

    for (const auto& entry : userOrder)
        rows.push_back (makePresetRow (entry, activeKey));

    for (auto kind : { separatorRow, savePresetRow, deletePresetRow })
        rows.push_back ({ kind, {}, {}, false });

    const auto trimmedKey = activeKey.trim();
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
    return folderRowEntry.key.isNotEmpty() ? folderRowEntry.key : folderRowEntry.name;
}

std::vector<PresetMenuEntry> selectVisibleMenuRows (const std::vector<PresetMenuEntry>& rows,
                                                    const std::map<juce::String, bool>& expandedMap)
{
    std::vector<PresetMenuEntry> visible;
    visible.reserve (rows.size());
    bool expanded = true;

    for (const auto& row : rows)
    {
        if (row.kind == folderRow)
        {
            const auto it = expandedMap.find (folderMapKey (row));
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
    return (int) selectVisibleMenuRows (rows, expandedMap).size();
}

} // namespace tarno::gui
