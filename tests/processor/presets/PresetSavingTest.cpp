// Saving user presets: typed names, the save paths, the failure codes and their dialog texts.

#include "PresetTestSupport.h"

#include "processor/presets/PresetManager.h"
#include "processor/presets/PresetNames.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
using tarno::PresetSaveResult;
using tarno::test::getPlain;
using tarno::test::setPlain;
using tarno::test::writeFile;

TEST (PresetSanitise, TypedNames)
{
    const std::pair<const char*, const char*> accepted[] = {
        { "  My:Kick?.qel  ", "My Kick" },
        { "Drums...", "Drums" },
        { "a<>b", "a b" },
        { "x\"*/\\|y", "x y" },
        { "tab\there", "tab here" },
        { "Kick.QEL", "Kick" },
        { "Kick.qel.qel", "Kick.qel" },
        { "COM0", "COM0" },
        { "COM10", "COM10" },
        { "CONSOLE", "CONSOLE" },
        { "Auxiliary", "Auxiliary" },
        { "Lead Vox", "Lead Vox" },
        { "A\xed\xa0\x80" "B", "A B" },           // a surrogate: no saved session could hold its key
        { "Pad\xef\xbf\xbe", "Pad" },              // U+FFFE
        { "\xef\xbf\xbfX\xf4\x90\x80\x80Y", "X Y" }, // U+FFFF, and past U+10FFFF
    };

    for (const auto& [typed, expected] : accepted)
    {
        juce::String error ("stale");
        EXPECT_EQ (tarno::sanitisePresetName (juce::CharPointer_UTF8 (typed), error), expected) << typed;
        EXPECT_TRUE (error.isEmpty()) << typed;
    }

    for (const auto* refused : { "CON", "con.qel", "Com1", "lpt9.x", "nul", "PRN.txt", "aux", "...", "   ", ".qel", "", "/:?", ". .", ".." })
    {
        juce::String error;
        EXPECT_EQ (tarno::sanitisePresetName (refused, error), "") << refused;
        EXPECT_EQ (error, "Preset name is invalid.") << refused;
    }
}

TEST (PresetSanitise, LongNamesAreCutTo64Characters)
{
    juce::String error;
    const auto seventy = juce::String::repeatedString ("abcdefghij", 7);
    EXPECT_EQ (tarno::sanitisePresetName (seventy, error), seventy.substring (0, 64));

    // the 64th character is a dot or a space: the cut name loses it as well
    const auto dotted = juce::String::repeatedString ("a", 61) + "b .." + juce::String::repeatedString ("c", 6);
    EXPECT_EQ (tarno::sanitisePresetName (dotted, error), juce::String::repeatedString ("a", 61) + "b");

    // code points, not bytes
    const auto wide = juce::String::repeatedString (juce::String::charToString (0x00e9), 70);
    EXPECT_EQ (tarno::sanitisePresetName (wide, error).length(), 64);
}

/** count copies of a character given by its code point. */
juce::String repeated (juce::juce_wchar c, int count)
{
    return juce::String::repeatedString (juce::String::charToString (c), count);
}

/** The text of the code points. */
juce::String fromCodePoints (std::initializer_list<juce::juce_wchar> codePoints)
{
    juce::String result;

    for (const auto c : codePoints)
        result += juce::String::charToString (c);

    return result;
}

constexpr juce::juce_wchar drum = 0x1f941, eAcute = 0x00e9, kanji = 0x97f3;   // 4, 2 and 3 bytes in UTF-8
constexpr juce::juce_wchar joiner = 0x200d;

// Characters made of several code points. The family is man, woman, girl and boy joined by
// ZERO WIDTH JOINERs (7 code points, 25 bytes); the flags are two regional indicators each;
// England's flag is a black flag, five tag letters and a cancel tag.
const auto family = fromCodePoints ({ 0x1f468, joiner, 0x1f469, joiner, 0x1f467, joiner, 0x1f466 });
const auto germany = fromCodePoints ({ 0x1f1e9, 0x1f1ea }), france = fromCodePoints ({ 0x1f1eb, 0x1f1f7 });
const auto england = fromCodePoints ({ 0x1f3f4, 0xe0067, 0xe0062, 0xe0065, 0xe006e, 0xe0067, 0xe007f });
const auto thumbsUpMediumSkin = fromCodePoints ({ 0x1f44d, 0x1f3fd });
const auto eWithCombiningAcute = fromCodePoints ({ 'e', 0x0301 });
const auto keycapOne = fromCodePoints ({ '1', 0xfe0f, 0x20e3 });
const auto thaiWater = fromCodePoints ({ 0x0e19, 0x0e49, 0x0e33 });        // consonant, tone mark, vowel sign
const auto hangulInJamo = fromCodePoints ({ 0x1112, 0x1161, 0x11ab });     // one syllable spelled in three jamo
const auto arabicNumberSignOne = fromCodePoints ({ 0x0600, '1' });         // the sign belongs to the digit after it
const auto latin = [] (int count) { return juce::String::repeatedString ("a", count); };

/** Typed names that are too long and the names they are cut to: at most 64 code points, the
    file name with ".qel" in 255 UTF-8 bytes, and never a character cut in two. */
const std::pair<juce::String, juce::String> multiByteNames[] = {
    { repeated (drum, 64), repeated (drum, 62) },                            // 64 x 4 bytes: 2 too many
    { repeated (drum, 70), repeated (drum, 62) },
    { repeated (drum, 63) + "a", repeated (drum, 62) },
    { repeated (drum, 62) + "." + repeated (drum, 1), repeated (drum, 62) },   // the cut leaves a dot at the end
    { repeated (drum, 62) + " " + repeated (drum, 1), repeated (drum, 62) },   // ... or a space
    { repeated (eAcute, 64), repeated (eAcute, 64) },                        // 128 bytes: fits
    { repeated (kanji, 64), repeated (kanji, 64) },                          // 192 bytes: fits
    { repeated (kanji, 10) + repeated (drum, 54), repeated (kanji, 10) + repeated (drum, 54) },   // 246 bytes
    { "Kick " + repeated (drum, 59), "Kick " + repeated (drum, 59) },        // 241 bytes

    // The byte limit falls inside a character of several code points: it goes whole.
    { repeated (drum, 57) + family, repeated (drum, 57) },                   // would end in a joiner
    { repeated (drum, 61) + germany, repeated (drum, 61) },                  // ... in half a flag

    // The 64th code point is inside one.
    { latin (60) + family, latin (60) },
    { latin (61) + germany + france, latin (61) + germany },   // flags pair up from the first
    { latin (60) + england, latin (60) },
    { latin (63) + thumbsUpMediumSkin, latin (63) },
    { latin (63) + eWithCombiningAcute, latin (63) },
    { latin (62) + keycapOne, latin (62) },
    { latin (63) + arabicNumberSignOne, latin (63) },
    { repeated (kanji, 62) + thaiWater, repeated (kanji, 62) },
    { latin (62) + hangulInJamo, latin (62) },
    { juce::String::repeatedString (family, 10), juce::String::repeatedString (family, 9) },

    // One character longer than the limit is cut inside, but without a joiner at the end.
    { juce::String::repeatedString (fromCodePoints ({ drum, joiner }), 40),
      juce::String::repeatedString (fromCodePoints ({ drum, joiner }), 31) + repeated (drum, 1) },
};

TEST (PresetSanitise, LongNamesAreCutBetweenWholeCharactersWithinTheLimits)
{
    for (const auto& [typed, expected] : multiByteNames)
    {
        juce::String error;
        const auto name = tarno::sanitisePresetName (typed, error);
        EXPECT_EQ (name, expected) << typed;
        EXPECT_LE (name.getNumBytesAsUTF8() + 4, 255u) << typed;
        EXPECT_LE (name.length(), 64) << typed;
        EXPECT_TRUE (error.isEmpty());
    }
}

//==============================================================================
class PresetSaving : public ::testing::Test
{
protected:
    TarnoAudioProcessor processor;
    tarno::PresetManager& manager = *processor.getPresetManager();
    juce::File user = manager.getUserFolder();

    void SetUp() override
    {
        user.deleteRecursively();
        user.createDirectory();
    }

    void TearDown() override
    {
        // Only the user folder itself is ever made read-only. Not recursive: that would follow a
        // link left in the folder and change the permissions of whatever it leads to.
        user.setReadOnly (false);
    }

    static void expectFailure (const PresetSaveResult& result, int code, const char* message, const char* title)
    {
        EXPECT_EQ (result.code, code);
        EXPECT_EQ (result.message, message);
        EXPECT_EQ (result.presetSaveErrorTitle(), title);
    }

    /** True when write protection stops this process (it does not for root). */
    static bool permissionsApply (const juce::File& protectedItem)
    {
        return ! protectedItem.hasWriteAccess();
    }
};

TEST_F (PresetSaving, SavesAUserPresetThatLoadsBack)
{
    setPlain (processor, "Attack", 3.3f);
    processor.apvts.state.setProperty ("isStateA", true, nullptr);

    const auto result = manager.saveUserPreset ("Kick");
    EXPECT_EQ (result.code, 0);
    EXPECT_EQ (result.message, "");

    const auto file = user.getChildFile ("Kick.qel");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS_V2");
    EXPECT_EQ (xml->getStringAttribute ("scFilterVersion"), "1");
    EXPECT_FALSE (xml->hasAttribute ("isStateA"));
    EXPECT_EQ (xml->getNumChildElements(), 18);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS_V2"));

    // saving leaves the live state alone
    EXPECT_TRUE (processor.apvts.state.hasProperty ("isStateA"));

    setPlain (processor, "Attack", 8.0f);
    manager.loadPreset (manager.resolvePresetFile ("Kick"));
    EXPECT_NEAR (getPlain (processor, "Attack"), 3.3f, 1.0e-4f);

    // saving again replaces the file and leaves no temporary file beside it
    setPlain (processor, "Attack", 6.0f);
    EXPECT_EQ (manager.saveUserPreset ("User/Kick").code, 0);
    manager.loadPreset (file);
    EXPECT_NEAR (getPlain (processor, "Attack"), 6.0f, 1.0e-4f);
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST_F (PresetSaving, MultiByteNamesSaveAndList)
{
    for (const auto& [typed, expected] : multiByteNames)
    {
        juce::String error;
        const auto name = tarno::sanitisePresetName (typed, error);
        ASSERT_TRUE (name.isNotEmpty()) << typed;

        const auto result = manager.saveUserPreset (name);
        EXPECT_EQ (result.code, 0) << typed << ": " << result.message;
        EXPECT_TRUE (user.getChildFile (name + ".qel").existsAsFile()) << typed;
        EXPECT_TRUE (manager.getPresetNames().contains ("User/" + name)) << typed;
    }

    // only the presets: no temporary file is left behind
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFiles, "*"), user.getNumberOfChildFiles (juce::File::findFiles, "*.qel"));
}

TEST_F (PresetSaving, SameNameInAnotherLetterCaseIsTheSamePreset)
{
    const auto kick = writeFile (user.getChildFile ("Kick.qel"), "old");
    const auto snare = writeFile (user.getChildFile ("Drums/Snare.qel"), "old");

    // loading, deleting and the overwrite question all find the preset through these
    for (const auto* key : { "User/kick", "user/KICK", "kick", "User/Kick.QEL", "\\USER\\kick" })
        EXPECT_EQ (manager.resolvePresetFile (key), kick) << key;

    EXPECT_EQ (manager.resolvePresetFile ("User/drums/SNARE"), snare);
    EXPECT_EQ (manager.keyForFile (manager.resolvePresetFile ("User/kick")), "User/Kick");

    // saving writes into the existing files instead of making a second one beside them
    setPlain (processor, "Attack", 3.3f);
    EXPECT_EQ (manager.saveUserPreset ("kick").code, 0);
    EXPECT_EQ (manager.saveUserPreset ("User/drums/snare").code, 0);
    EXPECT_EQ (manager.saveUserPreset ("User/DRUMS/Tom").code, 0);

    EXPECT_NE (kick.loadFileAsString(), "old");
    EXPECT_NE (snare.loadFileAsString(), "old");
    EXPECT_TRUE (user.getChildFile ("Drums/Tom.qel").existsAsFile());
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);   // Kick.qel, Drums
    EXPECT_EQ (user.getChildFile ("Drums").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);

    setPlain (processor, "Attack", 8.0f);
    manager.loadPreset (manager.resolvePresetFile ("User/kick"));
    EXPECT_NEAR (getPlain (processor, "Attack"), 3.3f, 1.0e-4f);

    if (juce::File::areFileNamesCaseSensitive())
    {
        // only a regular preset file counts: not a folder of that name
        writeFile (user.getChildFile ("HAT.qel/inside.txt"), "x");
        EXPECT_EQ (manager.resolvePresetFile ("User/hat"), user.getChildFile ("hat.qel"));
    }
}

TEST_F (PresetSaving, AnotherSpellingStandsInOnlyWhenItIsTheOnlyOne)
{
    if (! juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "file names are not case-sensitive here: two spellings of a name cannot both exist";

    const auto root = manager.getRootFolder();
    const char* const files[] = { "Kick.qel", "Snare.qel", "User/KICK.qel", "User/Pad.qel", "User/pad.qel",
                                  "User/Bass.qel", "User/Drums/Tom.qel", "User/DRUMS/tom.qel" };

    for (const auto* path : files)
        writeFile (root.getChildFile (path), path);   // each file holds its own path

    struct Case
    {
        const char* key;
        const char* file;   // below the root; null: no file
        bool ambiguous;
    };

    const Case cases[] = {
        { "Kick", "Kick.qel", false },                // exact in the root, before another spelling in User
        { "KICK", "User/KICK.qel", false },
        { "kick", nullptr, true },                    // User/KICK and Kick: neither is spelled so
        { "User/Kick", "User/KICK.qel", false },      // the only other spelling
        { "User/pad", "User/pad.qel", false },
        { "User/PAD", nullptr, true },
        { "User/bass", "User/Bass.qel", false },
        { "User/Drums/Tom", "User/Drums/Tom.qel", false },
        { "User/drums/TOM", nullptr, true },          // Drums/Tom and DRUMS/tom
        { "User/Missing", nullptr, false },
        { "snare", "Snare.qel", false },
    };

    for (const auto& c : cases)
    {
        const auto [file, ambiguous] = manager.findPresetFile (c.key);
        EXPECT_EQ (ambiguous, c.ambiguous) << c.key;

        if (c.file != nullptr)
            EXPECT_EQ (file, root.getChildFile (c.file)) << c.key;
        else
            EXPECT_FALSE (file.exists()) << c.key << " gave " << file.getFullPathName();
    }

    // A save replaces the one other spelling, and never one of several: those stay as they were.
    for (const auto* name : { "bass", "PAD", "User/drums/Tom" })
        EXPECT_EQ (manager.saveUserPreset (name).code, 0) << name;

    EXPECT_NE (user.getChildFile ("Bass.qel").loadFileAsString(), "User/Bass.qel");
    EXPECT_FALSE (user.getChildFile ("bass.qel").exists());
    EXPECT_TRUE (user.getChildFile ("PAD.qel").existsAsFile());
    EXPECT_TRUE (user.getChildFile ("drums/Tom.qel").existsAsFile());

    for (const auto* path : files)
    {
        if (juce::String (path) != "User/Bass.qel")
        {
            EXPECT_EQ (root.getChildFile (path).loadFileAsString(), path) << path;
        }
    }

    for (const auto* path : { "Kick.qel", "Snare.qel" })
        root.getChildFile (path).deleteFile();
}

TEST_F (PresetSaving, TargetIsTheFileASaveWrites)
{
    // The overwrite question asks about this file, so it must be the one saveUserPreset() writes:
    // below the user folder only, never a look-alike beside it.
    const auto root = manager.getRootFolder();
    const auto caseSensitive = juce::File::areFileNamesCaseSensitive();
    const juce::ScopeGuard removeOwnFolders { [&]
    {
        root.getChildFile ("Mine").deleteRecursively();

        if (caseSensitive)
            root.getChildFile ("USER").deleteRecursively();
    } };

    writeFile (user.getChildFile ("Kick.qel"), "User/Kick.qel");
    writeFile (root.getChildFile ("Mine/Snare.qel"), "Mine/Snare.qel");

    if (caseSensitive)
        writeFile (root.getChildFile ("USER/Tom.qel"), "USER/Tom.qel");

    const std::pair<const char*, const char*> cases[] = {
        { "Kick", "User/Kick.qel" },
        { "kick", "User/Kick.qel" },           // the one preset spelt like it
        { "User/Drums/Kick", "User/Drums/Kick.qel" },
        { "Snare", "User/Snare.qel" },         // not Mine/Snare
        { "Tom", "User/Tom.qel" },             // not USER/Tom
        { "Factory/Kick", nullptr },           // refused
    };

    for (const auto& [name, expected] : cases)
    {
        SCOPED_TRACE (name);
        const auto [target, ambiguous] = manager.findUserPresetTarget (name);
        EXPECT_FALSE (ambiguous);
        EXPECT_EQ (target, expected != nullptr ? root.getChildFile (expected) : juce::File());

        if (expected != nullptr)
        {
            EXPECT_EQ (manager.saveUserPreset (name).code, 0);
            EXPECT_NE (target.loadFileAsString(), expected) << "written";
        }
    }

    EXPECT_EQ (root.getChildFile ("Mine/Snare.qel").loadFileAsString(), "Mine/Snare.qel");

    if (caseSensitive)
    {
        EXPECT_EQ (root.getChildFile ("USER/Tom.qel").loadFileAsString(), "USER/Tom.qel");
    }

    // A target given as a file is written as it is, and only below the user folder.
    EXPECT_EQ (manager.saveUserPresetFile (user.getChildFile ("Drums/Kick.qel")).code, 0);
    expectFailure (manager.saveUserPresetFile (root.getChildFile ("Mine/Snare.qel")), 1,
                   "Resolved user preset path is invalid.", "Invalid Name");
    expectFailure (manager.saveUserPresetFile (user.getChildFile ("Kick.txt")), 1,
                   "Resolved user preset path is invalid.", "Invalid Name");
    expectFailure (manager.saveUserPresetFile ({}), 1, "Resolved user preset path is invalid.", "Invalid Name");
    EXPECT_EQ (root.getChildFile ("Mine/Snare.qel").loadFileAsString(), "Mine/Snare.qel");
    EXPECT_FALSE (user.getChildFile ("Kick.txt").exists());
}

TEST_F (PresetSaving, DotsInsideANameAreFineButNotAsAPathPart)
{
    juce::String error;
    EXPECT_EQ (tarno::sanitisePresetName ("Take 2..final", error), "Take 2..final");

    const std::pair<const char*, const char*> accepted[] = {
        { "Take 2..final", "Take 2..final.qel" },
        { "User/Take 3..final", "Take 3..final.qel" },
        { "User/..x", "..x.qel" },
        { "User/a..b/c", "a..b/c.qel" },
        { "User/.hidden", ".hidden.qel" },
    };

    for (const auto& [name, file] : accepted)
    {
        EXPECT_EQ (manager.saveUserPreset (name).code, 0) << name;
        EXPECT_TRUE (user.getChildFile (file).existsAsFile()) << name;
        EXPECT_EQ (manager.resolvePresetFile (name), user.getChildFile (file)) << name;
    }

    EXPECT_TRUE (manager.getPresetNames().contains ("User/Take 2..final"));

    const auto home = tarno::test::temporaryHome();
    const auto before = home.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no);

    for (const auto* refused : { "../x", "User/../x", "User/..", "..\\x", "User/a/../../x", "User/...", "User/.../x",
                                 "User/./x", "User/.", ".", "..", "User/.. /x", "User\\..\\x", "User/a/...." })
    {
        EXPECT_EQ (manager.saveUserPreset (refused).code, 1) << refused;
        EXPECT_EQ (manager.resolvePresetFile (refused), juce::File()) << refused;
    }

    EXPECT_EQ (home.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no).size(), before.size());
}

TEST_F (PresetSaving, KeysBelowUserInAnyCaseCreateSubFolders)
{
    EXPECT_EQ (manager.saveUserPreset ("user/Drums/Kick").code, 0);
    EXPECT_TRUE (user.getChildFile ("Drums/Kick.qel").existsAsFile());
    EXPECT_EQ (manager.saveUserPreset ("\\User\\Drums\\Snare.qel").code, 0);
    EXPECT_TRUE (user.getChildFile ("Drums/Snare.qel").existsAsFile());
    EXPECT_TRUE (manager.getPresetNames().contains ("User/Drums/Kick"));
}

TEST_F (PresetSaving, NamesOutsideUserAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Factory/Kick", "Preset must live under User/." },
        { "Drums/Kick", "Preset must live under User/." },
        { "User/../x", "Preset path contains invalid characters." },
        { "User\\..\\..\\x", "Preset path contains invalid characters." },
        { "User/C:x", "Preset path contains invalid characters." },
        { "C:x", "Preset path contains invalid characters." },
        { "C:\\x", "Preset must live under User/." },
        { "~root/x", "Preset must live under User/." },
        { "User/", "Resolved user preset path is invalid." },
        { "", "Resolved user preset path is invalid." },
    };

    for (const auto& [name, message] : cases)
    {
        SCOPED_TRACE (name);
        expectFailure (manager.saveUserPreset (name), 1, message, "Invalid Name");
    }
}

TEST_F (PresetSaving, NoNameWritesOutsideTheUserFolder)
{
    for (const auto* refused : { "../x", "..\\x", "\\\\server\\share\\x", "~/x", "Factory/../User/x",
                                 "../../../../../../tmp/x", "User/a/../../../x" })
        EXPECT_EQ (manager.saveUserPreset (refused).code, 1) << refused;

    const auto home = tarno::test::temporaryHome();
    const auto before = home.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);

    // A path that is not absolute would be written relative to the working folder; a deleted
    // working folder makes any such write fail, even for root.
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    const auto goneFolder = home.getChildFile ("gone");
    goneFolder.createDirectory();
    goneFolder.setAsCurrentWorkingDirectory();
    goneFolder.deleteRecursively();

    for (const auto* accepted : { "/abs", "~", "~x", "User/~/x", "User/x..y", "//User//y", "User\\\\z" })
        EXPECT_EQ (manager.saveUserPreset (accepted).code, 0) << accepted;

    previousWorkingFolder.setAsCurrentWorkingDirectory();

    for (const auto& file : home.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        EXPECT_TRUE (before.contains (file) || file.isAChildOf (user)) << file.getFullPathName();

    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 7);
}

TEST_F (PresetSaving, FolderThatCannotBeCreated)
{
    writeFile (user.getChildFile ("Blocker"), "a file where a folder should be");

    expectFailure (manager.saveUserPreset ("User/Blocker/Kick"), 2, "Failed to create preset parent directory.", "Preset Folder Error");
    EXPECT_EQ (user.getChildFile ("Blocker").loadFileAsString(), "a file where a folder should be");
}

TEST_F (PresetSaving, ReadOnlyUserFolder)
{
    user.setReadOnly (true);

    if (! permissionsApply (user))
        GTEST_SKIP() << "this process ignores write protection (running as root), so code 3 cannot be provoked here";

    expectFailure (manager.saveUserPreset ("Kick"), 3, "Write access denied for preset target.", "No Write Access");
    EXPECT_FALSE (user.getChildFile ("Kick.qel").exists());
}

TEST_F (PresetSaving, ReadOnlyPresetIsLeftUntouched)
{
    const auto existing = writeFile (user.getChildFile ("Kept.qel"), "the old preset");
    existing.setReadOnly (true);

    if (! permissionsApply (existing))
        GTEST_SKIP() << "this process ignores write protection (running as root), so code 3 cannot be provoked here";

    expectFailure (manager.saveUserPreset ("Kept"), 3, "Write access denied for preset target.", "No Write Access");
    EXPECT_EQ (existing.loadFileAsString(), "the old preset");
}

TEST_F (PresetSaving, TargetThatCannotBeReplacedIsLeftUntouched)
{
    // a folder of the preset's name, with something in it, cannot be replaced by the new file
    const auto blocked = user.getChildFile ("Stuck.qel");
    writeFile (blocked.getChildFile ("inside.txt"), "keep");

    expectFailure (manager.saveUserPreset ("Stuck"), 6, "Failed to replace preset target with temporary file.", "Commit Error");
    EXPECT_EQ (blocked.getChildFile ("inside.txt").loadFileAsString(), "keep");
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFiles, "*"), 0);
}

TEST (PresetSaveResult, DialogTexts)
{
    const std::tuple<int, const char*, const char*> cases[] = {
        { 0, "Save Failed", "" },
        { 1, "Invalid Name", "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces." },
        { 2, "Preset Folder Error", "The preset folder could not be created." },
        { 3, "No Write Access", "This preset location is not writable. Check folder permissions." },
        { 4, "Temporary File Error", "A temporary preset file could not be created." },
        { 5, "Write Error", "The preset data could not be written to disk." },
        { 6, "Commit Error", "The preset file could not replace the target file." },
        { 7, "Save Failed", "The preset could not be saved." },
        { 8, "Save Failed", "" },
        { -1, "Save Failed", "" },
    };

    for (const auto& [code, title, text] : cases)
    {
        const PresetSaveResult result { code, "technical message" };
        EXPECT_EQ (result.presetSaveErrorTitle(), title) << code;
        EXPECT_EQ (result.presetSaveErrorMessage(), text) << code;
    }
}

} // namespace
