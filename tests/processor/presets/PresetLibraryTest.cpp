// The preset library on disk: installing the embedded presets, listing, resolving keys and
// loading files with their legacy migrations. HOME is a fresh temporary folder per process.

#include "PresetTestSupport.h"

#include "processor/presets/PresetManager.h"
#include "processor/presets/PresetNames.h"
#include "processor/presets/RegularFile.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using tarno::test::getPlain;
using tarno::test::presetText;
using tarno::test::writeFile;

// Checks the processor's preset library on disk: installing the embedded factory presets, turning
// keys into files and back, listing, and loading preset files into the live parameters. Each test
// builds a TarnoAudioProcessor, drives its PresetManager, writes files through the shared test
// helpers and reads results back with getPlain. Tests in one process share the same root and user
// folders, so those that add files remove them at the end, and the install test depends on being
// the first to construct a processor. Load tests check both that good values arrive and that
// refused input leaves parameters as they were. The array names the eleven factory files that an
// install must write, the same count the install test checks after reinstalling.
const char* const factoryFiles[] = { "Default.qel", "Drum Parallel.qel", "Large Kick.qel", "Overhead Heaven.qel",
                                     "Pump That Room.qel", "That Bass Juice.qel", "Vintage Bass Tone.qel",
                                     "Vintage Overheads.qel", "Vintage Snare.qel", "Vintage Vox.qel", "Vox Push.qel" };

// True only when the file can be read and its bytes equal the embedded resource stored under
// makeResourceName's form of the name; a missing or unreadable file gives false because
// loadFileAsData fails.
bool holdsResource (const juce::File& file, const char* fileName)
{
    juce::MemoryBlock contents;
    return file.loadFileAsData (contents) && contents == tarno::test::resourceBytes (tarno::makeResourceName (fileName));
}

// Must stay the first test of the program to construct a processor: only the first preset
// manager of a process installs.
TEST (PresetInstall, FirstInstanceInstallsLaterOnesDoNot)
{
    TarnoAudioProcessor first;
    const auto factory = first.getPresetManager()->getFactoryFolder();

    // The root sits at a fixed path under the user application data folder, and the user folder
    // must already exist once the first manager is built.
    EXPECT_EQ (first.getPresetManager()->getRootFolder(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("queLIX/TARNO/Presets"));
    EXPECT_TRUE (first.getPresetManager()->getUserFolder().isDirectory());

    // Straight after the first install, every factory file must match its embedded resource byte
    // for byte.
    for (const auto* name : factoryFiles)
        EXPECT_TRUE (holdsResource (factory.getChildFile (name), name)) << name;

    // Editing two presets and deleting a third gives three distinct files, so the steps below can
    // tell which files an install rewrites, keeps or restores.
    factory.getChildFile ("Default.qel").replaceWithText ("edited");
    factory.getChildFile ("Large Kick.qel").replaceWithText ("edited");
    ASSERT_TRUE (factory.getChildFile ("Vox Push.qel").deleteFile());

    {
        // A second manager in the same process installs nothing, so the deleted preset stays gone
        // and the edited Default keeps its text.
        TarnoAudioProcessor second;
        EXPECT_FALSE (factory.getChildFile ("Vox Push.qel").exists());
        EXPECT_EQ (factory.getChildFile ("Default.qel").loadFileAsString(), "edited");
    }

    // What the first instance of the next process does: the default preset is rewritten,
    // an edited factory preset survives, a deleted one comes back.
    tarno::installEmbeddedPresets (factory);
    EXPECT_TRUE (holdsResource (factory.getChildFile ("Default.qel"), "Default.qel"));
    EXPECT_EQ (factory.getChildFile ("Large Kick.qel").loadFileAsString(), "edited");
    EXPECT_TRUE (holdsResource (factory.getChildFile ("Vox Push.qel"), "Vox Push.qel"));

    // no temporary files are left beside the presets
    EXPECT_EQ (factory.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 11);
    // The visible count above ignores hidden files, so files whose names start with a dot are
    // counted separately here; none may be left.
    EXPECT_EQ (factory.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
}

TEST (PresetInstall, ResourceInstallerRefusesWhatItCannotDo)
{
    // A folder outside the preset root, so the installer is exercised without any manager.
    const auto folder = tarno::test::temporaryHome().getChildFile ("install");

    // A name with no embedded resource fails and creates no file.
    EXPECT_FALSE (tarno::installResourcePreset ("Missing.qel", folder.getChildFile ("Missing.qel"), true));
    EXPECT_FALSE (folder.getChildFile ("Missing.qel").exists());

    // the target's folder is a file, so it cannot be created
    writeFile (folder.getChildFile ("blocker"), "x");
    EXPECT_FALSE (tarno::installResourcePreset ("Default.qel", folder.getChildFile ("blocker/Default.qel"), true));

    // an existing target is kept (and counts as success) unless overwriting is asked for
    writeFile (folder.getChildFile ("Default.qel"), "mine");
    EXPECT_TRUE (tarno::installResourcePreset ("Default.qel", folder.getChildFile ("Default.qel"), false));
    EXPECT_EQ (folder.getChildFile ("Default.qel").loadFileAsString(), "mine");
    // With overwriting asked for, the user's text is replaced by the resource bytes.
    EXPECT_TRUE (tarno::installResourcePreset ("Default.qel", folder.getChildFile ("Default.qel"), true));
    EXPECT_TRUE (holdsResource (folder.getChildFile ("Default.qel"), "Default.qel"));
}

TEST (PresetNames, MakeResourceName)
{
    // Dots and spaces become underscores, so "Drum Parallel.qel" gives "Drum_Parallel_qel".
    EXPECT_EQ (tarno::makeResourceName ("Default.qel"), "Default_qel");
    EXPECT_EQ (tarno::makeResourceName ("Drum Parallel.qel"), "Drum_Parallel_qel");
    EXPECT_EQ (tarno::makeResourceName ("Tarno_BG_MOD.png"), "Tarno_BG_MOD_png");
    // A name that starts with a digit gets a leading underscore, and the hyphen also becomes an
    // underscore: "2 Bus-Glue.qel" gives "_2_Bus_Glue_qel".
    EXPECT_EQ (tarno::makeResourceName ("2 Bus-Glue.qel"), "_2_Bus_Glue_qel");
}

TEST (PresetNames, ListsEveryDepthSortedIgnoringCase)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto root = manager.getRootFolder();

    // Two spellings of the factory folder, which may be one folder or two depending on whether the
    // file system distinguishes case. Ignoring case, "a" < "b" < "Default", so factory/b must sort
    // directly after Factory/a, ahead of the factory presets.
    writeFile (root.getChildFile ("factory/b.qel"), "x");
    writeFile (root.getChildFile ("Factory/a.qel"), "x");
    writeFile (root.getChildFile ("User/Folder/Name.qel"), "x");
    // A preset lying directly in the root gets a key with no folder part.
    writeFile (root.getChildFile ("Loose.qel"), "x");
    // Only .qel files are presets, so this text file must not appear under any key.
    writeFile (root.getChildFile ("User/notes.txt"), "x");

    const auto names = manager.getPresetNames();

    EXPECT_TRUE (names.contains ("Factory/Default"));
    EXPECT_TRUE (names.contains ("User/Folder/Name"));
    EXPECT_TRUE (names.contains ("Loose"));
    EXPECT_FALSE (names.contains ("User/notes"));
    EXPECT_EQ (names.indexOf ("factory/b"), names.indexOf ("Factory/a") + 1);

    // Each adjacent pair must be in order under case-insensitive comparison, which covers the
    // whole list.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LE (names[i - 1].compareIgnoreCase (names[i]), 0) << names[i - 1] << " before " << names[i];
}

TEST (PresetNames, EveryListedKeyNamesTheFileItWasListedFor)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto root = manager.getRootFolder();
    const auto user = manager.getUserFolder();

    // Presets lying in the root beside user entries of the same name in some form. A bare key
    // names the user preset of that name first, so only "Twin" in the root has no key of its own.
    for (const auto* name : { "Twin", "Deep", "Folder", "Gone", "case" })
        writeFile (root.getChildFile (juce::String (name) + ".qel"), "x");

    // This user file takes the bare key "Twin", so the root's Twin.qel can only be listed under a
    // key it does not own.
    writeFile (user.getChildFile ("Twin.qel"), "x");
    writeFile (user.getChildFile ("Sub/Deep.qel"), "x");                    // deeper: not the same name
    ASSERT_TRUE (user.getChildFile ("Folder.qel").createDirectory());      // no preset
    tarno::test::makeLink (user.getChildFile ("Gone.qel"), "nowhere.qel");  // no preset either
    writeFile (user.getChildFile ("CASE.qel"), "x");                        // another name where case counts

    // Every root file except Twin keeps its bare key, because the user folder holds no regular
    // preset of exactly that name at its own level.
    const auto names = manager.getPresetNames();
    EXPECT_FALSE (names.contains ("Twin"));

    for (const auto* key : { "User/Twin", "Deep", "User/Sub/Deep", "Folder", "Gone", "case" })
        EXPECT_TRUE (names.contains (key)) << key;

    // Every key names a file of its own: the one it was listed for.
    std::set<juce::String> files;

    for (const auto& key : names)
    {
        // resolvePresetFile and keyForFile must undo each other for every listed key. The set
        // catches two keys that land on one file, for example a bare "Twin" listed but resolving
        // to the user's Twin.
        const auto file = manager.resolvePresetFile (key);
        EXPECT_TRUE (tarno::isRegularFile (file)) << key;
        EXPECT_EQ (manager.keyForFile (file), key);
        EXPECT_TRUE (files.insert (file.getFullPathName()).second) << key << " names a file that another key names";
    }

    // The root and user folders are shared with later tests of the process, so everything added
    // here is removed.
    for (const auto* name : { "Twin", "Deep", "Folder", "Gone", "case" })
        root.getChildFile (juce::String (name) + ".qel").deleteFile();

    user.deleteRecursively();
    user.createDirectory();
}

TEST (PresetNames, Normalise)
{
    // Input is trimmed, backslashes and repeated slashes become single slashes, a leading slash is
    // dropped and one extension is removed regardless of case. For example "  //User//A.qel "
    // gives "User/A", "Kick.qel.qel" loses only one ".qel", and "Kick .qel" also loses the space
    // before the extension.
    const std::pair<const char*, const char*> cases[] = {
        { "  //User//A.qel ", "User/A" },
        { "\\Factory\\Default", "Factory/Default" },
        { "User/Kick.QEL", "User/Kick" },
        { "Kick.qel.qel", "Kick.qel" },
        { "Kick .qel", "Kick" },
        { "a////b", "a/b" },
        { "", "" },
    };

    for (const auto& [input, expected] : cases)
        EXPECT_EQ (tarno::normalisePresetName (input), expected) << "'" << input << "'";
}

TEST (PresetResolve, KeysToFiles)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto root = manager.getRootFolder();
    const auto user = manager.getUserFolder();

    // No user preset of this name exists yet, so the bare key falls back to the root; once the
    // next line writes one, the same key resolves into the user folder.
    EXPECT_EQ (manager.resolvePresetFile ("My Kick"), root.getChildFile ("My Kick.qel"));
    writeFile (user.getChildFile ("My Kick.qel"), "x");

    // Absolute, UNC and home-style keys are all read as paths below the root: "/etc/passwd" gives
    // root/etc/passwd.qel, and "~" is an ordinary name.
    const std::pair<const char*, juce::File> cases[] = {
        { "My Kick", user.getChildFile ("My Kick.qel") },
        { "User/My Kick.QEL", user.getChildFile ("My Kick.qel") },
        { "\\Factory\\Default", root.getChildFile ("Factory/Default.qel") },
        { " //User//Drums/Kick.qel ", user.getChildFile ("Drums/Kick.qel") },
        { "/etc/passwd", root.getChildFile ("etc/passwd.qel") },
        { "\\\\server\\share\\x", root.getChildFile ("server/share/x.qel") },
        { "~", juce::File (root.getFullPathName() + "/~.qel") },     // not the home folder
        { "~/x", juce::File (root.getFullPathName() + "/~/x.qel") },
        { "a..b", root.getChildFile ("a..b.qel") },                   // ".." inside a name is no path step
    };

    for (const auto& [key, expected] : cases)
        EXPECT_EQ (manager.resolvePresetFile (key), expected) << key;

    // Refused keys give an empty File: blank input, a bare extension, any ".." step with either
    // separator, a drive prefix, and a path part made only of dots such as "...", even though
    // "a..b" is accepted above.
    for (const auto* refused : { "", "   ", ".qel", "../x", "..\\x", "C:x", "C:\\Windows\\x", "User/../../x",
                                 "User/..", "User/...", "//../x.qel" })
        EXPECT_EQ (manager.resolvePresetFile (refused), juce::File()) << refused;
}

TEST (PresetResolve, NoKeyLeavesThePresetRoot)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();

    // Mixed separators, drive and device prefixes, a tab and a percent-escaped step. The check
    // only requires each key to give either no file or a file strictly below the root, not any
    // particular file.
    for (const auto* key : { "~", "~/x", "~root/x", "/~/x", "./x", "User/./../x", "\\..\\..\\x", "User/%2e%2e/x",
                             "D:/x", "\\\\?\\C:\\x", "User/\t/x", "User\\..\\..\\x" })
    {
        const auto file = manager.resolvePresetFile (key);
        EXPECT_TRUE (file == juce::File() || file.isAChildOf (manager.getRootFolder())) << key << " -> " << file.getFullPathName();
    }
}

//==============================================================================
TEST (PresetLoad, MissingOrBrokenFilesChangeNothing)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto before = getPlain (processor, "Attack");
    const auto folder = tarno::test::temporaryHome().getChildFile ("broken");

    // An empty File, a missing file, a folder, an empty file, non-XML text and XML holding none of
    // the processor's parameters all make loadPreset return false.
    EXPECT_FALSE (manager.loadPreset ({}));
    EXPECT_FALSE (manager.loadPreset (folder.getChildFile ("missing.qel")));
    EXPECT_FALSE (manager.loadPreset (folder));
    EXPECT_FALSE (manager.loadPreset (writeFile (folder.getChildFile ("empty.qel"), "")));
    EXPECT_FALSE (manager.loadPreset (writeFile (folder.getChildFile ("text.qel"), "not xml at all")));
    EXPECT_FALSE (manager.loadPreset (writeFile (folder.getChildFile ("page.qel"), "<html><body>not a preset</body></html>")))
        << "XML without a single setting of ours is no preset either";

    // None of the refused loads may have changed Attack.
    EXPECT_EQ (getPlain (processor, "Attack"), before);

    // A real preset still loads after those refusals, returning true and applying its value.
    EXPECT_TRUE (manager.loadPreset (writeFile (folder.getChildFile ("real.qel"),
                                                presetText ("scFilterVersion=\"1\"", { { "Attack", "2.5" } }))));
    EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 2.5f);
}

TEST (PresetLoad, ValuesThatAreNotFiniteNumbersAreNotApplied)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();

    for (const auto* text : tarno::test::nonFiniteTexts)
    {
        SCOPED_TRACE (text);
        // Known values are set before each load so that a refused entry shows as unchanged.
        tarno::test::setPlain (processor, "InGain", 3.0f);
        // SafeLimiterMode is set as well because a Clipper entry can change it, as the legacy
        // clipper test shows; a non-finite Clipper must not.
        tarno::test::setPlain (processor, "SafeLimiterMode", 2.0f);

        const auto file = writeFile (manager.getUserFolder().getChildFile ("Broken.qel"),
                                     presetText ("scFilterVersion=\"1\"", { { "InGain", text }, { "Attack", "7.5" },
                                                                              { "Clipper", text } }));
        // The load still succeeds because the file also holds a valid Attack.
        EXPECT_TRUE (manager.loadPreset (file));

        EXPECT_TRUE (tarno::test::allParametersFinite (processor));
        EXPECT_FLOAT_EQ (getPlain (processor, "InGain"), 3.0f) << "a refused value counts as not listed";
        EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 7.5f) << "the rest of the file is applied";
        EXPECT_FLOAT_EQ (getPlain (processor, "SafeLimiterMode"), 2.0f) << "nor does a refused Clipper switch the limiter";
    }
}

TEST (PresetLoad, TextsThatAreNotNumbersCountAsAbsent)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();

    for (const auto& [text, decibels] : tarno::test::outGainTexts)
    {
        SCOPED_TRACE ("\"" + juce::String (text) + "\"");
        tarno::test::setPlain (processor, "OutGain", 7.0f);

        const auto file = writeFile (manager.getUserFolder().getChildFile ("Texts.qel"),
                                     presetText ("scFilterVersion=\"1\"", { { "OutGain", text }, { "Attack", "7.5" } }));
        ASSERT_TRUE (manager.loadPreset (file));
        // decibels holds the parsed value for texts that read as numbers and is empty for refused
        // ones, which then keep the 7.0 set before the load.
        EXPECT_FLOAT_EQ (getPlain (processor, "OutGain"), decibels.value_or (7.0f)) << "a refused value counts as not listed";
        EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 7.5f);

        // Saved as a preset again, it holds the number the parameter holds.
        ASSERT_TRUE (manager.saveUserPreset ("Texts Again").wasOk());
        const auto again = juce::XmlDocument::parse (manager.getUserFolder().getChildFile ("Texts Again.qel"));
        ASSERT_NE (again, nullptr);
        const auto* entry = again->getChildByAttribute ("id", "OutGain");
        ASSERT_NE (entry, nullptr);
        const auto saved = entry->getStringAttribute ("value");
        // The saved value must be plain number characters only, whatever text was loaded, and must
        // match the live parameter within 1e-4.
        EXPECT_TRUE (saved.isNotEmpty() && saved.containsOnly ("0123456789.-e")) << saved;
        EXPECT_NEAR (saved.getDoubleValue(), getPlain (processor, "OutGain"), 1e-4) << saved;
    }
}

TEST (PresetLoad, OnlyOurParametersComeAcrossWhateverTheRoot)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();

    // The root is not PARAMETERS_V2 and carries extra attributes, the first Attack entry holds a
    // nested PARAM, and Depth appears in an element that is not PARAM.
    juce::String text ("<Foo scFilterVersion=\"1\" junk=\"x\" isStateA=\"0\">"
                       "<PARAM id=\"Attack\" value=\"7.5\" extra=\"y\"><PARAM id=\"Drive\" value=\"0.9\"/></PARAM>"
                       "<Other id=\"Depth\" value=\"6\"/>");

    // Five thousand unknown ids; none of them may add a child to the live tree or grow the saved
    // state.
    for (int i = 0; i < 5000; ++i)
        text << "<PARAM id=\"Unknown" << i << "\" value=\"" << i << "\"/>";

    // A second Attack follows the first; the first entry must win, while Release, listed only
    // here, still applies.
    text << "<PARAM id=\"Attack\" value=\"9.0\"/><PARAM id=\"Release\" value=\"250\"/></Foo>";

    ASSERT_TRUE (manager.loadPreset (writeFile (manager.getUserFolder().getChildFile ("Foreign.qel"), text)));

    const auto& live = processor.apvts.state;
    // The live tree keeps its own type and only scFilterVersion as a property, so the foreign
    // root's extra attributes and isStateA are dropped.
    EXPECT_EQ (live.getType().toString(), "PARAMETERS_V2") << "the live tree keeps its own type";
    EXPECT_EQ (live.getNumChildren(), processor.getParameters().size()) << "one entry per parameter, nothing else";
    EXPECT_EQ (live.getNumProperties(), 1);
    EXPECT_EQ (live.getProperty ("scFilterVersion").toString(), "1");

    EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 7.5f) << "the first entry of a parameter counts";
    EXPECT_FLOAT_EQ (getPlain (processor, "Release"), 250.0f);
    // Depth was given only in an "Other" element, so it must not take the value 6.
    EXPECT_NE (getPlain (processor, "Depth"), 6.0f);

    for (const auto& child : live)
    {
        EXPECT_EQ (child.getNumChildren(), 0);
        // Each parameter child holds just its id and value, with no extra attributes or nested
        // elements carried over from the file.
        EXPECT_EQ (child.getNumProperties(), 2) << child.getProperty ("id").toString();
    }

    // The state the host keeps after such a load is ours, and a fresh instance restores it.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // Staying under 16 KiB shows that the thousands of unknown entries did not reach the host
    // state.
    EXPECT_LT (saved.getSize(), 16384u);

    TarnoAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (getPlain (restored, "Attack"), 7.5f);
    EXPECT_FLOAT_EQ (getPlain (restored, "Release"), 250.0f);
}

TEST (PresetLoad, ByteOrderMarkIsAcceptedAndIncompleteUtf8Refused)
{
    TarnoAudioProcessor processor;
    const auto folder = tarno::test::temporaryHome().getChildFile ("encodings");
    folder.createDirectory();

    const juce::String body ("<PARAMETERS_V2 scFilterVersion=\"1\"><PARAM id=\"Attack\" value=\"3.0\"/></PARAMETERS_V2>");
    juce::MemoryOutputStream withBom;
    // The three bytes are the UTF-8 byte order mark, placed before the XML text.
    withBom.write ("\xef\xbb\xbf", 3);
    withBom << body;
    const auto bomFile = folder.getChildFile ("Bom.qel");
    bomFile.replaceWithData (withBom.getData(), withBom.getDataSize());
    processor.getPresetManager()->loadPreset (bomFile);
    EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 3.0f);

    // \xe2 opens a three-byte UTF-8 sequence that never completes, so the whole file must be
    // refused and Attack must keep the 3.0 from the previous load.
    const char cut[] = "<PARAMETERS_V2><PARAM id=\"Attack\" value=\"7.0\"/>\xe2</PARAMETERS_V2>";
    const auto cutFile = folder.getChildFile ("Cut.qel");
    // sizeof minus one leaves out the array's terminating null byte.
    cutFile.replaceWithData (cut, sizeof (cut) - 1);
    processor.getPresetManager()->loadPreset (cutFile);
    EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 3.0f);
}

TEST (PresetLoad, DocumentTypeCannotPullInOtherFiles)
{
    TarnoAudioProcessor processor;
    const auto folder = tarno::test::temporaryHome().getChildFile ("entities");
    writeFile (folder.getChildFile ("outside.dtd"), "<!ENTITY attack \"9.5\">");

    const auto preset = writeFile (folder.getChildFile ("Entity.qel"),
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE PARAMETERS_V2 SYSTEM \"outside.dtd\">\n"
                                   "<PARAMETERS_V2 scFilterVersion=\"1\"><PARAM id=\"Attack\" value=\"&attack;\"/></PARAMETERS_V2>\n");

    // JUCE's parser, given the file itself, would read the neighbouring file for the entity
    const auto direct = juce::XmlDocument::parse (preset);
    ASSERT_NE (direct, nullptr);
    // Parsing the file with JUCE directly pulls 9.5 in from the neighbouring DTD. This proves the
    // setup would expose a manager that did the same.
    ASSERT_EQ (direct->getChildElement (0)->getStringAttribute ("value"), "9.5");

    processor.getPresetManager()->loadPreset (preset);
    EXPECT_NE (getPlain (processor, "Attack"), 9.5f);
}

// One row of the sidechain migration table: attributes for the file's root, the HPF_SC and LPF_SC
// texts written, and the plain values expected after loading.
struct SidechainCase
{
    const char* rootAttributes;
    const char* hpfIn;
    const char* lpfIn;
    float hpfOut, lpfOut;
};

TEST (PresetLoad, LegacySidechainValuesMigrate)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();

    // Without scFilterVersion, an HPF of 1.0 or 1.5 comes out as 61 and an LPF of 0.0 or 0.5 as
    // 191. Rows holding 0.0 and 1.0 in the other slots, or 2.0 in both, pass through. Once
    // scFilterVersion is present, even as "0", the values are kept.
    const SidechainCase cases[] = {
        { "isStateA=\"1\"", "1.0", "0.0", 61.0f, 191.0f },
        { "", "0.0", "1.0", 0.0f, 1.0f },
        { "", "0.3", "1.5", 0.0f, 1.0f },        // 0.3 is not migrated; the index parameter rounds it
        { "", "1.5", "0.5", 61.0f, 191.0f },
        { "", "2.0", "2.0", 2.0f, 2.0f },
        { "scFilterVersion=\"1\"", "1.0", "0.0", 1.0f, 0.0f },
        { "scFilterVersion=\"0\"", "1.0", "0.0", 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto file = writeFile (manager.getUserFolder().getChildFile ("Legacy.qel"),
                                     presetText (c.rootAttributes, { { "HPF_SC", c.hpfIn }, { "LPF_SC", c.lpfIn } }));
        manager.loadPreset (file);

        EXPECT_EQ (getPlain (processor, "HPF_SC"), c.hpfOut) << c.rootAttributes << " " << c.hpfIn;
        EXPECT_EQ (getPlain (processor, "LPF_SC"), c.lpfOut) << c.rootAttributes << " " << c.lpfIn;
        // After any load the live state carries scFilterVersion 1 and no isStateA, so the
        // migration is not applied again when that state is restored.
        EXPECT_EQ (processor.apvts.state.getProperty ("scFilterVersion").toString(), "1");
        EXPECT_FALSE (processor.apvts.state.hasProperty ("isStateA"));
    }
}

TEST (PresetLoad, LegacyClipperSetsTheLimiterMode)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();

    // Each row's element follows a SafeLimiterMode of 2.0 in the file, so a Clipper that is not
    // taken up leaves 2.0, as the lowercase id row shows. A lowercase param nested in another
    // element still counts.
    const std::pair<const char*, float> cases[] = {
        { "<PARAM id=\"Clipper\" value=\"1\"/>", 1.0f },
        { "<PARAM id=\"Clipper\" value=\"0\"/>", 0.0f },
        { "<Old><param id=\"Clipper\" value=\"0.75\"/></Old>", 1.0f },
        { "<PARAM id=\"Clipper\" value=\"1\"/><PARAM id=\"Clipper\" value=\"0.5\"/>", 0.0f },
        { "<PARAM id=\"clipper\" value=\"0\"/>", 2.0f },                    // the id must match exactly
    };

    for (const auto& [element, expectedMode] : cases)
    {
        const auto file = writeFile (manager.getUserFolder().getChildFile ("Clipper.qel"),
                                     "<PARAMETERS_V2 scFilterVersion=\"1\"><PARAM id=\"SafeLimiterMode\" value=\"2.0\"/>"
                                     + juce::String (element) + "</PARAMETERS_V2>");
        manager.loadPreset (file);
        EXPECT_EQ (getPlain (processor, "SafeLimiterMode"), expectedMode) << element;
    }
}

TEST (PresetLoad, ParametersTheFileDoesNotListKeepTheirValues)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    processor.apvts.getParameter ("Drive")->setValueNotifyingHost (0.4f);

    // The file lists only Attack, so Drive must keep the value set just before the load.
    manager.loadPreset (writeFile (manager.getUserFolder().getChildFile ("Partial.qel"),
                                   presetText ("scFilterVersion=\"1\"", { { "Attack", "2.5" } })));

    EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 2.5f);
    EXPECT_FLOAT_EQ (getPlain (processor, "Drive"), 0.4f);
}

TEST (PresetNames, FileNamesThatReadAsAnotherKeyNameTheirOwnFile)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto root = manager.getRootFolder();
    const auto user = manager.getUserFolder();

    // Names a file system takes as they are, but which a key reads differently: an extension
    // written twice (as a download may leave it), a backslash, spaces at the ends of a name in
    // the root, and a colon.
    writeFile (user.getChildFile ("Kick.qel"), "x");
    writeFile (user.getChildFile ("Kick.qel.qel"), "x");
    writeFile (user.getChildFile ("Snare.QEL.qel"), "x");
    writeFile (user.getChildFile ("Drums\\Tom.qel"), "x");
    writeFile (user.getChildFile ("Drums/Tom.qel"), "x");
    writeFile (root.getChildFile ("Lead.qel"), "x");
    writeFile (root.getChildFile (" Lead.qel"), "x");
    writeFile (root.getChildFile ("Lead .qel"), "x");
    writeFile (user.getChildFile ("Bus:1.qel"), "x");

    // Every row must resolve to a regular file and no two rows may share a file, even though
    // several of the names above normalise to the same key text.
    const auto names = manager.getPresetNames();
    std::set<juce::String> files;

    for (const auto& key : names)
    {
        const auto file = manager.resolvePresetFile (key);
        EXPECT_TRUE (tarno::isRegularFile (file)) << "'" << key << "' names no preset";
        EXPECT_TRUE (files.insert (file.getFullPathName()).second) << "'" << key << "' names " << file.getFullPathName()
                                                                     << ", which another row names too";
    }

    // The user folder and the three root files are shared with later tests, so they are removed.
    user.deleteRecursively();
    user.createDirectory();

    for (const auto* name : { "Lead.qel", " Lead.qel", "Lead .qel" })
        root.getChildFile (name).deleteFile();
}
} // namespace
