// A project state whose trailer of JUCE's private data is damaged or hostile, handed to the built
// bundle through the raw VST3 interfaces, as a DAW that opens such a project does.
//
// JUCE's VST3 client ends the state it gives the host with its own section, after the
// plug-in's bytes: an int64 0, its private data (a ValueTree holding the host bypass), the
// int64 size of that data and the 15 characters "JUCEPrivateData". The host keeps all of it
// and hands it back as it is, or as a damaged file or a hostile project holds it.

#include "RawVst3Plugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace Steinberg;

juce::File bundle() { return juce::File (TARNO_VST3_BUNDLE); }

const juce::String trailerMark ("JUCEPrivateData");

size_t markSize() { return (size_t) trailerMark.length(); }

/** Where the trailer's size field starts in a state that ends with the mark. */
size_t sizeFieldOffset (const juce::MemoryBlock& state) { return state.getSize() - markSize() - sizeof (juce::uint64); }

bool endsWithTrailer (const juce::MemoryBlock& state)
{
    return state.getSize() > markSize() + 2 * sizeof (juce::uint64)
        && std::memcmp (state.begin() + state.getSize() - markSize(), trailerMark.toRawUTF8(), markSize()) == 0;
}

juce::uint64 claimedSize (const juce::MemoryBlock& state)
{
    juce::uint64 size = 0;
    std::memcpy (&size, state.begin() + sizeFieldOffset (state), sizeof (size));
    return juce::ByteOrder::swapIfBigEndian (size);
}

/** The state with the size its trailer gives replaced, everything else as it was. */
juce::MemoryBlock withClaimedSize (juce::MemoryBlock state, juce::uint64 claim)
{
    claim = juce::ByteOrder::swapIfBigEndian (claim);
    state.copyFrom (&claim, (int) sizeFieldOffset (state), sizeof (claim));
    return state;
}

/** The state with JUCE's section replaced by one that holds the given private data and tells
    its size truly. */
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& state, const juce::MemoryBlock& privateData)
{
    const auto pluginBytes = sizeFieldOffset (state) - (size_t) claimedSize (state) - sizeof (juce::int64);

    juce::MemoryOutputStream out;   // little-endian, as JUCE writes its section
    out.write (state.getData(), pluginBytes);
    out.writeInt64 (0);
    out.write (privateData.getData(), privateData.getSize());
    out.writeInt64 ((juce::int64) privateData.getSize());
    out << trailerMark;
    return out.getMemoryBlock();
}

/** A ValueTree nested this many levels deep, in ValueTree::writeToStream's form: per level its
    type, no properties and one child. Written here level by level, as the writer recurses. */
juce::MemoryBlock nestedTree (int levels)
{
    juce::MemoryOutputStream out;

    for (int level = 0; level < levels; ++level)
    {
        out.writeString ("a");
        out.writeCompressedInt (0);
        out.writeCompressedInt (level < levels - 1 ? 1 : 0);
    }

    return out.getMemoryBlock();
}

/** A few dozen bytes in ValueTree's form whose counts claim 2^31 - 1 properties. */
juce::MemoryBlock treeClaimingEndlessProperties()
{
    juce::MemoryOutputStream out;
    out.writeString (trailerMark);
    out.writeCompressedInt (std::numeric_limits<int>::max());
    return out.getMemoryBlock();
}

/** JUCE's own private data but for the bypass value: an array that claims 2^31 - 1 elements. */
juce::MemoryBlock treeWithEndlessArray()
{
    constexpr char arrayMarker = 7;   // var's mark for an array in its stream form

    juce::MemoryOutputStream out;
    out.writeString (trailerMark);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    out.writeCompressedInt (6);   // the value's bytes: its mark and the count that follows
    out.writeByte (arrayMarker);
    out.writeCompressedInt (std::numeric_limits<int>::max());
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

/** A trailer that lies: JUCE's own private data with a size that is not its own (claim), or,
    where privateData is given, private data that no JUCE writes with its true size. */
struct DamagedTrailer
{
    const char* name;
    juce::uint64 claim;
    juce::MemoryBlock (*privateData)();
};

std::ostream& operator<< (std::ostream& out, const DamagedTrailer& trailer) { return out << trailer.name; }

juce::MemoryBlock withTrailer (const juce::MemoryBlock& realState, const DamagedTrailer& trailer)
{
    return trailer.privateData != nullptr ? withPrivateData (realState, trailer.privateData())
                                          : withClaimedSize (realState, trailer.claim);
}

const DamagedTrailer damagedTrailers[] {
    { "ClaimsNone",               0,                                           nullptr },
    { "Claims8Bytes",             8,                                           nullptr },
    { "Claims64Bytes",            64,                                          nullptr },
    { "Claims4096Bytes",          4096,                                        nullptr },
    { "Claims1MiB",               1 << 20,                                     nullptr },
    { "Claims2To63Bytes",         juce::uint64 (1) << 63,                      nullptr },
    { "ClaimsAllOnes",            std::numeric_limits<juce::uint64>::max(),    nullptr },
    { "Holds50000LevelTree",      0,                                           [] { return nestedTree (50000); } },
    { "HoldsEndlessProperties",   0,                                           treeClaimingEndlessProperties },
    { "HoldsEndlessArray",        0,                                           treeWithEndlessArray },
};

//==============================================================================
struct ParameterValue
{
    Vst::ParamID id;
    juce::String name;
    double value;
};

juce::String titleOf (const Vst::ParameterInfo& info)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)));
}

/** JUCE's host bypass: the last parameter the edit controller lists. */
Vst::ParamID hostBypassOf (Vst::IEditController& controller)
{
    Vst::ParameterInfo info {};
    controller.getParameterInfo (controller.getParameterCount() - 1, info);
    EXPECT_NE (info.flags & Vst::ParameterInfo::kIsBypass, 0) << titleOf (info);
    return info.id;
}

/** Moves each of the plug-in's own parameters to the end of its range away from its default
    and returns the values the controller then shows. */
std::vector<ParameterValue> moveAwayFromDefaults (Vst::IEditController& controller)
{
    std::vector<ParameterValue> values;

    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        controller.getParameterInfo (i, info);

        if ((info.flags & (Vst::ParameterInfo::kIsBypass | Vst::ParameterInfo::kIsProgramChange)) != 0)
            continue;

        controller.setParamNormalized (info.id, info.defaultNormalizedValue < 0.5 ? 1.0 : 0.0);
        values.push_back ({ info.id, titleOf (info), controller.getParamNormalized (info.id) });
        EXPECT_GT (std::abs (values.back().value - info.defaultNormalizedValue), 0.1) << values.back().name;
    }

    EXPECT_EQ (values.size(), 18u);
    return values;
}

void expectValues (Vst::IEditController& controller, const std::vector<ParameterValue>& expected)
{
    for (const auto& p : expected)
        EXPECT_NEAR (controller.getParamNormalized (p.id), p.value, 1.0e-6) << p.name;
}

/** The values the controller shows now for the given parameters. */
std::vector<ParameterValue> valuesNow (Vst::IEditController& controller, std::vector<ParameterValue> parameters)
{
    for (auto& p : parameters)
        p.value = controller.getParamNormalized (p.id);

    return parameters;
}

/** A state that the built plug-in wrote, with its parameters away from their defaults. */
struct SavedState
{
    std::vector<ParameterValue> values;
    juce::MemoryBlock bytes;
};

SavedState saveAwayFromDefaults (bool hostBypassed)
{
    tarno::test::RawVst3Plugin source (bundle());
    EXPECT_TRUE (source.isLoaded());

    if (! source.isLoaded())
        return {};

    auto values = moveAwayFromDefaults (source.getController());
    source.getController().setParamNormalized (hostBypassOf (source.getController()), hostBypassed ? 1.0 : 0.0);
    return { std::move (values), source.getState() };
}

//==============================================================================
class DamagedStateTrailerTest : public ::testing::TestWithParam<DamagedTrailer> {};

TEST_P (DamagedStateTrailerTest, StateRestoresWholeAndTheTrailerIsNotRead)
{
    // Saved with the host bypass on; a trailer that is not JUCE's own leaves it off.
    const auto saved = saveAwayFromDefaults (true);
    ASSERT_TRUE (endsWithTrailer (saved.bytes));
    ASSERT_LT (claimedSize (saved.bytes), 256u) << "JUCE's own private data is a few dozen bytes";

    tarno::test::RawVst3Plugin plugin (bundle());
    ASSERT_TRUE (plugin.isLoaded());
    auto& controller = plugin.getController();

    // A restore takes milliseconds; the long wait limit leaves room for a busy machine.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (plugin.setState (withTrailer (saved.bytes, GetParam())), kResultOk);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, tarno::test::conditionWaitLimitMs) << "the host waits that long";

    expectValues (controller, saved.values);
    EXPECT_EQ (controller.getParamNormalized (hostBypassOf (controller)), 0.0);
}

INSTANTIATE_TEST_SUITE_P (StateTrailers, DamagedStateTrailerTest, ::testing::ValuesIn (damagedTrailers),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (StateTrailerTest, AStateHandedOverInPiecesRestoresWhole)
{
    // JUCE reads a stream that tells its size in one way and any other in another; a host's
    // stream may give fewer bytes per read than asked, as one over a file or a socket does. The
    // VST3 SDK's own FileStream says kResultFalse for a read that reaches the end of its file
    // before it gave as many bytes as asked, and still gives those bytes: they are the state's end.
    const auto saved = saveAwayFromDefaults (true);
    ASSERT_TRUE (endsWithTrailer (saved.bytes));

    for (const auto tellsItsSize : { false, true })
    {
        for (const auto maxBytesPerRead : { 0, 1000, 1 })
        {
            for (const auto shortReadSaysFalse : { false, true })
            {
                SCOPED_TRACE (juce::String (tellsItsSize ? "sizeable" : "plain") + " stream, reads of at most "
                              + juce::String (maxBytesPerRead) + (shortReadSaysFalse ? ", the short read at the end says false" : ""));
                tarno::test::RawVst3Plugin plugin (bundle());
                ASSERT_TRUE (plugin.isLoaded());
                auto& controller = plugin.getController();

                tarno::test::RawVst3Plugin::StreamKind kind;
                kind.tellsItsSize = tellsItsSize;
                kind.maxBytesPerRead = maxBytesPerRead;
                kind.shortRead = shortReadSaysFalse ? tarno::test::RawVst3Plugin::StreamKind::ShortRead::saysFalseAtTheEnd
                                                    : tarno::test::RawVst3Plugin::StreamKind::ShortRead::saysOk;

                EXPECT_EQ (plugin.setState (saved.bytes, kind), kResultOk);
                expectValues (controller, saved.values);
                EXPECT_EQ (controller.getParamNormalized (hostBypassOf (controller)), 1.0);
            }
        }
    }
}

TEST (StateTrailerTest, AStateFromABrokenStreamIsRefused)
{
    // A broken stream reports a count it cannot have given (less than none, or more than asked)
    // though it says the read went well, or says a read went wrong and still has more to give.
    // Nothing is read outside the bytes given, no exception leaves setState() (one ends a host
    // that does not catch it), and the state is refused whole, as a damaged one is: the host
    // hears so, and the plug-in keeps what it held.
    using StreamKind = tarno::test::RawVst3Plugin::StreamKind;
    const auto saved = saveAwayFromDefaults (true);

    std::vector<std::pair<juce::String, StreamKind>> brokenStreams;

    for (const auto firstBrokenRead : { 1, 2 })
    {
        for (const auto brokenCount : { -1, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max() })
        {
            StreamKind kind;
            kind.maxBytesPerRead = 1000;
            kind.firstBrokenRead = firstBrokenRead;
            kind.brokenCount = brokenCount;
            brokenStreams.emplace_back ("from read " + juce::String (firstBrokenRead) + " on a count of " + juce::String (brokenCount), kind);
        }
    }

    StreamKind saysFalseThoughMoreFollows;
    saysFalseThoughMoreFollows.maxBytesPerRead = 1000;
    saysFalseThoughMoreFollows.shortRead = StreamKind::ShortRead::saysFalse;
    brokenStreams.emplace_back ("a short read says false though more follows", saysFalseThoughMoreFollows);

    for (const auto tellsItsSize : { false, true })
    {
        for (auto [name, kind] : brokenStreams)
        {
            SCOPED_TRACE (juce::String (tellsItsSize ? "sizeable" : "plain") + " stream, " + name);
            tarno::test::RawVst3Plugin plugin (bundle());
            ASSERT_TRUE (plugin.isLoaded());
            auto& controller = plugin.getController();

            // The saved values all lie far from the defaults the plug-in starts with.
            const auto before = valuesNow (controller, saved.values);

            kind.tellsItsSize = tellsItsSize;
            tresult result = kResultOk;
            EXPECT_NO_THROW (result = plugin.setState (saved.bytes, kind));
            EXPECT_EQ (result, kResultFalse);
            expectValues (controller, before);
        }
    }
}

TEST (StateTrailerTest, WhatSetStateSaysIsWhatTheStreamGave)
{
    // A stream may fail part-way through the state: a read that gives nothing and says it went
    // wrong though more follows, or one that says an error other than the end of the stream with
    // its bytes, after which its source is gone; or it may tell a size short of the state. Either
    // the state restores whole, the host bypass with it, and setState() says so; or it is
    // refused, setState() says kResultFalse and the plug-in keeps the values it held. A piece of
    // the state is never taken for the whole while the host hears that the restore went well.
    using StreamKind = tarno::test::RawVst3Plugin::StreamKind;
    const auto saved = saveAwayFromDefaults (true);

    std::vector<std::pair<juce::String, StreamKind>> streams;

    for (const auto& [status, statusName] : { std::pair (kResultFalse, "kResultFalse"), std::pair (kInternalError, "kInternalError") })
    {
        StreamKind kind;
        kind.maxBytesPerRead = 1000;
        kind.failedRead = 2;
        kind.failedReadStatus = status;
        streams.emplace_back ("read 2 gives nothing and says " + juce::String (statusName) + ", then the stream goes on", kind);
    }

    for (const auto failedRead : { 1, 2 })
    {
        StreamKind kind;
        kind.maxBytesPerRead = 1000;
        kind.failedRead = failedRead;
        kind.failedReadStatus = kInternalError;
        kind.failedReadGivesBytes = true;
        kind.failureLasts = true;
        streams.emplace_back ("read " + juce::String (failedRead) + " gives its bytes and says kInternalError, then every read fails", kind);
    }

    StreamKind tellsASizeOneShort;
    tellsASizeOneShort.sizeError = -1;
    streams.emplace_back ("the size told is one byte short", tellsASizeOneShort);

    for (const auto tellsItsSize : { false, true })
    {
        for (auto [name, kind] : streams)
        {
            SCOPED_TRACE (juce::String (tellsItsSize ? "sizeable" : "plain") + " stream, " + name);
            tarno::test::RawVst3Plugin plugin (bundle());
            ASSERT_TRUE (plugin.isLoaded());
            auto& controller = plugin.getController();
            const auto hostBypass = hostBypassOf (controller);

            const auto before = valuesNow (controller, saved.values);
            const auto bypassBefore = controller.getParamNormalized (hostBypass);

            kind.tellsItsSize = tellsItsSize;
            const auto result = plugin.setState (saved.bytes, kind);

            const auto holds = [&] (const std::vector<ParameterValue>& values, double bypass)
            {
                return controller.getParamNormalized (hostBypass) == bypass
                    && std::all_of (values.begin(), values.end(), [&] (const auto& p)
                                    { return std::abs (controller.getParamNormalized (p.id) - p.value) < 1.0e-6; });
            };

            if (result == kResultOk)
            {
                EXPECT_TRUE (holds (saved.values, 1.0)) << "setState() said kResultOk, but the plug-in does not hold the saved state";
            }
            else
            {
                EXPECT_EQ (result, kResultFalse);
                EXPECT_TRUE (holds (before, bypassBefore)) << "setState() refused the state, but the plug-in's values moved";
            }
        }
    }
}

TEST (StateTrailerTest, JucesOwnTrailerRestoresTheHostBypass)
{
    for (const auto hostBypassed : { true, false })
    {
        SCOPED_TRACE (hostBypassed ? "saved bypassed" : "saved not bypassed");
        const auto saved = saveAwayFromDefaults (hostBypassed);
        ASSERT_TRUE (endsWithTrailer (saved.bytes));

        tarno::test::RawVst3Plugin plugin (bundle());
        ASSERT_TRUE (plugin.isLoaded());
        auto& controller = plugin.getController();
        const auto hostBypass = hostBypassOf (controller);
        controller.setParamNormalized (hostBypass, hostBypassed ? 0.0 : 1.0);

        EXPECT_EQ (plugin.setState (saved.bytes), kResultOk);

        expectValues (controller, saved.values);
        EXPECT_EQ (controller.getParamNormalized (hostBypass), hostBypassed ? 1.0 : 0.0);
    }
}
} // namespace
