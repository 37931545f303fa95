#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/TextDirection.h"
#include "gui/toolkit/TextElision.h"
#include "processor/presets/GraphemeBoundaries.h"

#include <gtest/gtest.h>

namespace tarno::gui
{
namespace
{
    // Made while JUCE is running, not at static initialisation, so it holds nothing past shutdown.
    juce::Font testFont() { return juce::Font (makeMontserratMediumFont (14.0f)); }

    int widthOf (const juce::String& s) { return (int) std::ceil (measureTextWidth (s, testFont())); }
} // namespace

TEST (TextElisionTest, MeasuresWholeLinesIncludingSpaces)
{
    const auto font = testFont();
    EXPECT_EQ (measureTextWidth ({}, font), 0.0f);
    EXPECT_GT (measureTextWidth ("Tarno", font), 0.0f);
    EXPECT_GT (measureTextWidth ("Tarno Tarno", font), 2.0f * measureTextWidth ("Tarno", font));
    EXPECT_GT (measureTextWidth ("Tarno ", font), measureTextWidth ("Tarno", font));
}

TEST (TextElisionTest, TextsThatFitStayWhole)
{
    const auto font = testFont();
    const juce::String text ("Factory/Default");
    EXPECT_EQ (elideTextToWidth (text, font, widthOf (text)), text);
    EXPECT_EQ (elideTextToWidth (text, font, 0), text) << "no width: nothing to fit";
    EXPECT_EQ (elideTextToWidth (text, font, -5), text);
}

TEST (TextElisionTest, KeepsTheLongestStartThatFitsWithTheDots)
{
    const auto font = testFont();
    const juce::String text ("Vocals/Bright Lead Vocal Glue");

    for (const auto maxWidth : { 40, 70, 110, 150 })
    {
        const auto result = elideTextToWidth (text, font, maxWidth);
        ASSERT_TRUE (result.endsWith ("...")) << result;

        const auto kept = result.dropLastCharacters (3);
        EXPECT_TRUE (text.startsWith (kept)) << result;
        EXPECT_FALSE (kept.endsWithChar (' ')) << "white space before the dots is trimmed: " << result;
        EXPECT_LE (measureTextWidth (result, font), (float) maxWidth) << result;

        const auto oneMore = text.substring (0, kept.length() + 1).trimEnd() + "...";
        if (oneMore != result)
        {
            EXPECT_GT (measureTextWidth (oneMore, font), (float) maxWidth) << "one more character would not fit: " << oneMore;
        }
    }
}

TEST (TextElisionTest, KeepsOneSpaceOnEachSide)
{
    const auto font = testFont();
    const juce::String text (" Drums/Parallel Smash Heavy ");
    const auto result = elideTextToWidth (text, font, 90);

    EXPECT_TRUE (result.startsWith (" ")) << result;
    EXPECT_FALSE (result.startsWith ("  ")) << result;
    EXPECT_TRUE (result.endsWith ("... ")) << result;
    EXPECT_TRUE (text.startsWith (result.dropLastCharacters (4))) << result;
    EXPECT_LE (measureTextWidth (result, font), 90.0f);
}

TEST (TextElisionTest, AKeptEndStaysWholeAfterTheDots)
{
    const auto font = testFont();
    const juce::String longName ("Drums/Parallel Smash Heavy Room");
    const juce::String drums (juce::CharPointer_UTF8 ("\xd7\xaa\xd7\x95\xd7\xa4\xd7\x99\xd7\x9d"));   // Hebrew
    const auto isolated = isolateTextDirection (juce::String::repeatedString (drums + " ", 6).trimEnd());
    const auto closeIsolate = juce::String::charToString (0x2069);

    struct Case
    {
        juce::String name, keptEnd, endOfResult;
    };

    const Case cases[] = {
        { longName, " * ", "... * " },
        { longName, " ", "... " },                            // the trailing space, as without a kept end
        { isolated, " * ", "..." + closeIsolate + " * " },   // the dots inside the isolate, closed again
        { isolated, " ", "..." + closeIsolate + " " },
    };

    for (const auto& [name, keptEnd, endOfResult] : cases)
    {
        const auto text = " " + name + keptEnd;

        for (const auto maxWidth : { 60, 90, 130 })
        {
            const auto result = elideTextToWidth (text, font, maxWidth, keptEnd);
            EXPECT_TRUE (result.endsWith (endOfResult)) << result;
            EXPECT_TRUE (text.startsWith (result.upToLastOccurrenceOf ("...", false, false))) << result;
            EXPECT_LE (measureTextWidth (result, font), (float) maxWidth) << result;
        }
    }
}

TEST (TextElisionTest, TooNarrowForAnythingGivesTheDots)
{
    const auto font = testFont();
    EXPECT_EQ (elideTextToWidth ("Bass/Warm Glue", font, 1), "...");
    EXPECT_EQ (elideTextToWidth (" Bass/Warm Glue ", font, 1), " ...");

    // room for " ..." but not for " ... ": the trailing space goes
    const auto room = widthOf (" ...");
    ASSERT_GT (measureTextWidth (" ... ", font), (float) room);
    EXPECT_EQ (elideTextToWidth (" Bass/Warm Glue ", font, room), " ...");
}

TEST (TextElisionTest, CutsOnlyBetweenCharactersAsTheReaderSeesThem)
{
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };

    struct Case
    {
        const char* what;
        juce::String text, keptEnd;
    };

    const Case cases[] = {
        // man, woman, girl and boy joined into one family picture
        { "family", utf8 ("Kick \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"
                          "\xe2\x80\x8d\xf0\x9f\x91\xa6 Room"), {} },
        // the flags of Germany, France and Japan: pairs of regional indicators
        { "flags", utf8 (" Bass \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab\xf0\x9f\x87\xb7"
                         "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5 Glue * "), " * " },
        // letters under one or two combining marks
        { "combining marks", utf8 ("Cre\xcc\x80\xcc\x81me Bru\xcc\x82\xcc\xa3le\xcc\x81\xcc\xb1" "e "
                                   "A\xcc\x8a\xcc\x81ngstro\xcc\x88m"), {} },
        // "doramu patto" with the voiced sound marks apart, as file names on some systems have them
        { "kana and combining marks", utf8 ("\xe3\x83\x88\xe3\x82\x99\xe3\x83\xa9\xe3\x83\xa0 \xe3\x83\x8f\xe3\x82\x9a"
                                            "\xe3\x83\x83\xe3\x83\x88\xe3\x82\x99 Mix"), {} },
        // halfwidth "gadapada": the sound marks are characters of their own that attach before
        { "halfwidth kana marks", utf8 ("\xef\xbd\xb6\xef\xbe\x9e\xef\xbe\x80\xef\xbe\x9e\xef\xbe\x8a\xef\xbe\x9f"
                                        "\xef\xbe\x80\xef\xbe\x9e Mix"), {} },
        // "1", "2" and "3" keycaps: digit, emoji presentation selector, enclosing keycap
        { "keycaps", utf8 ("Take 1\xef\xb8\x8f\xe2\x83\xa3 2\xef\xb8\x8f\xe2\x83\xa3 3\xef\xb8\x8f\xe2\x83\xa3 Drums *"), " *" },
        // "hangug-eo eumak" spelled in conjoining jamo, two or three to a syllable
        { "Hangul jamo", utf8 ("\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab\xe1\x84\x80\xe1\x85\xae\xe1\x86\xa8"
                               "\xe1\x84\x8b\xe1\x85\xa5 \xe1\x84\x8b\xe1\x85\xb3\xe1\x86\xb7\xe1\x84\x8b"
                               "\xe1\x85\xa1\xe1\x86\xa8 Mix"), {} },
    };

    // The preset display's font, which draws emoji, flags, kana and Hangul from system
    // typefaces, and the embedded typeface alone, which draws a box of its own for each of them
    // (as on a machine without those typefaces).
    for (const auto& options : { makeMontserratMediumFontWithFallback (17.0f), makeMontserratMediumFont (17.0f) })
    {
        const juce::Font font (options);

        for (const auto& [what, text, keptEnd] : cases)
        {
            SCOPED_TRACE (juce::String (what) + (options.getFallbackEnabled() ? "" : ", without fallback"));

            // what stays whole around the shortened part
            const juce::String lead = text.startsWithChar (' ') ? " " : "";
            const auto end = keptEnd.isNotEmpty() ? keptEnd : juce::String (text.endsWithChar (' ') ? " " : "");
            const auto core = text.substring (lead.length()).dropLastCharacters (end.length());
            const auto codePoints = graphemes::codePointsOf (core);

            // For each place inside a character, the width at which the start up to there just
            // fits with the dots.
            for (auto inside = 1; inside < (int) codePoints.size(); ++inside)
            {
                if (graphemes::isBoundary (codePoints, inside))
                    continue;

                const auto maxWidth = (int) std::ceil (measureTextWidth (lead + core.substring (0, inside).trimEnd() + "..." + end, font));
                ASSERT_GT (measureTextWidth (text, font), (float) maxWidth) << "the text is long enough to be shortened there";

                const auto result = elideTextToWidth (text, font, maxWidth, keptEnd);
                const auto trace = juce::String (maxWidth) + " px: \"" + result + "\"";
                ASSERT_TRUE (result.startsWith (lead) && result.endsWith ("..." + end)) << trace;

                const auto kept = result.substring (lead.length()).dropLastCharacters (3 + end.length());
                EXPECT_TRUE (core.startsWith (kept)) << trace;
                EXPECT_TRUE (graphemes::isBoundary (codePoints, kept.length())) << "cut inside a character at " << trace;
                EXPECT_GE (kept.length(), core.substring (0, graphemes::boundaryAtOrBefore (codePoints, inside)).trimEnd().length())
                    << "more left out than the character that does not fit, at " << trace;
                EXPECT_LE (measureTextWidth (result, font), (float) maxWidth) << trace;
            }
        }
    }
}

} // namespace tarno::gui
