/*
 * Tests baseline blobs by setting the processor's strict reader against the editor's lenient
 * parseBaselineValues. The strict reader is reached through setBaselineBlob and getBaselineValues,
 * or through forEachStrictEntry. The tests also cover migrateBaselineBlob and the refusal of
 * non-finite values. BlobBuilder writes blobs by hand, so a test can give any version, count and
 * names, including malformed ones. strictValues reads a blob back through slot 0 of a fresh
 * processor.
 */
#include "processor/state/BaselineBlob.h"
#include "processor/TarnoAudioProcessor.h"
#include "support/SlotBlobs.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace tarno;

/** Builds baseline blobs entry by entry, including malformed ones. */
struct BlobBuilder
{
    // The layout is a magic int, a short version and a short entry count, which together make an
    // 8-byte header. Each entry then holds a short name length, the UTF-8 name bytes and a float.
    juce::MemoryOutputStream out;

    BlobBuilder (int version, int count)
    {
        out.writeInt ((int) BaselineBlob::magic);
        out.writeShort ((short) version);
        // The count is written as given, so it can disagree with the number of entries actually
        // appended.
        out.writeShort ((short) count);
    }

    BlobBuilder& entry (const juce::String& name, float value)
    {
        // The length is the UTF-8 byte count, not the character count, so it matches the bytes
        // written next.
        out.writeShort ((short) name.getNumBytesAsUTF8());
        out.write (name.toRawUTF8(), name.getNumBytesAsUTF8());
        out.writeFloat (value);
        return *this;
    }

    juce::MemoryBlock block() { return out.getMemoryBlock(); }
};

// Values come back in trackedParameterIds order. An entry the reader never reached reads as 0, as
// the long-name case shows.
std::vector<float> strictValues (const juce::MemoryBlock& blob)
{
    TarnoAudioProcessor processor;
    processor.setBaselineBlob (0, blob);
    std::vector<float> values;
    processor.getBaselineValues (0, values);
    return values;
}

TEST (BaselineBlob, WrittenBlobHasFixedLayoutAndBothReadersAgree)
{
    TarnoAudioProcessor processor;
    processor.apvts.getParameter (ParamIds::attack)->setValueNotifyingHost (0.25f);
    processor.apvts.getParameter (ParamIds::lpfSc)->setValueNotifyingHost (0.5f);

    const auto blob = writeBaselineBlob (processor.apvts);
    // 227 bytes is the 8-byte header, plus 17 entries of 6 fixed bytes each (102), plus the 117
    // bytes of their names.
    ASSERT_EQ (blob.getSize(), 227u);

    const auto* bytes = static_cast<const char*> (blob.getData());
    EXPECT_EQ (juce::String (bytes, 4), "1BLQ");

    std::map<juce::String, float> lenient;
    ASSERT_TRUE (parseBaselineValues (blob, lenient));
    ASSERT_EQ (lenient.size(), 17u);

    const auto strict = strictValues (blob);
    for (int i = 0; i < numTrackedParameters; ++i)
    {
        const auto* id = trackedParameterIds[(size_t) i];
        EXPECT_EQ (strict[(size_t) i], lenient[id]) << id;
        // Both readers must match the live parameter values, not only each other.
        EXPECT_EQ (strict[(size_t) i], processor.apvts.getParameter (id)->getValue()) << id;
    }
}

TEST (BaselineBlob, ReadersDifferOnVersionCountAndNames)
{
    std::map<juce::String, float> lenient;

    // Version 2: the processor's reader ignores the version, the editor's reader does not.
    const auto version2 = BlobBuilder (2, 1).entry (ParamIds::drive, 0.75f).block();
    // Index 5 is where drive sits in the strict reader's output, as this expectation pins.
    EXPECT_FLOAT_EQ (strictValues (version2)[5], 0.75f);
    EXPECT_FALSE (parseBaselineValues (version2, lenient));
    EXPECT_TRUE (lenient.empty());

    // Count 0 (padded to 12 bytes): refused by one, an empty success for the other.
    auto empty = BlobBuilder (1, 0).block();
    // Four zero bytes pad the 8-byte header to 12 bytes.
    empty.append ("\0\0\0\0", 4);
    EXPECT_FALSE (BaselineBlob::forEachStrictEntry (empty, [] (auto&, float) {}));
    EXPECT_TRUE (parseBaselineValues (empty, lenient));
    EXPECT_TRUE (lenient.empty());

    // A 64-byte name stops the processor's reader after the entries before it.
    const auto longName = BlobBuilder (1, 3).entry (ParamIds::inGain, 0.4f)
                              .entry (juce::String::repeatedString ("x", 64), 0.9f)
                              .entry (ParamIds::drive, 0.6f).block();
    // visited counts the callbacks. Only the first entry is delivered before the 64-byte name
    // stops the strict reader.
    int visited = 0;
    EXPECT_FALSE (BaselineBlob::forEachStrictEntry (longName, [&] (auto&, float) { ++visited; }));
    EXPECT_EQ (visited, 1);
    const auto partial = strictValues (longName);
    EXPECT_FLOAT_EQ (partial[0], 0.4f);
    // Drive comes after the long name, so it never reaches the processor and stays 0.
    EXPECT_FLOAT_EQ (partial[5], 0.0f);
    EXPECT_TRUE (parseBaselineValues (longName, lenient));
    // The lenient reader accepts the long name and keeps all three entries.
    EXPECT_EQ (lenient.size(), 3u);

    // Untracked names are skipped by one reader and kept by the other; a later entry wins.
    const auto untracked = BlobBuilder (1, 3).entry (ParamIds::bypass, 1.0f)
                               .entry (ParamIds::mix, 0.2f).entry (ParamIds::mix, 0.3f).block();
    // Index 9 is mix. Bypass is not tracked, so the strict reader drops it. The second mix entry
    // (0.3) overwrites the first (0.2) in both readers.
    EXPECT_FLOAT_EQ (strictValues (untracked)[9], 0.3f);
    EXPECT_TRUE (parseBaselineValues (untracked, lenient));
    EXPECT_EQ (lenient.count (ParamIds::bypass), 1u);
    EXPECT_FLOAT_EQ (lenient[ParamIds::mix], 0.3f);

    // Truncated and foreign blobs.
    auto truncated = writeBaselineBlob (TarnoAudioProcessor().apvts);
    // Cutting a full blob to 100 bytes leaves an entry half written, and both readers refuse it.
    truncated.setSize (100);
    EXPECT_FALSE (BaselineBlob::forEachStrictEntry (truncated, [] (auto&, float) {}));
    EXPECT_FALSE (parseBaselineValues (truncated, lenient));
    // Eight bytes without the magic fail the lenient reader.
    EXPECT_FALSE (parseBaselineValues (juce::MemoryBlock ("garbage!", 8), lenient));
}

TEST (BaselineBlob, EditorReaderFallsBackToParameterState)
{
    // This blob is a serialized parameter tree, not a baseline. The editor's reader still takes
    // values from its param id and value attributes.
    juce::XmlElement root ("PARAMETERS_V2");
    auto* param = root.createNewChildElement ("param");
    param->setAttribute ("id", "Drive");
    param->setAttribute ("value", 0.5);
    const auto blob = tarno::test::toBinary (root);

    std::map<juce::String, float> values;
    ASSERT_TRUE (parseBaselineValues (blob, values));
    EXPECT_FLOAT_EQ (values["Drive"], 0.5f);
}

TEST (BaselineBlob, MigrationOfSidechainEntries)
{
    struct Row { const char* id; float before, after; };
    // Each row migrates a one-entry blob and checks the stored value. hpfSc 1.0 becomes 61/241 and
    // 0.3 becomes 0. lpfSc 0 becomes 1 and 1 becomes 1/191. Drive passes through unchanged.
    const Row rows[] = {
        { ParamIds::hpfSc, 1.0f, 61.0f / 241.0f }, { ParamIds::hpfSc, 0.3f, 0.0f },
        { ParamIds::lpfSc, 0.0f, 1.0f },           { ParamIds::lpfSc, 1.0f, 1.0f / 191.0f },
        { ParamIds::drive, 0.8f, 0.8f },
    };

    for (const auto& row : rows)
    {
        const auto migrated = migrateBaselineBlob (BlobBuilder (1, 1).entry (row.id, row.before).block());
        std::map<juce::String, float> values;
        ASSERT_TRUE (parseBaselineValues (migrated, values)) << row.id;
        EXPECT_FLOAT_EQ (values[row.id], row.after) << row.id << " " << row.before;
    }

    // This pins the single-precision value of 61/241 that the first row expects.
    EXPECT_NEAR (61.0f / 241.0f, 0.25311205f, 1.0e-8f);

    // A count of 2 with only one entry cannot be read, so migration must return the bytes
    // unchanged.
    const auto unreadable = BlobBuilder (1, 2).entry (ParamIds::hpfSc, 1.0f).block();
    EXPECT_EQ (migrateBaselineBlob (unreadable), unreadable);
}

TEST (BaselineBlob, AValueThatIsNotFiniteMakesTheBlobNoBaseline)
{
    const float values[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() };

    for (const auto value : values)
    {
        SCOPED_TRACE (value);
        std::map<juce::String, float> read;

        // In a baseline, tracked or not, and kept so through the sidechain migration.
        for (const auto* name : { ParamIds::drive, ParamIds::hpfSc, "Bypass" })
        {
            // The bad value follows a good attack entry, so the check has to look past the first
            // entry.
            const auto blob = BlobBuilder (1, 2).entry (ParamIds::attack, 0.5f).entry (name, value).block();
            EXPECT_TRUE (BaselineBlob::hasNonFiniteEntry (blob)) << name;
            // Migration must not turn a non-finite hpfSc value into a finite one.
            EXPECT_TRUE (BaselineBlob::hasNonFiniteEntry (migrateBaselineBlob (blob))) << name;
            EXPECT_FALSE (parseBaselineValues (blob, read)) << name;
            EXPECT_TRUE (read.empty()) << name;

            TarnoAudioProcessor processor;
            processor.setBaselineBlob (0, blob);
            // A processor given such a blob reports no baseline for slot 0, rather than a partial
            // one.
            EXPECT_FALSE (processor.hasBaseline (0)) << name;
        }

        // In a parameter state that the editor's reader falls back to.
        juce::XmlElement root ("PARAMETERS_V2");
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", "Drive");
        // juce::String turns a NaN or an infinity into its text form, which the fallback tree
        // reader must refuse.
        param->setAttribute ("value", juce::String (value));
        EXPECT_FALSE (parseBaselineValues (tarno::test::toBinary (root), read));
        EXPECT_TRUE (read.empty());
    }

    // A blob that holds only finite values is not flagged.
    EXPECT_FALSE (BaselineBlob::hasNonFiniteEntry (BlobBuilder (1, 1).entry (ParamIds::attack, 0.5f).block()));
}

} // namespace
