#pragma once

#include <juce_graphics/juce_graphics.h>

#include <ostream>
#include <vector>

namespace tarno::test
{
/** A preset name in a script the embedded typefaces have no glyphs for, and the Debian package
    that puts a system typeface for it on a test machine. */
struct ScriptSample
{
    const char* script;
    const char* utf8Text;
    const char* debianFontPackage;

    juce::String text() const { return juce::String (juce::CharPointer_UTF8 (utf8Text)); }
};

inline void PrintTo (const ScriptSample& sample, std::ostream* os) { *os << sample.script; }

/** Hebrew (right to left), Japanese (kana) and two emoji, none of them with a glyph in the
    embedded typefaces. */
inline const std::vector<ScriptSample>& scriptSamples()
{
    static const std::vector<ScriptSample> samples {
        { "Hebrew", "\xd7\xaa\xd7\x95\xd7\xa4\xd7\x99\xd7\x9d", "fonts-dejavu-core" },   // "drums"
        { "Japanese", "\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xa0", "fonts-droid-fallback" },     // "drum"
        { "Emoji", "\xf0\x9f\xa5\x81\xf0\x9f\x8e\xb9", "fonts-symbola" },                   // drum, keyboard
    };
    return samples;
}

/** One glyph as the text is laid out: its glyph number in its typeface (0 is the typeface's
    "missing glyph" box) and the typeface it comes from. */
struct LaidOutGlyph
{
    int glyphCode;
    juce::Typeface::Ptr typeface;
    juce::Point<float> anchor;
};

/** The text laid out on one line in the font, with JUCE's font fallback where the font has it
    enabled: the glyphs, in the typefaces the fallback chose. */
inline std::vector<LaidOutGlyph> layOutGlyphs (const juce::String& text, const juce::Font& font)
{
    juce::AttributedString attributed;
    attributed.append (text, font);
    attributed.setWordWrap (juce::AttributedString::none);

    juce::TextLayout layout;
    layout.createLayout (attributed, 1.0e6f);

    std::vector<LaidOutGlyph> glyphs;

    for (const auto& line : layout)
        for (const auto* run : line.runs)
            for (const auto& glyph : run->glyphs)
                glyphs.push_back ({ glyph.glyphCode, run->font.getTypefacePtr(), glyph.anchor });

    return glyphs;
}

/** True when a system typeface, found by JUCE's font fallback from the default sans-serif
    typeface, has a glyph for every character of the text; false when the machine has no font
    for its script (then the text cannot be drawn whatever the plug-in does). */
inline bool systemTypefaceDraws (const juce::String& text)
{
    const auto glyphs = layOutGlyphs (text, juce::Font (juce::FontOptions (17.0f).withFallbackEnabled (true)));

    if (glyphs.empty())
        return false;

    for (const auto& glyph : glyphs)
        if (glyph.glyphCode == 0)
            return false;

    return true;
}

/** The text with every character but spaces replaced by a supplementary private-use code point,
    which no typeface has a glyph for: what the text looks like when drawn as "missing glyph"
    boxes, character for character. */
inline juce::String withMissingCharacters (const juce::String& text)
{
    constexpr juce::juce_wchar privateUse = 0xF0000;  // plane 15, reserved for private use
    juce::String result;

    for (const auto c : text)
        result += juce::String::charToString (c == ' ' ? c : privateUse);

    return result;
}

} // namespace tarno::test
