#include "gui/toolkit/TextElision.h"

#include <cmath>

namespace tarno::gui
{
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

juce::String elideTextToWidth (const juce::String& text, const juce::Font& font, int maxWidth)
{
    const auto limit = (float) maxWidth;

    if (maxWidth <= 0 || measureTextWidth (text, font) <= limit)
        return text;

    const juce::String dots ("...");
    const juce::String lead = text.startsWithChar (' ') ? " " : "";
    const juce::String trail = text.endsWithChar (' ') ? " " : "";

    auto core = lead.isEmpty() ? text : text.substring (1);

    if (trail.isNotEmpty() && core.isNotEmpty())
        core = core.dropLastCharacters (1);

    if (measureTextWidth (lead + dots + trail, font) > limit)
        return lead + dots;

    auto candidate = [&] (int numChars) { return lead + core.substring (0, numChars).trimEnd() + dots + trail; };
    auto fits = [&] (const juce::String& s) { return measureTextWidth (s, font) <= limit; };

    int best = 0, low = 0, high = core.length();

    while (low <= high)
    {
        const auto mid = (low + high) / 2;

        if (fits (candidate (mid)))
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
    return candidate (best);
}

} // namespace tarno::gui
