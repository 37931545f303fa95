#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace tarno
{
/** Where a text may be cut without splitting a character as the reader sees it.

    What a reader takes for one character can be several code points: a letter and its combining
    marks ("e" + U+0301), an emoji with a variation selector or a skin-tone modifier, emoji
    joined by ZERO WIDTH JOINER into one picture (a family), a flag made of two regional
    indicators or of a black flag and tag characters, a keycap ("1" U+FE0F U+20E3), a Hangul
    syllable spelled in jamo. Unicode calls these extended grapheme clusters (UAX #29); a cut
    inside one leaves half a character, or a joiner or modifier with nothing to attach to.

    The rules below follow UAX #29, judged by the code points on either side of the cut (and,
    for regional indicators, how many of them come before it). They are deliberately a little
    stricter where that is simpler: a joiner binds whatever follows it, and every combining
    mark (spacing or not) binds to what comes before. A cut is then never wrong, at worst a
    character earlier than UAX #29 would allow.
*/
namespace graphemes
{
    /** ZERO WIDTH JOINER, which joins the characters on either side of it into one. */
    constexpr juce::juce_wchar zeroWidthJoiner = 0x200D;

    /** The code points of a text, one element each. */
    std::vector<juce::juce_wchar> codePointsOf (const juce::String& text);

    /** True when the text may be cut before codePoints[index], that is between index − 1 and
        index. The start (0) and the end (size) are always boundaries; other indices outside
        the text are not. */
    bool isBoundary (const std::vector<juce::juce_wchar>& codePoints, int index);

    /** The last boundary at or before index (clamped to the text), 0 when there is none. */
    int boundaryAtOrBefore (const std::vector<juce::juce_wchar>& codePoints, int index);
} // namespace graphemes

} // namespace tarno
