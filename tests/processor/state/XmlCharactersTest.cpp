#include "processor/state/XmlCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace tarno;

TEST (XmlCharacters, TextIsWellFormedUtf8OfXmlCharactersOnly)
{
    const std::pair<std::string, bool> rows[] = {
        { "", true },
        { "Kick 2", true },
        { "tab\tline\ncarriage\r", true },
        { "caf\xc3\xa9", true },
        { "\xe2\x82\xac", true },                   // U+20AC
        { "\xf0\x9f\x8e\xb5", true },               // U+1F3B5
        { "\xef\xbf\xbd", true },                   // U+FFFD, the last before U+FFFE
        { "\xf4\x8f\xbf\xbf", true },               // U+10FFFF
        { "\xee\x80\x80", true },                   // U+E000, just past the surrogates
        { "\xed\x9f\xbf", true },                   // U+D7FF, just before them
        { std::string ("a\0b", 3), false },          // U+0000
        { "\x01", false },
        { "\x1f", false },
        { "\xed\xa0\x80", false },                  // U+D800, a surrogate
        { "\xed\xbf\xbf", false },                  // U+DFFF
        { "\xef\xbf\xbe", false },                  // U+FFFE
        { "\xef\xbf\xbf", false },                  // U+FFFF
        { "\xf4\x90\x80\x80", false },              // past U+10FFFF
        { "\xf7\xbf\xbf\xbf", false },
        { "Caf\xe9", false },                       // Latin-1, not UTF-8
        { "Caf\xe9.qel", false },
        { "\xc0\x80", false },                      // overlong U+0000
        { "\xc1\xbf", false },                      // overlong U+007F
        { "\xe0\x80\xbc", false },                  // overlong '<'
        { "\xf0\x8f\xbf\xbf", false },              // overlong U+FFFF
        { "\x80", false },                          // a stray continuation byte
        { "\xe2\x82", false },                      // cut short
        { "\xf0\x9f\x8e", false },
        { "\xff", false },
    };

    for (const auto& [bytes, expected] : rows)
    {
        EXPECT_EQ (isXmlText (bytes.data(), bytes.size()), expected) << juce::String::toHexString (bytes.data(), (int) bytes.size());

        // A juce::String keeps such bytes as they came; the text check looks at them, not at
        // what JUCE reads them as.
        if (bytes.find ('\0') == std::string::npos)
        {
            EXPECT_EQ (containsOnlyXmlCharacters (juce::String (juce::CharPointer_UTF8 (bytes.c_str()))), expected)
                << juce::String::toHexString (bytes.data(), (int) bytes.size());
        }
    }
}

} // namespace
