#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/TextDirection.h"
#include "gui/toolkit/TextElision.h"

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

} // namespace tarno::gui
