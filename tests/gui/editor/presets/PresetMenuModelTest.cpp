// The preset list and the menu model as tables: the editor's list from the manager's names,
// key splitting, grouping by folder, the menu rows with their order, the current mark and
// canDelete, and which rows the menu shows with folders collapsed.

#include "gui/editor/presets/PresetMenuModel.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    // Collects only the keys, in list order, so a whole list is checked against one expected table
    // in a single EXPECT_EQ.
    std::vector<juce::String> keysOf (const std::vector<PresetListEntry>& entries)
    {
        std::vector<juce::String> keys;

        for (const auto& e : entries)
            keys.push_back (e.key);

        return keys;
    }

    // Collects the shown names: for the flat list each name is the whole key, while in the model
    // it is the part after the last slash.
    std::vector<juce::String> namesOf (const std::vector<PresetListEntry>& entries)
    {
        std::vector<juce::String> names;

        for (const auto& e : entries)
            names.push_back (e.name);

        return names;
    }

    /** A row as one short text: "F:NAME(key)" folder, "P:name(key)" preset with "*" when
        current, "-" separator, "save", "delete", "notice:text". */
    juce::String describe (const PresetMenuEntry& row)
    {
        // Folder rows show name and key because the name is the upper-case label and the key is
        // what the folder state is looked up by. The "?" default makes an unexpected kind show up
        // in a failure message.
        switch (row.kind)
        {
            case folderRow:       return "F:" + row.name + "(" + row.key + ")";
            case presetRow:       return "P:" + row.name + "(" + row.key + ")" + (row.isCurrent ? "*" : "");
            case separatorRow:    return "-";
            case savePresetRow:   return "save";
            case deletePresetRow: return "delete";
            case noticeRow:       return "notice:" + row.name;
            default:              return "?";
        }
    }

    std::vector<juce::String> describe (const std::vector<PresetMenuEntry>& rows)
    {
        std::vector<juce::String> texts;

        for (const auto& row : rows)
            texts.push_back (describe (row));

        return texts;
    }

    // Chains list, model and rows, so a case gives only raw names and the active key.
    PresetMenuRows rowsFor (const juce::StringArray& names, const juce::String& activeKey)
    {
        return buildPresetMenuRows (buildPresetMenuModel (makePresetList (names)), activeKey);
    }

    using Texts = std::vector<juce::String>;
} // namespace

//==============================================================================
TEST (PresetListTest, SortsNaturallyAndKeepsEveryName)
{
    struct Case
    {
        const char* what;
        juce::StringArray names;
        Texts expected;
    };

    // Order is natural (numbers by value) and ignores case first; names equal apart from case keep
    // every spelling, ordered by code point, so "KICK" < "Kick" < "kick". Nothing is merged or
    // dropped, and an empty input gives an empty list.
    const Case cases[] {
        { "numbers by value", { "User/Kick 10", "User/Kick 2", "User/Kick 1" },
          { "User/Kick 1", "User/Kick 2", "User/Kick 10" } },
        { "case never decides", { "User/bass", "User/Alpha", "User/Cello" },
          { "User/Alpha", "User/bass", "User/Cello" } },
        { "every spelling stays, in code-point order among themselves", { "User/kick", "User/Kick", "User/KICK" },
          { "User/KICK", "User/Kick", "User/kick" } },
        { "so does every folder spelling", { "user/bass", "User/Bass", "Factory/Default" },
          { "Factory/Default", "User/Bass", "user/bass" } },
        { "empty tree", {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto list = makePresetList (c.names);
        EXPECT_EQ (keysOf (list), c.expected) << c.what;
        // The flat list shows the full key, folder included, as its name.
        EXPECT_EQ (namesOf (list), c.expected) << c.what << ": the list shows the whole key";
    }
}

TEST (PresetListTest, FindsTheExactKeyThenTheOnlyOtherSpelling)
{
    // Indices as sorted: Factory/Default 0, User/Kick 1, User/kick 2, User/Pad 3.
    const auto list = makePresetList ({ "Factory/Default", "User/Kick", "User/kick", "User/Pad" });   // sorted as given

    // An exact match wins. Failing that, a case-insensitive match counts only when it is the only
    // one. "User/KICK" matches two other spellings and so finds nothing, while "user/pad" matches
    // User/Pad alone and gives 3. The empty key never matches.
    const std::pair<const char*, int> cases[] {
        { "User/Kick", 1 },
        { "User/kick", 2 },
        { "User/KICK", -1 },   // two other spellings: neither is meant
        { "user/pad", 3 },
        { "User/Gone", -1 },
        { "", -1 },
    };

    for (const auto& [key, index] : cases)
        EXPECT_EQ (findPresetListIndex (list, key), index) << key;
}

TEST (PresetListTest, SplitsKeysAtTheFirstSlashAndNamesByTheLast)
{
    struct Case
    {
        const char* key;
        bool ok;
        const char* folder;
        const char* name;
    };

    // The folder runs up to the first slash and the name starts after the last, so
    // "Factory/Drums/Kick" gives Factory and Kick. An empty folder or an empty name fails, as in
    // "/Kick", "Factory/" and "a/b/", and so does a key with no slash.
    const Case cases[] {
        { "Factory/Default", true, "Factory", "Default" },
        { "Factory/Drums/Kick", true, "Factory", "Kick" },
        { "User/Kick 2", true, "User", "Kick 2" },
        { "Kick", false, "", "" },
        { "/Kick", false, "", "" },
        { "Factory/", false, "", "" },
        { "a//", false, "", "" },
        { "a/b/", false, "", "" },
        { "", false, "", "" },
    };

    // Folder and name are only checked on success, since a failed split promises nothing about
    // them.
    for (const auto& c : cases)
    {
        juce::String folder, name;
        EXPECT_EQ (splitPresetKey (c.key, folder, name), c.ok) << c.key;

        if (c.ok)
        {
            EXPECT_EQ (folder, c.folder) << c.key;
            EXPECT_EQ (name, c.name) << c.key;
        }
    }
}

//==============================================================================
TEST (PresetMenuModelTest, GroupsByFolderWithDefaultFirstOnlyInFactory)
{
    // "Factory/Drums/Kick" groups under Factory by its first segment. Folder names are compared
    // with case, so Drums and drums stay apart.
    const auto model = buildPresetMenuModel (makePresetList ({ "Factory/Bass", "Factory/Default", "Factory/Alpha",
                                                               "Factory/Drums/Kick", "Drums/Default", "Drums/Bass",
                                                               "drums/Snare" }));

    ASSERT_EQ (model.folders.size(), 3u) << "Drums and drums are two folders";
    // Only in Factory does Default lead; the rest follow in natural name order.
    EXPECT_EQ (namesOf (model.folders.at ("Factory")), (Texts { "Default", "Alpha", "Bass", "Kick" }));
    EXPECT_EQ (keysOf (model.folders.at ("Factory")),
               (Texts { "Factory/Default", "Factory/Alpha", "Factory/Bass", "Factory/Drums/Kick" }));
    // Outside Factory, Default sorts like any other name.
    EXPECT_EQ (namesOf (model.folders.at ("Drums")), (Texts { "Bass", "Default" })) << "no preset preferred";
    EXPECT_EQ (namesOf (model.folders.at ("drums")), (Texts { "Snare" }));
    EXPECT_TRUE (model.userPresets.empty());
}

TEST (PresetMenuModelTest, UserFoldersInAnyCaseAndBareKeysAreUserPresets)
{
    // "user", "USER" and "User" all count as the user folder, and a key without a slash counts as
    // a user preset too, so no folder is left.
    const auto model = buildPresetMenuModel (makePresetList ({ "user/Lead", "USER/Pad", "User/Bass", "Kick",
                                                               "User/Kit/Snare 10", "User/Kit/Snare 2" }));

    EXPECT_TRUE (model.folders.empty());
    // User presets keep list order by key (natural, case-insensitive), not order by shown name:
    // "Kick" comes first although "Bass" would sort before it.
    EXPECT_EQ (keysOf (model.userPresets),
               (Texts { "Kick", "User/Bass", "User/Kit/Snare 2", "User/Kit/Snare 10", "user/Lead", "USER/Pad" }));
    EXPECT_EQ (namesOf (model.userPresets), (Texts { "Kick", "Bass", "Snare 2", "Snare 10", "Lead", "Pad" }))
        << "a bare key is shown whole";
}

TEST (PresetMenuModelTest, EmptyTreeGivesTheDefaultAmongTheUserPresets)
{
    // With no presets at all, the model still offers Factory/Default, placed among the user
    // presets.
    const auto model = buildPresetMenuModel ({});

    EXPECT_TRUE (model.folders.empty());
    EXPECT_EQ (keysOf (model.userPresets), (Texts { "Factory/Default" }));
    EXPECT_EQ (namesOf (model.userPresets), (Texts { "Default" }));

    // The user folder row reads "USER PRESETS" with the key "User Presets". The separator, save
    // and delete rows always close the menu.
    EXPECT_EQ (describe (buildPresetMenuRows (model, "Factory/Default").rows),
               (Texts { "F:USER PRESETS(User Presets)", "P:Default(Factory/Default)*", "-", "save", "delete" }));
}

TEST (PresetMenuModelTest, DefaultComesFirstInFactoryWhateverTheCase)
{
    // The flag turns on Default-first. Default is checked whatever its case ("DEFAULT" leads), and
    // an entry is never less than itself, as a strict ordering needs.
    const PresetEntryLess factory { true }, other { false };
    const PresetListEntry defaultEntry { "factory/DEFAULT", "DEFAULT" }, bass { "Factory/Bass", "Bass" };

    EXPECT_TRUE (factory (defaultEntry, bass));
    EXPECT_FALSE (factory (bass, defaultEntry));
    EXPECT_FALSE (factory (defaultEntry, defaultEntry));
    EXPECT_TRUE (other (bass, defaultEntry));
}

//==============================================================================
TEST (PresetMenuRowsTest, FactoryFirstOtherFoldersNaturallyUserPresetsLast)
{
    // Factory leads, the other folders follow in natural, case-insensitive order ("Beta 2" before
    // "Beta 10", "zeta" after them), and User Presets comes last. Folder labels are upper-cased
    // but keys keep their spelling.
    const auto rows = rowsFor ({ "zeta/One", "Alpha/One", "Beta 10/One", "Beta 2/One", "Factory/Default",
                                 "Factory/Bass", "User/Mine" },
                               "Factory/Bass");

    EXPECT_EQ (describe (rows.rows),
               (Texts { "F:FACTORY(Factory)", "P:Default(Factory/Default)", "P:Bass(Factory/Bass)*",
                        "F:ALPHA(Alpha)", "P:One(Alpha/One)",
                        "F:BETA 2(Beta 2)", "P:One(Beta 2/One)",
                        "F:BETA 10(Beta 10)", "P:One(Beta 10/One)",
                        "F:ZETA(zeta)", "P:One(zeta/One)",
                        "F:USER PRESETS(User Presets)", "P:Mine(User/Mine)",
                        "-", "save", "delete" }));
}

TEST (PresetMenuRowsTest, UserPresetsRowIsAlwaysThere)
{
    // The User Presets folder row appears even when it holds no preset.
    EXPECT_EQ (describe (rowsFor ({ "Factory/Default" }, "").rows),
               (Texts { "F:FACTORY(Factory)", "P:Default(Factory/Default)", "F:USER PRESETS(User Presets)",
                        "-", "save", "delete" }));
}

TEST (PresetMenuRowsTest, CurrentMarkNeedsTheExactKey)
{
    struct Case
    {
        const char* activeKey;
        Texts expectedCurrent;
    };

    // The mark needs the key exactly, with no case fallback like findPresetListIndex's and no
    // trimming. "user/kick" therefore marks nothing, although a case-insensitive lookup would find
    // three spellings.
    const Case cases[] {
        { "User/Kick", { "User/Kick" } },
        { "User/kick", { "User/kick" } },
        { "user/kick", {} },
        { " User/Kick", {} },
        { "", {} },
        { "Factory/Default", { "Factory/Default" } },
    };

    for (const auto& c : cases)
    {
        Texts current;

        for (const auto& row : rowsFor ({ "Factory/Default", "User/Kick", "User/kick", "User/KICK" }, c.activeKey).rows)
            if (row.isCurrent)
                current.push_back (row.key);

        EXPECT_EQ (current, c.expectedCurrent) << "active key \"" << c.activeKey << "\"";
    }
}

TEST (PresetMenuRowsTest, DeletingNeedsANonFactoryKey)
{
    struct Case
    {
        const char* activeKey;
        bool canDelete;
    };

    // Deleting is refused for blank keys and for any key whose folder is Factory in any case, even
    // behind leading spaces. A bare "Factory" (no slash) and "Factoryish/Kick" name no Factory
    // folder and can be deleted.
    const Case cases[] {
        { "", false },
        { "   ", false },
        { "Factory/Default", false },
        { "factory/Vox Push", false },
        { "FACTORY/x", false },
        { "  Factory/Default", false },
        { "User/Kick", true },
        { "Kick", true },
        { "Factory", true },
        { "Factoryish/Kick", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rowsFor ({ "Factory/Default" }, c.activeKey).canDelete, c.canDelete) << "\"" << c.activeKey << "\"";
}

//==============================================================================
TEST (PresetMenuRowsTest, CollapsedFoldersHideOnlyTheirPresets)
{
    // Eleven rows: three folders, five presets ("Loose" goes under User Presets), separator, save
    // and delete.
    const auto rows = rowsFor ({ "Factory/Default", "Factory/Bass", "Drums/Kick", "User/Mine", "Loose" }, "").rows;
    ASSERT_EQ (rows.size(), 11u);

    struct Case
    {
        const char* what;
        std::map<juce::String, bool> expanded;
        Texts visible;
    };

    // A folder missing from the map counts as expanded. Collapsing hides only that folder's preset
    // rows; the folder row itself, the separator and the action rows stay. Map keys are matched
    // with case, so "factory" collapses nothing.
    const Case cases[] {
        { "no entries: all expanded", {}, describe (rows) },
        { "Factory collapsed", { { "Factory", false }, { "Drums", true } },
          { "F:FACTORY(Factory)", "F:DRUMS(Drums)", "P:Kick(Drums/Kick)", "F:USER PRESETS(User Presets)",
            "P:Loose(Loose)", "P:Mine(User/Mine)", "-", "save", "delete" } },
        { "User Presets collapsed", { { "User Presets", false } },
          { "F:FACTORY(Factory)", "P:Default(Factory/Default)", "P:Bass(Factory/Bass)", "F:DRUMS(Drums)",
            "P:Kick(Drums/Kick)", "F:USER PRESETS(User Presets)", "-", "save", "delete" } },
        { "everything collapsed", { { "Factory", false }, { "Drums", false }, { "User Presets", false } },
          { "F:FACTORY(Factory)", "F:DRUMS(Drums)", "F:USER PRESETS(User Presets)", "-", "save", "delete" } },
        { "keys are case-sensitive", { { "factory", false } }, describe (rows) },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (describe (selectVisibleMenuRows (rows, c.expanded)), c.visible) << c.what;
        // The count must agree with the selection, so either can be used to size the menu.
        EXPECT_EQ (countVisibleMenuRows (rows, c.expanded), (int) c.visible.size()) << c.what;
    }
}

TEST (PresetMenuRowsTest, FolderWithoutKeyIsLookedUpByName)
{
    // A folder row with an empty key is looked up by its name. Its presets run up to the next
    // non-preset row, so the save row stays.
    const std::vector<PresetMenuEntry> rows { { folderRow, "", "LOOSE", false },
                                              { presetRow, "a", "a", false },
                                              { presetRow, "b", "b", false },
                                              { savePresetRow, "", "", false } };

    // Collapsing "LOOSE" hides a and b and leaves the folder and save rows: 2. An entry under the
    // empty key does not collapse it, so all 4 stay.
    EXPECT_EQ (countVisibleMenuRows (rows, { { "LOOSE", false } }), 2);
    EXPECT_EQ (countVisibleMenuRows (rows, { { "", false } }), 4);
    EXPECT_EQ (folderMapKey (rows[0]), "LOOSE");
}

} // namespace tarno::gui
