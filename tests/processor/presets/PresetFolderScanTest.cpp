// Listing the preset folder at a bounded cost: links to folders are followed but no folder is
// read twice, and depth and entries are capped, so a link to a huge tree or a loop cannot make
// the listing walk the file system, and what the cap leaves out is never the factory or the
// user presets. The limits are checked on their counts, not on time; the CTest timeout
// catches a listing that would not end.

#include "PresetTestSupport.h"

#include "processor/presets/PresetFolderScan.h"
#include "processor/presets/PresetManager.h"
#include "processor/presets/RegularFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
using tarno::test::getPlain;
using tarno::test::makeLink;
using tarno::test::writeFile;

std::set<juce::String> asSet (const juce::StringArray& strings)
{
    return { strings.begin(), strings.end() };
}

/** A tree outside the preset root that holds no presets: 10 folders of 30 files. */
juce::File makeBigTree (const juce::File& folder)
{
    for (int f = 0; f < 10; ++f)
        for (int i = 0; i < 30; ++i)
            writeFile (folder.getChildFile ("d" + juce::String (f) + "/f" + juce::String (i) + ".txt"), "x");

    return folder;
}

struct LimitCase
{
    const char* what;
    tarno::PresetScanLimits limits;
    bool complete;
    bool entryLimitReached;
    int entriesVisited;
    std::set<juce::String> paths;
};

TEST (PresetFolderScan, DepthAndEntriesAreCapped)
{
    const auto folder = tarno::test::temporaryHome().getChildFile ("scan-limits");
    const auto root = folder.getChildFile ("root");

    writeFile (root.getChildFile ("own/a.qel"), "x");
    writeFile (root.getChildFile ("own/b.qel"), "x");
    writeFile (root.getChildFile ("deep/1/2/3/4/5/p.qel"), "x");   // its folder is 6 levels down
    makeBigTree (folder.getChildFile ("big"));
    writeFile (folder.getChildFile ("big/x.qel"), "x");
    makeLink (root.getChildFile ("big"), "../big");

    // root: own, deep, big; own: 2; deep/...: 5 folders and p.qel; big: 10 folders and x.qel,
    // and 300 files in those
    constexpr int everything = 3 + 2 + 6 + 11 + 300;
    const std::set<juce::String> all { "own/a.qel", "own/b.qel", "deep/1/2/3/4/5/p.qel", "big/x.qel" };

    const LimitCase cases[] = {
        { "no limit reached", { 16, 1000 }, true, false, everything, all },
        { "entries exactly enough", { 16, everything }, true, false, everything, all },
        // the root's own folders come first, so the linked tree is what the cap cuts
        { "entry cap inside the linked tree", { 16, 100 }, false, true, 100, all },
        { "entry cap in the root's own tree", { 16, 8 }, false, true, 8, { "own/a.qel", "own/b.qel" } },
        { "depth just enough", { 6, 1000 }, true, false, everything, all },
        { "depth one short", { 5, 1000 }, false, false, everything - 1, { "own/a.qel", "own/b.qel", "big/x.qel" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto scan = tarno::scanPresetFolder (root, c.limits);
        EXPECT_EQ (scan.complete, c.complete);
        EXPECT_EQ (scan.entryLimitReached, c.entryLimitReached);
        EXPECT_EQ (scan.entriesVisited, c.entriesVisited);
        EXPECT_EQ (asSet (scan.relativePaths), c.paths);
    }

    EXPECT_TRUE (tarno::scanPresetFolder (folder.getChildFile ("missing")).relativePaths.isEmpty());
}

TEST (PresetFolderScan, LoopsAndLinksBackUpAreReadOnce)
{
    const auto folder = tarno::test::temporaryHome().getChildFile ("scan-loops");
    const auto root = folder.getChildFile ("root");

    writeFile (root.getChildFile ("User/a.qel"), "x");
    writeFile (folder.getChildFile ("shared/s.qel"), "x");
    makeLink (root.getChildFile ("User/loop"), "..");
    makeLink (root.getChildFile ("User/self"), ".");
    makeLink (root.getChildFile ("User/up"), "../..");               // the folder that holds the root
    makeLink (root.getChildFile ("User/shared"), "../../shared");
    makeLink (root.getChildFile ("User/again"), "../../shared");     // the same folder twice
    makeLink (root.getChildFile ("User/alias"), "../User");          // the user folder by another path
    makeLink (root.getChildFile ("User/ring/next"), "..");           // a loop further down

    const auto scan = tarno::scanPresetFolder (root);
    EXPECT_TRUE (scan.complete);

    // The user folder's own preset under its own path, the shared one once under either link.
    const auto paths = asSet (scan.relativePaths);
    EXPECT_EQ (paths.size(), 2u) << scan.relativePaths.joinIntoString (", ");
    EXPECT_TRUE (paths.count ("User/a.qel"));
    EXPECT_TRUE (paths.count ("User/shared/s.qel") || paths.count ("User/again/s.qel"));

    // root 1, User 8, ring 1, the shared folder 1, the folder above the root 2
    EXPECT_EQ (scan.entriesVisited, 13);
}

TEST (PresetFolderScan, FactoryAndUserAreReadBeforeTheRestOfTheRoot)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto root = manager.getRootFolder();
    const auto user = manager.getUserFolder();
    user.deleteRecursively();

    writeFile (user.getChildFile ("Mine.qel"), "x");
    writeFile (user.getChildFile ("Drums/Kick.qel"), "x");
    writeFile (root.getChildFile ("Loose.qel"), "x");
    const auto beside = root.getChildFile ("Big Library");

    for (int i = 0; i < 30; ++i)
        writeFile (beside.getChildFile ("p" + juce::String (i) + ".qel"), "x");

    juce::StringArray library { "User/Mine", "User/Drums/Kick" };

    for (const auto& file : manager.getFactoryFolder().findChildFiles (juce::File::findFiles, false))
        library.add ("Factory/" + file.getFileNameWithoutExtension());

    // Factory's presets, then User's three entries; the root itself holds Factory, User,
    // Loose.qel and Big Library.
    const auto libraryEntries = library.size() - 2 + 3;
    const auto rootEntries = root.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    ASSERT_EQ (rootEntries, 4);

    struct OrderCase
    {
        const char* what;
        int maximumEntries;
        bool rootFileListed;
        int presetsBesideListed;
    };

    const OrderCase cases[] = {
        { "just Factory and User", libraryEntries, false, 0 },
        { "and the root's own entries", libraryEntries + rootEntries, true, 0 },
        { "and a part of the folder beside them", libraryEntries + rootEntries + 10, true, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        tarno::PresetScanLimits limits;
        limits.maximumEntries = c.maximumEntries;
        const auto listing = manager.listPresets (limits);

        EXPECT_FALSE (listing.complete);
        EXPECT_TRUE (listing.entryLimitReached);

        for (const auto& key : library)
            EXPECT_TRUE (listing.names.contains (key)) << key;

        EXPECT_EQ (listing.names.contains ("Loose"), c.rootFileListed);
        EXPECT_EQ (std::count_if (listing.names.begin(), listing.names.end(),
                                  [] (const juce::String& key) { return key.startsWith ("Big Library/"); }),
                   c.presetsBesideListed);
    }

    const auto everything = manager.listPresets();
    EXPECT_TRUE (everything.complete);
    EXPECT_FALSE (everything.entryLimitReached);
    EXPECT_EQ (everything.names.size(), library.size() + 1 + 30);

    beside.deleteRecursively();
    root.getChildFile ("Loose.qel").deleteFile();
    user.deleteRecursively();
    user.createDirectory();
}

//==============================================================================
/** Links in the user folder, removed again after each test (never followed when deleting). */
class PresetLinks : public ::testing::Test
{
protected:
    TarnoAudioProcessor processor;
    tarno::PresetManager& manager = *processor.getPresetManager();
    juce::File user = manager.getUserFolder();
    juce::StringArray factoryKeys;

    void SetUp() override
    {
        user.deleteRecursively();
        user.createDirectory();
        factoryKeys = manager.getPresetNames();
    }

    void TearDown() override
    {
        user.deleteRecursively();
        user.createDirectory();
    }

    /** Every preset of the library is listed once, under its own path. */
    void expectOwnPresetsOnce (const juce::StringArray& names, const juce::StringArray& own)
    {
        for (const auto& key : own)
            EXPECT_EQ (std::count (names.begin(), names.end(), key), 1) << key;
    }
};

TEST_F (PresetLinks, SharedFolderLinkedIntoUserIsListedAndLoads)
{
    const auto shared = tarno::test::temporaryHome().getChildFile ("shared presets");
    writeFile (shared.getChildFile ("Bus/Glue.qel"), tarno::test::presetText ("scFilterVersion=\"1\"", { { "Attack", "2.0" } }));
    makeLink (user.getChildFile ("Shared"), shared.getFullPathName());

    const auto names = manager.getPresetNames();
    EXPECT_TRUE (names.contains ("User/Shared/Bus/Glue"));

    const auto file = manager.resolvePresetFile ("User/Shared/Bus/Glue");
    EXPECT_TRUE (tarno::isRegularFile (file));
    manager.loadPreset (file);
    EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 2.0f);
}

TEST_F (PresetLinks, LinkToTheWholeFileSystemOrALoopListsTheLibraryOnce)
{
    writeFile (user.getChildFile ("Mine.qel"), "x");
    writeFile (user.getChildFile ("Drums/Kick.qel"), "x");
    makeLink (user.getChildFile ("everything"), "/");
    makeLink (user.getChildFile ("loop"), "..");
    makeLink (user.getChildFile ("self"), ".");

    auto own = factoryKeys;
    own.addArray ({ "User/Mine", "User/Drums/Kick" });

    const auto names = manager.getPresetNames();
    expectOwnPresetsOnce (names, own);

    for (const auto& key : names)
        EXPECT_FALSE (key.startsWith ("User/loop/") || key.startsWith ("User/self/")) << key;

    // The whole file system is far more than the entry cap: the scan stops there.
    const auto scan = tarno::scanPresetFolder (manager.getRootFolder());
    EXPECT_FALSE (scan.complete);
    EXPECT_EQ (scan.entriesVisited, tarno::PresetScanLimits().maximumEntries);
}

TEST_F (PresetLinks, LinkToABigTreeCostsAtMostTheCap)
{
    writeFile (user.getChildFile ("Mine.qel"), "x");
    makeLink (user.getChildFile ("big"), makeBigTree (tarno::test::temporaryHome().getChildFile ("big tree")).getFullPathName());

    tarno::PresetScanLimits limits;
    limits.maximumEntries = 50;
    const auto scan = tarno::scanPresetFolder (manager.getRootFolder(), limits);
    EXPECT_FALSE (scan.complete);
    EXPECT_EQ (scan.entriesVisited, 50);

    // the library itself (factory presets, User/Mine.qel) still fits in the budget
    EXPECT_TRUE (scan.relativePaths.contains ("User/Mine.qel"));
    EXPECT_TRUE (scan.relativePaths.contains ("Factory/Default.qel"));
}

} // namespace
