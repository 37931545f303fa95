// Whatever a session holds, the state the host saves reads back into a new processor as the
// same session: preset keys from the whole code-point range, presets whose file names are any
// bytes at all, and random values on both slots. A key that the state's XML cannot carry is
// never held in the first place, and a preset whose file name no key can hold is not listed.

#include "processor/presets/FileSystemPath.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#if JUCE_LINUX || JUCE_MAC
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
using namespace tarno;
using namespace tarno::test;

/** A code point of one of the ranges that matter to XML, and whether a document can carry it.
    Never U+0000, '/', '\' or ':', which no preset name holds for reasons of its own. */
juce::juce_wchar randomCodePoint (juce::Random& random, bool& carried)
{
    struct Range { juce::uint32 first, last; bool carried; };
    static constexpr Range ranges[] {
        { 0x20, 0x7e, true },           // ASCII
        { 0x01, 0x1f, false },          // control characters (tab, LF and CR are fixed below)
        { 0x80, 0xd7ff, true },
        { 0xd800, 0xdfff, false },      // surrogates
        { 0xe000, 0xfffd, true },
        { 0xfffe, 0xffff, false },
        { 0x10000, 0x10ffff, true },
        { 0x110000, 0x1fffff, false },  // past Unicode, yet four bytes long in UTF-8's pattern
    };

    for (;;)
    {
        const auto& range = ranges[random.nextInt ((int) std::size (ranges))];
        const auto c = range.first + (juce::uint32) random.nextInt ((int) (range.last - range.first + 1));

        if (c == '/' || c == '\\' || c == ':')
            continue;

        carried = range.carried || c == 0x09 || c == 0x0a || c == 0x0d;
        return (juce::juce_wchar) c;
    }
}

/** The code point in UTF-8's bit pattern, as JUCE's own writer puts it into a juce::String:
    surrogates and code points past U+10FFFF included, which well-formed UTF-8 has no form for. */
std::string patternBytes (juce::uint32 c)
{
    std::string bytes;

    if (c < 0x80)
        bytes += (char) c;
    else if (c < 0x800)
        bytes += { (char) (0xc0 | (c >> 6)), (char) (0x80 | (c & 0x3f)) };
    else if (c < 0x10000)
        bytes += { (char) (0xe0 | (c >> 12)), (char) (0x80 | ((c >> 6) & 0x3f)), (char) (0x80 | (c & 0x3f)) };
    else
        bytes += { (char) (0xf0 | (c >> 18)), (char) (0x80 | ((c >> 12) & 0x3f)), (char) (0x80 | ((c >> 6) & 0x3f)),
                   (char) (0x80 | (c & 0x3f)) };

    return bytes;
}

/** A random text from the whole code-point range, and whether XML can carry all of it. */
struct RandomText
{
    std::string bytes;
    bool carried = true;

    juce::String text() const { return juce::String (juce::CharPointer_UTF8 (bytes.c_str())); }
};

RandomText randomText (juce::Random& random, int maximumCodePoints)
{
    RandomText result;

    for (int i = 1 + random.nextInt (maximumCodePoints); --i >= 0;)
    {
        auto carried = true;
        result.bytes += patternBytes ((juce::uint32) randomCodePoint (random, carried));
        result.carried = result.carried && carried;
    }

    return result;
}

#if JUCE_LINUX || JUCE_MAC
/** Bytes that are not UTF-8 at all, in the ways a file name on Linux may hold them. */
std::string brokenBytes (juce::Random& random)
{
    switch (random.nextInt (6))
    {
        case 0:  return { (char) (0x80 + random.nextInt (0x40)) };                 // a stray continuation byte
        case 1:  return { (char) (0xc2 + random.nextInt (0x33)), 'x' };           // a lead byte cut short
        case 2:  return { "\xe9" };                                                 // Latin-1 "é"
        case 3:  return { (char) (0xf5 + random.nextInt (0x0b)) };                 // never in UTF-8
        case 4:  return { "\xc0\x80" };                                             // overlong U+0000
        default: return { "\xe0\x81\xbf" };                                         // overlong U+007F
    }
}
#endif

//==============================================================================
void setRandomValues (TarnoAudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->paramID != ParamIds::bypass)
            ranged->setValueNotifyingHost (random.nextFloat());
}

/** A session of random values on both slots with the given keys, each slot clean, dirty, or
    without a baseline, on a random slot with random flags. */
void makeRandomSession (TarnoAudioProcessor& processor, juce::Random& random, const juce::String (&keys)[2])
{
    for (int slot = 0; slot < 2; ++slot)
    {
        if (slot == 1)
            processor.switchToSlotB();

        setRandomValues (processor, random);

        if (random.nextBool())
            processor.captureBaseline (slot);
        else
            processor.setBaselineBlob (slot, {});

        if (random.nextBool())
            setPlain (processor, ParamIds::drive, random.nextFloat());

        processor.setPresetKey (slot, keys[slot]);
    }

    if (random.nextBool())
        processor.switchToSlotA();

    processor.setUiAdvPanelOpen (random.nextBool());
    processor.setUiShortcutsEnabled (random.nextBool());
    setPlain (processor, ParamIds::bypass, random.nextBool() ? 1.0f : 0.0f);
}

/** The parameter values a slot holds, by id. */
std::map<juce::String, float> slotValues (TarnoAudioProcessor& processor, int slot)
{
    std::map<juce::String, float> values;
    juce::MemoryBlock blob;
    EXPECT_TRUE (processor.getSlotState (slot, blob));

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
        for (const auto* param : xml->getChildIterator())
            values[param->getStringAttribute ("id")] = (float) param->getDoubleAttribute ("value");

    return values;
}

/** The restored processor holds the saved session: every slot, key and flag. */
void expectSameSession (TarnoAudioProcessor& saved, TarnoAudioProcessor& restored)
{
    EXPECT_EQ (restored.isSlotAActive(), saved.isSlotAActive());
    EXPECT_EQ (restored.getUiAdvPanelOpen(), saved.getUiAdvPanelOpen());
    EXPECT_EQ (restored.getUiShortcutsEnabled(), saved.getUiShortcutsEnabled());
    EXPECT_EQ (getPlain (restored, ParamIds::bypass), getPlain (saved, ParamIds::bypass));

    for (int slot = 0; slot < 2; ++slot)
    {
        SCOPED_TRACE (slot == 0 ? "slot A" : "slot B");
        EXPECT_EQ (restored.getPresetKey (slot), saved.getPresetKey (slot));
        EXPECT_EQ (restored.isSlotDirty (slot), saved.isSlotDirty (slot));
        EXPECT_EQ (restored.getDirtyMask (slot), saved.getDirtyMask (slot));
        EXPECT_EQ (bytesOf (restored.getBaselineBlob (slot)), bytesOf (saved.getBaselineBlob (slot)));

        const auto expected = slotValues (saved, slot);
        const auto actual = slotValues (restored, slot);
        ASSERT_EQ (actual.size(), expected.size());

        for (const auto& [id, value] : expected)
            EXPECT_FLOAT_EQ (actual.at (id), value) << id;
    }
}

//==============================================================================
TEST (StateRoundTrip, KeysFromTheWholeCodePointRangeAndRandomValues)
{
    juce::Random random (0x7a12);
    TarnoAudioProcessor session;

    for (int round = 0; round < 150; ++round)
    {
        const RandomText keys[2] { randomText (random, 12), randomText (random, 12) };
        const juce::String keyTexts[2] { keys[0].text(), keys[1].text() };
        SCOPED_TRACE ("round " + juce::String (round) + ": " + juce::String::toHexString (keys[0].bytes.data(), (int) keys[0].bytes.size())
                      + " / " + juce::String::toHexString (keys[1].bytes.data(), (int) keys[1].bytes.size()));

        makeRandomSession (session, random, keyTexts);

        // A key that XML can carry is kept as given; any other is not held at all.
        for (int slot = 0; slot < 2; ++slot)
            EXPECT_EQ (session.getPresetKey (slot), keys[slot].carried ? keyTexts[slot] : juce::String());

        TarnoAudioProcessor restored;
        loadState (restored, saveState (session));
        expectSameSession (session, restored);

        if (::testing::Test::HasFailure())
            break;   // one round tells; the rest would only repeat it
    }
}

TEST (StateRoundTrip, PresetsWithAnyFileNameAreListedOnlyWhenTheirKeyRoundTrips)
{
   #if JUCE_LINUX || JUCE_MAC
    TarnoAudioProcessor session;
    auto& manager = *session.getPresetManager();
    const auto folder = manager.getUserFolder().getChildFile ("Any Names");
    ASSERT_TRUE (folder.createDirectory());
    const auto folderBytes = folder.getFullPathName().toStdString() + "/";

    // File names of random code points and broken bytes, each with an Output gain of its own.
    // Only those that are well-formed UTF-8 of characters that XML can carry are listed.
    juce::Random random (0x5eed);
    struct Preset { std::string name; float outGain; };
    std::map<juce::String, Preset> expected;   // by key
    std::set<std::string> names;

    for (int i = 0; names.size() < 300; ++i)
    {
        auto name = "n" + std::to_string (i) + " ";
        auto carried = true;

        for (int part = random.nextInt (6); --part >= 0;)
        {
            if (random.nextInt (4) == 0)
            {
                name += brokenBytes (random);
                carried = false;
            }
            else
            {
                const auto text = randomText (random, 3);
                name += text.bytes;
                carried = carried && text.carried;
            }
        }

        name += " z.qel";   // the same end for all: nothing to trim, no second extension

        const auto outGain = -25.0f + 0.05f * (float) names.size();
        const auto contents = makeParamTree ({ { ParamIds::outGain, outGain } }).toString().toStdString();
        const auto path = folderBytes + name;
        const auto fd = ::open (path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        ASSERT_GE (fd, 0) << juce::String::toHexString (name.data(), (int) name.size());
        ASSERT_EQ (::write (fd, contents.data(), contents.size()), (ssize_t) contents.size());
        ::close (fd);
        names.insert (name);

        if (carried)
            expected["User/Any Names/" + juce::String::fromUTF8 (name.data(), (int) name.size() - 4)] = { name, outGain };
    }

    std::set<juce::String> listed, expectedKeys;

    for (const auto& key : manager.getPresetNames())
        if (key.startsWith ("User/Any Names/"))
            listed.insert (key);

    for (const auto& entry : expected)
        expectedKeys.insert (entry.first);

    EXPECT_EQ (listed, expectedKeys);

    // Each listed preset loads its own file, and its key comes back from a saved session and
    // names that file again.
    std::vector<juce::String> keys (listed.begin(), listed.end());

    for (size_t i = 0; i + 1 < keys.size(); i += 2)
    {
        const juce::String pair[2] { keys[i], keys[i + 1] };
        SCOPED_TRACE (pair[0] + " / " + pair[1]);

        for (const auto& key : pair)
        {
            const auto file = manager.resolvePresetFile (key);
            EXPECT_EQ (toFileSystemPath (file).native(), folderBytes + expected[key].name);
            ASSERT_TRUE (manager.loadPreset (file));
            EXPECT_NEAR (getPlain (session, ParamIds::outGain), expected[key].outGain, 1e-3f);
        }

        session.setPresetKey (0, pair[0]);
        session.setPresetKey (1, pair[1]);

        TarnoAudioProcessor restored;
        loadState (restored, saveState (session));
        expectSameSession (session, restored);

        for (const auto& key : pair)
            EXPECT_EQ (toFileSystemPath (restored.getPresetManager()->resolvePresetFile (key)).native(), folderBytes + expected[key].name);

        if (::testing::Test::HasFailure())
            break;
    }

    for (const auto& name : names)
        ::unlink ((folderBytes + name).c_str());

    ::rmdir (folderBytes.c_str());
   #else
    GTEST_SKIP() << "file names of any bytes are made by POSIX calls";
   #endif
}

} // namespace
