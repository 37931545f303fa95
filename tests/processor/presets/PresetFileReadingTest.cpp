// Reading preset files: only a regular file (or a link to one) of a sane size is read, and
// nothing is opened in a way that can block. FIFOs, devices, dangling links, oversized and
// unreadable files are refused and leave the live parameters as they were; the list leaves
// out what is not a regular file.

#include "PresetTestSupport.h"

#include "processor/presets/PresetManager.h"
#include "processor/presets/RegularFile.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
 #include <sys/stat.h>
#endif

namespace
{
using tarno::test::getPlain;
using tarno::test::makeLink;
using tarno::test::setPlain;
using tarno::test::writeFile;

constexpr size_t presetLimitBytes = 1 << 20;   // the preset manager's bound, 1 MiB

/** A preset that sets only the attack time. */
juce::String attackPreset (const char* attackMs)
{
    return tarno::test::presetText ("scFilterVersion=\"1\"", { { "Attack", attackMs } });
}

/** A preset that sets the attack time, padded with white space to exactly totalBytes. */
juce::String attackPresetOfSize (const char* attackMs, size_t totalBytes)
{
    const juce::String head ("<PARAMETERS_V2 scFilterVersion=\"1\"><PARAM id=\"Attack\" value=\"" + juce::String (attackMs) + "\"/>");
    const juce::String tail ("</PARAMETERS_V2>");
    const auto padding = totalBytes - head.getNumBytesAsUTF8() - tail.getNumBytesAsUTF8();
    return head + juce::String::repeatedString (" ", (int) padding) + tail;
}

TEST (RegularFile, OnlyRegularFilesWithinTheLimitAreRead)
{
    const auto folder = tarno::test::temporaryHome().getChildFile ("regular-files");
    const auto small = writeFile (folder.getChildFile ("small.qel"), "12345");
    const auto sub = folder.getChildFile ("sub");
    sub.createDirectory();

    const std::tuple<const char*, juce::File, bool> cases[] = {
        { "regular file", small, true },
        { "empty regular file", writeFile (folder.getChildFile ("empty.qel"), ""), true },
        { "link to a regular file", makeLink (folder.getChildFile ("link.qel"), "small.qel"), true },
        { "link to a link to a regular file", makeLink (folder.getChildFile ("link2.qel"), "link.qel"), true },
        { "folder", sub, false },
        { "link to a folder", makeLink (folder.getChildFile ("folder.qel"), "sub"), false },
        { "dangling link", makeLink (folder.getChildFile ("dangling.qel"), "missing.qel"), false },
        { "link loop", makeLink (folder.getChildFile ("loop.qel"), "loop.qel"), false },
        { "missing file", folder.getChildFile ("missing.qel"), false },
        { "empty path", juce::File(), false },
       #if JUCE_LINUX || JUCE_MAC
        { "link to /dev/zero", makeLink (folder.getChildFile ("zero.qel"), "/dev/zero"), false },
        { "link to /dev/null", makeLink (folder.getChildFile ("null.qel"), "/dev/null"), false },
       #endif
    };

    for (const auto& [what, file, regular] : cases)
    {
        SCOPED_TRACE (what);
        juce::MemoryBlock bytes ("stale", 5);
        EXPECT_EQ (tarno::isRegularFile (file), regular);
        EXPECT_EQ (tarno::readRegularFile (file, presetLimitBytes, bytes), regular);

        if (! regular)
        {
            EXPECT_EQ (bytes.getSize(), 0u);
        }
    }

    juce::MemoryBlock bytes;
    EXPECT_TRUE (tarno::readRegularFile (small, 5, bytes));
    EXPECT_EQ (bytes.toString(), "12345");
    EXPECT_FALSE (tarno::readRegularFile (small, 4, bytes));
    EXPECT_EQ (bytes.getSize(), 0u);
}

#if JUCE_LINUX || JUCE_MAC
TEST (RegularFile, FifoIsRefusedWithoutWaitingForAWriter)
{
    // Were the FIFO opened to wait for a writer, the fixture's writer would answer with this
    // text and the read would succeed.
    tarno::test::FifoWithWriter fifo (tarno::test::temporaryHome().getChildFile ("fifo/x.qel"), "from the FIFO");
    ASSERT_TRUE (fifo.wasCreated());

    const auto file = tarno::test::temporaryHome().getChildFile ("fifo/x.qel");
    juce::MemoryBlock bytes;
    EXPECT_FALSE (tarno::isRegularFile (file));
    EXPECT_FALSE (tarno::readRegularFile (file, presetLimitBytes, bytes));
    EXPECT_EQ (bytes.getSize(), 0u);
}

//==============================================================================
TEST (PresetLoad, OnlyRegularFilesOfASaneSizeLoad)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto user = manager.getUserFolder();
    const auto outside = tarno::test::temporaryHome().getChildFile ("outside");

    writeFile (outside.getChildFile ("Target.qel"), attackPreset ("2.0"));
    makeLink (user.getChildFile ("Linked.qel"), outside.getChildFile ("Target.qel").getFullPathName());
    makeLink (user.getChildFile ("Zero.qel"), "/dev/zero");
    makeLink (user.getChildFile ("Dangling.qel"), outside.getChildFile ("Missing.qel").getFullPathName());
    writeFile (user.getChildFile ("Within.qel"), attackPresetOfSize ("4.0", presetLimitBytes));
    writeFile (user.getChildFile ("Over.qel"), attackPresetOfSize ("5.0", presetLimitBytes + 1));
    tarno::test::FifoWithWriter fifo (user.getChildFile ("Fifo.qel"), attackPreset ("3.0"));
    ASSERT_TRUE (fifo.wasCreated());

    constexpr float unchanged = 1.0f;
    const std::pair<const char*, float> cases[] = {
        { "User/Linked", 2.0f },
        { "User/Within", 4.0f },
        { "User/Fifo", unchanged },
        { "User/Zero", unchanged },
        { "User/Dangling", unchanged },
        { "User/Over", unchanged },
    };

    for (const auto& [key, attack] : cases)
    {
        setPlain (processor, "Attack", unchanged);
        manager.loadPreset (user.getChildFile (juce::String (key).fromFirstOccurrenceOf ("/", false, false) + ".qel"));
        EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), attack) << key;
    }

    // The list holds regular files and links to them, nothing else.
    const auto names = manager.getPresetNames();

    for (const auto* listed : { "User/Linked", "User/Within", "User/Over" })
        EXPECT_TRUE (names.contains (listed)) << listed;

    for (const auto* left : { "User/Fifo", "User/Zero", "User/Dangling" })
        EXPECT_FALSE (names.contains (left)) << left;
}

TEST (PresetLoad, StartUpSkipsAFifoThatWouldBeTheFirstPreset)
{
    // Without factory presets the first preset of the list is loaded at start-up.
    TarnoAudioProcessor first;   // installs the factory presets, which are then taken away
    const auto root = first.getPresetManager()->getRootFolder();
    const auto user = first.getPresetManager()->getUserFolder();
    ASSERT_TRUE (root.deleteRecursively());

    tarno::test::FifoWithWriter fifo (user.getChildFile ("0 First.qel"), attackPreset ("3.0"));
    ASSERT_TRUE (fifo.wasCreated());
    writeFile (user.getChildFile ("1 Second.qel"), attackPreset ("2.0"));

    {
        TarnoAudioProcessor processor;
        processor.loadDefaultPresetOnce();
        EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 2.0f);
        EXPECT_EQ (processor.getPresetKey (0), "User/1 Second");
    }

    user.getChildFile ("1 Second.qel").deleteFile();
    tarno::installEmbeddedPresets (first.getPresetManager()->getFactoryFolder());   // for later tests of the same process
}

/** Run as an unprivileged user (see CMakeLists.txt): root reads any file. */
TEST (PresetFileReading, UnreadablePresetIsListedButNotLoaded)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto locked = writeFile (manager.getUserFolder().getChildFile ("Locked.qel"), attackPreset ("3.0"));
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);

    if (juce::FileInputStream (locked).openedOk())
    {
        ::chmod (locked.getFullPathName().toRawUTF8(), 0644);
        GTEST_SKIP() << "this process reads files without read permission (running as root)";
    }

    setPlain (processor, "Attack", 1.0f);
    manager.loadPreset (manager.resolvePresetFile ("User/Locked"));
    EXPECT_FLOAT_EQ (getPlain (processor, "Attack"), 1.0f);

    juce::MemoryBlock bytes;
    EXPECT_TRUE (tarno::isRegularFile (locked));
    EXPECT_FALSE (tarno::readRegularFile (locked, presetLimitBytes, bytes));
    EXPECT_TRUE (manager.getPresetNames().contains ("User/Locked"));

    ::chmod (locked.getFullPathName().toRawUTF8(), 0644);
}
#endif

} // namespace
