#include "processor/presets/PresetNames.h"

#include "processor/presets/GraphemeBoundaries.h"
#include "processor/state/XmlCharacters.h"

namespace tarno
{
namespace
{
    juce::String withoutExtension (const juce::String& text)
    {
        if (text.endsWithIgnoreCase (presetExtension))
            return text.dropLastCharacters (presetExtension.length()).trim();

        return text;
    }

    juce::String withoutTrailingSpacesAndDots (juce::String text)
    {
        while (text.isNotEmpty() && (text.getLastCharacter() == ' ' || text.getLastCharacter() == '.'))
            text = text.dropLastCharacters (1);

        return text.trim();
    }

    bool isEmptyOrDots (const juce::String& text)
    {
        return text.isEmpty() || text == "." || text == "..";
    }

    /** Names Windows reserves for devices, with or without an extension. */
    bool isReservedDeviceName (const juce::String& text)
    {
        const auto upper = text.toUpperCase();
        const auto stem = upper.containsChar ('.') ? upper.upToFirstOccurrenceOf (".", false, false) : upper;

        if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
            return true;

        return stem.length() == 4
            && (stem.startsWith ("COM") || stem.startsWith ("LPT"))
            && stem[3] >= '1' && stem[3] <= '9';
    }
} // namespace

bool hasPresetExtension (const juce::String& fileName)
{
    return juce::File::areFileNamesCaseSensitive() ? fileName.endsWith (presetExtension)
                                                   : fileName.endsWithIgnoreCase (presetExtension);
}

juce::String leadingUtf8Bytes (const juce::String& text, int maximumBytes, int maximumCodePoints)
{
    if ((int) text.getNumBytesAsUTF8() <= maximumBytes && text.length() <= maximumCodePoints)
        return text;

    const auto codePoints = graphemes::codePointsOf (text);
    const auto limit = juce::jmin ((int) codePoints.size(), juce::jmax (0, maximumCodePoints));

    // the most code points that fit
    auto fitting = 0;

    for (auto bytes = 0; fitting < limit; ++fitting)
    {
        bytes += (int) juce::CharPointer_UTF8::getBytesRequiredFor (codePoints[(size_t) fitting]);

        if (bytes > maximumBytes)
            break;
    }

    auto end = graphemes::boundaryAtOrBefore (codePoints, fitting);

    if (end == 0)
    {
        // Not even the first character fits (a letter under dozens of marks, a long chain of
        // joined emoji): cut inside it, but leave no joiner dangling.
        end = fitting;

        while (end > 0 && codePoints[(size_t) end - 1] == graphemes::zeroWidthJoiner)
            --end;
    }

    return text.substring (0, end);
}

juce::String normalisePresetName (const juce::String& text)
{
    auto key = withoutExtension (text.trim().replaceCharacter ('\\', '/'));

    while (key.startsWithChar ('/'))
        key = key.substring (1);

    while (key.contains ("//"))
        key = key.replace ("//", "/");

    return key;
}

juce::String sanitisePresetName (const juce::String& name, juce::String& errorText)
{
    constexpr int maximumLength = 64;

    errorText = {};
    const auto refuse = [&errorText]
    {
        errorText = "Preset name is invalid.";
        return juce::String();
    };

    auto text = withoutExtension (name.trim());

    // Besides what file systems refuse, a character that XML cannot carry (a surrogate, U+FFFE)
    // goes: a saved session could not hold the preset's key.
    juce::String cleaned;
    for (auto c : text)
        cleaned += (c < 32 || ! isXmlCharacter (c) || juce::String ("\"*/:<>?\\|").containsChar (c)) ? juce::juce_wchar (' ') : c;

    text = cleaned.trim();
    while (text.contains ("  "))
        text = text.replace ("  ", " ");

    text = withoutTrailingSpacesAndDots (text.trim());

    if (isEmptyOrDots (text))
        return refuse();

    // The file name, extension included, must also fit the file system's limit in bytes.
    const auto maximumBytes = maximumFileNameBytes - (int) presetExtension.getNumBytesAsUTF8();

    if (text.length() > maximumLength || (int) text.getNumBytesAsUTF8() > maximumBytes)
    {
        text = withoutTrailingSpacesAndDots (leadingUtf8Bytes (text, maximumBytes, maximumLength).trimEnd());

        if (isEmptyOrDots (text))
            return refuse();
    }

    if (isReservedDeviceName (text))
        return refuse();

    return text;
}

} // namespace tarno
