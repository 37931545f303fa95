#include "gui/toolkit/TextElision.h"

#include "processor/presets/GraphemeBoundaries.h"

#include <cmath>
#include <vector>

namespace tarno::gui
{
namespace
{
    // the Unicode marks that open a direction isolate (LRI, RLI, FSI) and the one that closes it
    constexpr juce::juce_wchar leftToRightIsolate = 0x2066, rightToLeftIsolate = 0x2067,
                               firstStrongIsolate = 0x2068, popDirectionalIsolate = 0x2069;

    /** The marks that close the direction isolates the text opens and leaves open. */
    juce::String closingIsolates (const juce::String& text)
    {
        auto open = 0;

        for (const auto c : text)
        {
            if (c == leftToRightIsolate || c == rightToLeftIsolate || c == firstStrongIsolate)
                ++open;
            else if (c == popDirectionalIsolate && open > 0)
                --open;
        }

        return juce::String::repeatedString (juce::String::charToString (popDirectionalIsolate), open);
    }
} // namespace

float measureTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

int measureTextWidthCeil (const juce::String& text, const juce::FontOptions& font)
{
    return (int) std::ceil (measureTextWidth (text, juce::Font (font)));
}

juce::String elideTextToWidth (const juce::String& text, const juce::Font& font, int maxWidth,
                               const juce::String& keptEnd)
{
    const auto limit = (float) maxWidth;

    if (maxWidth <= 0 || measureTextWidth (text, font) <= limit)
        return text;

    const juce::String dots ("...");
    const juce::String lead = text.startsWithChar (' ') ? " " : "";
    auto core = lead.isEmpty() ? text : text.substring (1);
    juce::String trail = text.endsWithChar (' ') ? " " : "";

    if (keptEnd.isNotEmpty() && core.length() > keptEnd.length() && core.endsWith (keptEnd))
        trail = keptEnd;

    if (trail.isNotEmpty() && core.isNotEmpty())
        core = core.dropLastCharacters (trail.length());

    if (measureTextWidth (lead + dots + trail, font) > limit)
        return lead + dots;

    auto candidate = [&] (int numChars)
    {
        const auto kept = core.substring (0, numChars).trimEnd();
        return lead + kept + dots + closingIsolates (kept) + trail;
    };

    auto fits = [&] (const juce::String& s) { return measureTextWidth (s, font) <= limit; };

    // The core is cut only where a reader sees a character end, never inside an emoji sequence,
    // a flag, a keycap or a letter with its marks.
    const auto codePoints = graphemes::codePointsOf (core);
    std::vector<int> cuts;

    for (auto i = 0; i <= (int) codePoints.size(); ++i)
        if (graphemes::isBoundary (codePoints, i))
            cuts.push_back (i);

    int best = 0, low = 0, high = (int) cuts.size() - 1;

    while (low <= high)
    {
        const auto mid = (low + high) / 2;

        if (fits (candidate (cuts[(size_t) mid])))
        {
            best = mid;
            low = mid + 1;
        }
        else
        {
            high = mid - 1;
        }
    }

    // candidate (0) is lead + dots + trail, which fits (checked above), so the result always fits
    return candidate (cuts[(size_t) best]);
}

} // namespace tarno::gui
