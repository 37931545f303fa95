/*
 * Encodes the tracked parameters' values as a little-endian blob and reads it back: an 8-byte
 * header of magic, version and entry count, then for each entry a 16-bit byte length, the UTF-8
 * name and a 32-bit float. readEntries() is the only walker; forEachStrictEntry() uses it with a
 * 63-byte name limit and parseBaselineValues() with none. migrateBaselineBlob() rewrites older
 * sidechain filter values. When the header is not the current baseline's, parseBaselineValues()
 * falls back to reading a whole parameter state as XML.
 */
#include "processor/state/BaselineBlob.h"
#include "processor/state/FiniteNumber.h"
#include "processor/state/SafeXml.h"
#include "processor/state/SlotTreeHelpers.h"
#include "processor/state/StateTreeIds.h"

#include <algorithm>
#include <cstring>

namespace tarno
{
namespace
{
    // No bounds checks: callers first make sure 2 or 4 bytes remain.
    juce::uint16 readU16 (const juce::uint8* p) noexcept { return juce::ByteOrder::littleEndianShort (p); }
    juce::uint32 readU32 (const juce::uint8* p) noexcept { return juce::ByteOrder::littleEndianInt (p); }

    float readF32 (const juce::uint8* p) noexcept
    {
        const auto bits = readU32 (p);
        float value;
        // Copying the bits reinterprets them as a float without breaking aliasing rules, and a NaN
        // or infinity comes through as it is.
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    void appendU16 (juce::MemoryOutputStream& out, int value) { out.writeShort (static_cast<short> (value)); }

    void appendEntry (juce::MemoryOutputStream& out, const juce::String& name, float value)
    {
        const auto utf8 = name.toRawUTF8();
        // The length counts UTF-8 bytes, not characters: "é" counts 2.
        const auto length = std::strlen (utf8);
        appendU16 (out, static_cast<int> (length));
        out.write (utf8, length);
        out.writeFloat (value);
    }

    void appendHeader (juce::MemoryOutputStream& out, juce::uint16 version, juce::uint16 count)
    {
        out.writeInt (static_cast<int> (BaselineBlob::magic));
        appendU16 (out, version);
        appendU16 (out, count);
    }

    /** Reads a blob's header without judging it. */
    struct Header
    {
        juce::uint32 magic = 0;
        juce::uint16 version = 0, count = 0;
    };

    // Reads 8 bytes; every caller has checked that the blob holds them.
    Header readHeader (const juce::uint8* data) noexcept
    {
        return { readU32 (data), readU16 (data + 4), readU16 (data + 6) };
    }

    /** Walks the entries after the 8-byte header. An entry whose name is empty or longer than
        maximumNameLength, or that runs past the end, stops the walk with false. A name is read
        as a C string, so it ends at its first zero byte. */
    bool readEntries (const juce::MemoryBlock& blob, int count, size_t maximumNameLength,
                      const std::function<void (const juce::String&, float)>& visitor)
    {
        const auto* data = static_cast<const juce::uint8*> (blob.getData());
        const auto size = blob.getSize();
        size_t pos = 8;

        for (int entry = 0; entry < count; ++entry)
        {
            // pos never passes size: it starts at 8, which each caller checks, and each advance is
            // checked before it is made, so these subtractions cannot wrap.
            if (size - pos < 2)
                return false;

            const size_t nameLength = readU16 (data + pos);
            pos += 2;

            // With 8 bytes left, a 5-byte name needs 5 + 4 = 9 and stops the walk.
            if (nameLength == 0 || nameLength > maximumNameLength || size - pos < nameLength + 4)
                return false;

            const auto* name = reinterpret_cast<const char*> (data + pos);
            // A 4-byte name "ab\0c" gives "ab", and the float is still read after all 4 bytes.
            const auto terminated = std::find (name, name + nameLength, '\0');
            pos += nameLength;

            visitor (juce::String::fromUTF8 (name, static_cast<int> (terminated - name)), readF32 (data + pos));
            pos += 4;
        }

        return true;
    }
} // namespace

//==============================================================================
juce::MemoryBlock BaselineBlob::write (const std::array<float, numTrackedParameters>& values)
{
    juce::MemoryOutputStream out;   // JUCE's streams write little-endian
    appendHeader (out, version, static_cast<juce::uint16> (numTrackedParameters));

    for (size_t i = 0; i < values.size(); ++i)
        appendEntry (out, trackedParameterIds[i], values[i]);

    return out.getMemoryBlock();
}

bool BaselineBlob::forEachStrictEntry (const juce::MemoryBlock& blob,
                                       const std::function<void (const juce::String&, float)>& visitor)
{
    constexpr size_t minimumSize = 12;
    constexpr size_t maximumNameLength = 63;

    if (blob.getSize() < minimumSize)
        return false;

    const auto header = readHeader (static_cast<const juce::uint8*> (blob.getData()));

    // Unlike parseBaselineValues(), any version passes here; a count of 0 is refused, so an empty
    // blob never counts as strict.
    if (header.magic != magic || header.count == 0)
        return false;

    return readEntries (blob, header.count, maximumNameLength, visitor);
}

bool BaselineBlob::hasNonFiniteEntry (const juce::MemoryBlock& blob)
{
    auto found = false;
    forEachStrictEntry (blob, [&found] (const juce::String&, float value) { found = found || ! isFiniteNumber (value); });
    return found;
}

//==============================================================================
std::array<float, numTrackedParameters> trackedParameterValues (const juce::AudioProcessorValueTreeState& state)
{
    // A tracked ID that the state lacks keeps the value 0.
    std::array<float, numTrackedParameters> values {};

    for (size_t i = 0; i < values.size(); ++i)
        if (auto* p = state.getParameter (trackedParameterIds[i]))
            values[i] = p->getValue();

    return values;
}

juce::MemoryBlock writeBaselineBlob (const juce::AudioProcessorValueTreeState& state)
{
    return BaselineBlob::write (trackedParameterValues (state));
}

juce::MemoryBlock migrateBaselineBlob (const juce::MemoryBlock& blob)
{
    if (blob.getSize() < 12)
        return blob;

    const auto header = readHeader (static_cast<const juce::uint8*> (blob.getData()));
    juce::MemoryOutputStream out;
    // The header is copied unchanged, so version and count stay the same and only the two filter
    // values can differ.
    appendHeader (out, header.version, header.count);

    const auto complete = BaselineBlob::forEachStrictEntry (blob, [&out] (const juce::String& name, float value)
    {
        // A value that is not a number stays one, for the baseline check to refuse.
        if (isFiniteNumber (value))
        {
            // An old switch value of 1.0 becomes 61 / hpfScMaxIndex for hpfSc and 1 /
            // lpfScOffIndex for lpfSc; a value of 0.3 becomes 0 for hpfSc and 1.0 for lpfSc.
            if (name == ParamIds::hpfSc)
                value = value > 0.5f ? 61.0f / static_cast<float> (hpfScMaxIndex) : 0.0f;
            else if (name == ParamIds::lpfSc)
                value = value > 0.5f ? 1.0f / static_cast<float> (lpfScOffIndex) : 1.0f;
        }

        appendEntry (out, name, value);
    });

    // A blob with a malformed entry comes back as it was, not half rewritten.
    return complete ? out.getMemoryBlock() : blob;
}

bool parseBaselineValues (const juce::MemoryBlock& blob, std::map<juce::String, float>& out)
{
    out.clear();

    if (blob.getSize() < 8)
        return false;

    const auto header = readHeader (static_cast<const juce::uint8*> (blob.getData()));

    auto allFinite = true;

    // Only the current version is read as a baseline; any other header, an older baseline's
    // included, falls through to the XML reading.
    if (header.magic == BaselineBlob::magic && header.version == BaselineBlob::version)
    {
        const auto complete = readEntries (blob, header.count, 0xffff, [&] (const juce::String& name, float value)
        {
            allFinite = allFinite && isFiniteNumber (value);
            out[name] = value;
        });

        if (allFinite)
            return complete;

        // A single non-finite value empties the whole map.
        out.clear();
        return false;
    }

    // Not a baseline: perhaps a whole parameter state.
    const auto xml = xmlFromBinary (blob.getData(), blob.getSize());

    if (xml == nullptr)
        return false;

    forEachParamElement (*xml, [&] (const juce::XmlElement& param)
    {
        if (! param.hasAttribute (treeids::id))
            return;

        // A value that is missing or not a finite number counts as non-finite and, below, empties
        // the map.
        const auto value = readFiniteNumber (param.getStringAttribute (treeids::value));
        allFinite = allFinite && value.has_value();
        out[param.getStringAttribute (treeids::id)] = value.value_or (0.0f);
    });

    if (! allFinite)
        out.clear();

    // True only when at least one param element had an id and every value was finite.
    return ! out.empty();
}

} // namespace tarno
