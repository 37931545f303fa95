#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/TextDirection.h"
#include "gui/toolkit/TextElision.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tarno::gui
{
namespace
{
    const juce::String hebrew (juce::CharPointer_UTF8 ("\xd7\xaa\xd7\x95\xd7\xa4\xd7\x99\xd7\x9d"));  // "drums"
    const juce::String arabic (juce::CharPointer_UTF8 ("\xd8\xb7\xd8\xa8\xd9\x84"));                  // "drum"

    juce::Font testFont() { return juce::Font (makeMontserratMediumFontWithFallback (17.0f)); }

    /** Where the glyphs of the line sit, left to right: the leftmost and rightmost edge of the
        glyphs whose characters pass the test. */
    juce::Range<float> spanOf (const juce::GlyphArrangement& glyphs, const std::function<bool (juce::juce_wchar)>& wanted)
    {
        auto span = juce::Range<float>::emptyRange (std::numeric_limits<float>::max());
        auto first = true;

        for (const auto& glyph : glyphs)
        {
            if (! wanted (glyph.getCharacter()) || glyph.isWhitespace())
                continue;

            const juce::Range<float> edges (glyph.getLeft(), glyph.getRight());
            span = first ? edges : span.getUnionWith (edges);
            first = false;
        }

        return span;
    }

    juce::GlyphArrangement layOut (const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (testFont(), text, 0.0f, 0.0f);
        return glyphs;
    }

    bool isRightToLeft (juce::juce_wchar c) { return containsRightToLeftLetters (juce::String::charToString (c)); }
    bool isLatinLetter (juce::juce_wchar c) { return c < 0x80 && juce::CharacterFunctions::isLetter (c); }
} // namespace

TEST (TextDirectionTest, OnlyTextWithRightToLeftLettersIsIsolated)
{
    for (const auto& text : { juce::String(), juce::String ("Vintage Vox *"), juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f\xc3\xa9")),
                              juce::String (juce::CharPointer_UTF8 ("\xe3\x83\x89\xe3\x83\xa9\xe3\x83\xa0 \xf0\x9f\xa5\x81")) })
    {
        EXPECT_FALSE (containsRightToLeftLetters (text)) << text;
        EXPECT_EQ (isolateTextDirection (text), text) << "unchanged: " << text;
    }

    for (const auto& text : { hebrew, arabic, "Drums " + hebrew, "User/" + arabic + " 2" })
    {
        EXPECT_TRUE (containsRightToLeftLetters (text)) << text;
        const auto isolated = isolateTextDirection (text);
        EXPECT_EQ (isolated.length(), text.length() + 2);
        EXPECT_EQ (isolated[0], (juce::juce_wchar) 0x2068) << "first strong isolate";
        EXPECT_EQ (isolated.getLastCharacter(), (juce::juce_wchar) 0x2069) << "pop directional isolate";
        EXPECT_EQ (isolated.substring (1, isolated.length() - 1), text);
    }
}

TEST (TextDirectionTest, AnIsolatedRightToLeftNameKeepsTheLineAroundItInPlace)
{
    for (const auto& name : { hebrew, arabic })
    {
        // a question: the quotes and the words stay on their sides of the name
        const auto question = layOut ("\"" + isolateTextDirection (name) + "\" already exists. Overwrite it?");
        const auto nameSpan = spanOf (question, isRightToLeft);
        const auto wordsSpan = spanOf (question, isLatinLetter);
        const auto quotesSpan = spanOf (question, [] (auto c) { return c == '"'; });
        EXPECT_LT (quotesSpan.getStart(), nameSpan.getStart()) << "the opening quote before the name";
        EXPECT_GT (quotesSpan.getEnd(), nameSpan.getEnd()) << "the closing quote after the name";
        EXPECT_GE (wordsSpan.getStart(), nameSpan.getEnd()) << "the words after the name";

        // a menu row: the indent stays in front of the name
        const juce::String indent ("       ");
        EXPECT_GE (spanOf (layOut (indent + isolateTextDirection (name)), isRightToLeft).getStart(),
                   measureTextWidth (indent, testFont()) - 0.5f);

        // the preset display: the dirty mark stays after the name
        const auto display = layOut (" " + isolateTextDirection (name) + " * ");
        EXPECT_GT (spanOf (display, [] (auto c) { return c == '*'; }).getStart(), spanOf (display, isRightToLeft).getEnd());

        // ... also when a long name is shortened, and the dots end the name on its left
        const auto longName = juce::String::repeatedString (name + " ", 8).trimEnd();
        const auto shortened = layOut (elideTextToWidth (" " + isolateTextDirection (longName) + " * ", testFont(), 120, " * "));
        const auto kept = spanOf (shortened, isRightToLeft);
        EXPECT_GT (spanOf (shortened, [] (auto c) { return c == '*'; }).getStart(), kept.getEnd());
        EXPECT_LE (spanOf (shortened, [] (auto c) { return c == '.'; }).getEnd(), kept.getStart());

        // and the name itself still reads right to left: its first letter is its rightmost
        const auto alone = layOut (isolateTextDirection (name));
        const auto firstLetter = spanOf (alone, [&name] (auto c) { return c == name[0]; });
        EXPECT_EQ (firstLetter.getEnd(), spanOf (alone, isRightToLeft).getEnd());
    }
}

TEST (TextDirectionTest, TheIsolatingMarksAreNeitherDrawnNorTakeRoom)
{
    const auto font = juce::Font (makeMontserratMediumFont (17.0f));   // no fallback: a mark with a glyph would show as a box

    const auto draw = [&font] (const juce::String& text)
    {
        auto image = test::blankImage (200, 30);
        juce::Graphics g (image);
        g.setFont (font);
        g.setColour (juce::Colours::white);
        g.drawText (text, image.getBounds(), juce::Justification::centred);
        return image;
    };

    for (const auto& name : { hebrew, "Drums " + hebrew })
    {
        EXPECT_FLOAT_EQ (measureTextWidth (isolateTextDirection (name), font), measureTextWidth (name, font)) << name;
        EXPECT_TRUE (test::sameImages (draw (isolateTextDirection (name)), draw (name))) << name;
    }
}

} // namespace tarno::gui
