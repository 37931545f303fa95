#include "processor/presets/GraphemeBoundaries.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarno::graphemes
{
namespace
{
    using Range = std::pair<juce::juce_wchar, juce::juce_wchar>;   // first and last code point

    /** The combining marks: every code point of the Unicode general categories Mn, Mc and Me
        (Unicode 14), sorted. A range may span code points that Unicode has not assigned yet,
        which keeps the table short and at worst makes a cut earlier.

        Made with Python's unicodedata module: the code points whose category is Mn, Mc or Me,
        consecutive ones (and those with only unassigned code points between them) merged. */
    constexpr Range combiningMarks[] = {
        { 0x0300, 0x036F }, { 0x0483, 0x0489 }, { 0x0591, 0x05BD }, { 0x05BF, 0x05BF }, { 0x05C1, 0x05C2 },
        { 0x05C4, 0x05C5 }, { 0x05C7, 0x05C7 }, { 0x0610, 0x061A }, { 0x064B, 0x065F }, { 0x0670, 0x0670 },
        { 0x06D6, 0x06DC }, { 0x06DF, 0x06E4 }, { 0x06E7, 0x06E8 }, { 0x06EA, 0x06ED }, { 0x0711, 0x0711 },
        { 0x0730, 0x074A }, { 0x07A6, 0x07B0 }, { 0x07EB, 0x07F3 }, { 0x07FD, 0x07FD }, { 0x0816, 0x0819 },
        { 0x081B, 0x0823 }, { 0x0825, 0x0827 }, { 0x0829, 0x082D }, { 0x0859, 0x085B }, { 0x0898, 0x089F },
        { 0x08CA, 0x08E1 }, { 0x08E3, 0x0903 }, { 0x093A, 0x093C }, { 0x093E, 0x094F }, { 0x0951, 0x0957 },
        { 0x0962, 0x0963 }, { 0x0981, 0x0983 }, { 0x09BC, 0x09BC }, { 0x09BE, 0x09CD }, { 0x09D7, 0x09D7 },
        { 0x09E2, 0x09E3 }, { 0x09FE, 0x0A03 }, { 0x0A3C, 0x0A51 }, { 0x0A70, 0x0A71 }, { 0x0A75, 0x0A75 },
        { 0x0A81, 0x0A83 }, { 0x0ABC, 0x0ABC }, { 0x0ABE, 0x0ACD }, { 0x0AE2, 0x0AE3 }, { 0x0AFA, 0x0B03 },
        { 0x0B3C, 0x0B3C }, { 0x0B3E, 0x0B57 }, { 0x0B62, 0x0B63 }, { 0x0B82, 0x0B82 }, { 0x0BBE, 0x0BCD },
        { 0x0BD7, 0x0BD7 }, { 0x0C00, 0x0C04 }, { 0x0C3C, 0x0C3C }, { 0x0C3E, 0x0C56 }, { 0x0C62, 0x0C63 },
        { 0x0C81, 0x0C83 }, { 0x0CBC, 0x0CBC }, { 0x0CBE, 0x0CD6 }, { 0x0CE2, 0x0CE3 }, { 0x0D00, 0x0D03 },
        { 0x0D3B, 0x0D3C }, { 0x0D3E, 0x0D4D }, { 0x0D57, 0x0D57 }, { 0x0D62, 0x0D63 }, { 0x0D81, 0x0D83 },
        { 0x0DCA, 0x0DDF }, { 0x0DF2, 0x0DF3 }, { 0x0E31, 0x0E31 }, { 0x0E34, 0x0E3A }, { 0x0E47, 0x0E4E },
        { 0x0EB1, 0x0EB1 }, { 0x0EB4, 0x0EBC }, { 0x0EC8, 0x0ECD }, { 0x0F18, 0x0F19 }, { 0x0F35, 0x0F35 },
        { 0x0F37, 0x0F37 }, { 0x0F39, 0x0F39 }, { 0x0F3E, 0x0F3F }, { 0x0F71, 0x0F84 }, { 0x0F86, 0x0F87 },
        { 0x0F8D, 0x0FBC }, { 0x0FC6, 0x0FC6 }, { 0x102B, 0x103E }, { 0x1056, 0x1059 }, { 0x105E, 0x1060 },
        { 0x1062, 0x1064 }, { 0x1067, 0x106D }, { 0x1071, 0x1074 }, { 0x1082, 0x108D }, { 0x108F, 0x108F },
        { 0x109A, 0x109D }, { 0x135D, 0x135F }, { 0x1712, 0x1715 }, { 0x1732, 0x1734 }, { 0x1752, 0x1753 },
        { 0x1772, 0x1773 }, { 0x17B4, 0x17D3 }, { 0x17DD, 0x17DD }, { 0x180B, 0x180D }, { 0x180F, 0x180F },
        { 0x1885, 0x1886 }, { 0x18A9, 0x18A9 }, { 0x1920, 0x193B }, { 0x1A17, 0x1A1B }, { 0x1A55, 0x1A7F },
        { 0x1AB0, 0x1B04 }, { 0x1B34, 0x1B44 }, { 0x1B6B, 0x1B73 }, { 0x1B80, 0x1B82 }, { 0x1BA1, 0x1BAD },
        { 0x1BE6, 0x1BF3 }, { 0x1C24, 0x1C37 }, { 0x1CD0, 0x1CD2 }, { 0x1CD4, 0x1CE8 }, { 0x1CED, 0x1CED },
        { 0x1CF4, 0x1CF4 }, { 0x1CF7, 0x1CF9 }, { 0x1DC0, 0x1DFF }, { 0x20D0, 0x20F0 }, { 0x2CEF, 0x2CF1 },
        { 0x2D7F, 0x2D7F }, { 0x2DE0, 0x2DFF }, { 0x302A, 0x302F }, { 0x3099, 0x309A }, { 0xA66F, 0xA672 },
        { 0xA674, 0xA67D }, { 0xA69E, 0xA69F }, { 0xA6F0, 0xA6F1 }, { 0xA802, 0xA802 }, { 0xA806, 0xA806 },
        { 0xA80B, 0xA80B }, { 0xA823, 0xA827 }, { 0xA82C, 0xA82C }, { 0xA880, 0xA881 }, { 0xA8B4, 0xA8C5 },
        { 0xA8E0, 0xA8F1 }, { 0xA8FF, 0xA8FF }, { 0xA926, 0xA92D }, { 0xA947, 0xA953 }, { 0xA980, 0xA983 },
        { 0xA9B3, 0xA9C0 }, { 0xA9E5, 0xA9E5 }, { 0xAA29, 0xAA36 }, { 0xAA43, 0xAA43 }, { 0xAA4C, 0xAA4D },
        { 0xAA7B, 0xAA7D }, { 0xAAB0, 0xAAB0 }, { 0xAAB2, 0xAAB4 }, { 0xAAB7, 0xAAB8 }, { 0xAABE, 0xAABF },
        { 0xAAC1, 0xAAC1 }, { 0xAAEB, 0xAAEF }, { 0xAAF5, 0xAAF6 }, { 0xABE3, 0xABEA }, { 0xABEC, 0xABED },
        { 0xFB1E, 0xFB1E }, { 0xFE00, 0xFE0F }, { 0xFE20, 0xFE2F }, { 0x101FD, 0x101FD }, { 0x102E0, 0x102E0 },
        { 0x10376, 0x1037A }, { 0x10A01, 0x10A0F }, { 0x10A38, 0x10A3F }, { 0x10AE5, 0x10AE6 }, { 0x10D24, 0x10D27 },
        { 0x10EAB, 0x10EAC }, { 0x10F46, 0x10F50 }, { 0x10F82, 0x10F85 }, { 0x11000, 0x11002 }, { 0x11038, 0x11046 },
        { 0x11070, 0x11070 }, { 0x11073, 0x11074 }, { 0x1107F, 0x11082 }, { 0x110B0, 0x110BA }, { 0x110C2, 0x110C2 },
        { 0x11100, 0x11102 }, { 0x11127, 0x11134 }, { 0x11145, 0x11146 }, { 0x11173, 0x11173 }, { 0x11180, 0x11182 },
        { 0x111B3, 0x111C0 }, { 0x111C9, 0x111CC }, { 0x111CE, 0x111CF }, { 0x1122C, 0x11237 }, { 0x1123E, 0x1123E },
        { 0x112DF, 0x112EA }, { 0x11300, 0x11303 }, { 0x1133B, 0x1133C }, { 0x1133E, 0x1134D }, { 0x11357, 0x11357 },
        { 0x11362, 0x11374 }, { 0x11435, 0x11446 }, { 0x1145E, 0x1145E }, { 0x114B0, 0x114C3 }, { 0x115AF, 0x115C0 },
        { 0x115DC, 0x115DD }, { 0x11630, 0x11640 }, { 0x116AB, 0x116B7 }, { 0x1171D, 0x1172B }, { 0x1182C, 0x1183A },
        { 0x11930, 0x1193E }, { 0x11940, 0x11940 }, { 0x11942, 0x11943 }, { 0x119D1, 0x119E0 }, { 0x119E4, 0x119E4 },
        { 0x11A01, 0x11A0A }, { 0x11A33, 0x11A39 }, { 0x11A3B, 0x11A3E }, { 0x11A47, 0x11A47 }, { 0x11A51, 0x11A5B },
        { 0x11A8A, 0x11A99 }, { 0x11C2F, 0x11C3F }, { 0x11C92, 0x11CB6 }, { 0x11D31, 0x11D45 }, { 0x11D47, 0x11D47 },
        { 0x11D8A, 0x11D97 }, { 0x11EF3, 0x11EF6 }, { 0x16AF0, 0x16AF4 }, { 0x16B30, 0x16B36 }, { 0x16F4F, 0x16F4F },
        { 0x16F51, 0x16F92 }, { 0x16FE4, 0x16FF1 }, { 0x1BC9D, 0x1BC9E }, { 0x1CF00, 0x1CF46 }, { 0x1D165, 0x1D169 },
        { 0x1D16D, 0x1D172 }, { 0x1D17B, 0x1D182 }, { 0x1D185, 0x1D18B }, { 0x1D1AA, 0x1D1AD }, { 0x1D242, 0x1D244 },
        { 0x1DA00, 0x1DA36 }, { 0x1DA3B, 0x1DA6C }, { 0x1DA75, 0x1DA75 }, { 0x1DA84, 0x1DA84 }, { 0x1DA9B, 0x1DAAF },
        { 0x1E000, 0x1E02A }, { 0x1E130, 0x1E136 }, { 0x1E2AE, 0x1E2AE }, { 0x1E2EC, 0x1E2EF }, { 0x1E8D0, 0x1E8D6 },
        { 0x1E944, 0x1E94A }, { 0xE0100, 0xE01EF },
    };

    /** Code points that attach to what comes before them, other than the combining marks. */
    constexpr std::array<Range, 6> otherExtenders { {
        { 0x0E33, 0x0E33 },    // THAI CHARACTER SARA AM (a vowel sign, though a letter by category)
        { 0x0EB3, 0x0EB3 },    // LAO VOWEL SIGN AM
        { 0x200C, 0x200C },    // ZERO WIDTH NON-JOINER
        { 0xFF9E, 0xFF9F },    // halfwidth katakana (semi-)voiced sound marks
        { 0x1F3FB, 0x1F3FF },  // emoji skin-tone modifiers
        { 0xE0020, 0xE007F },  // tag characters, which spell a subdivision flag after U+1F3F4
    } };

    /** Code points that attach to what comes after them: Arabic and Syriac number signs that
        stand before the digits they span, and a few Indic letters written before their
        consonant. */
    constexpr std::array<Range, 14> prependers { {
        { 0x0600, 0x0605 }, { 0x06DD, 0x06DD }, { 0x070F, 0x070F }, { 0x0890, 0x0891 },
        { 0x08E2, 0x08E2 }, { 0x0D4E, 0x0D4E }, { 0x110BD, 0x110BD }, { 0x110CD, 0x110CD },
        { 0x111C2, 0x111C3 }, { 0x1193F, 0x1193F }, { 0x11941, 0x11941 }, { 0x11A3A, 0x11A3A },
        { 0x11A84, 0x11A89 }, { 0x11D46, 0x11D46 },
    } };

    constexpr juce::juce_wchar carriageReturnCharacter = 0x0D, lineFeedCharacter = 0x0A;
    constexpr Range regionalIndicators { 0x1F1E6, 0x1F1FF };   // the letters A to Z of flags

    // Hangul: precomposed syllables, and the conjoining jamo a syllable can be spelled with
    constexpr Range hangulSyllables { 0xAC00, 0xD7A3 };
    constexpr int hangulFinalsPerVowel = 28;   // a syllable without final consonant every 28
    constexpr std::array<Range, 2> leadingJamoBlocks { { { 0x1100, 0x115F }, { 0xA960, 0xA97C } } };
    constexpr std::array<Range, 2> vowelJamoBlocks { { { 0x1160, 0x11A7 }, { 0xD7B0, 0xD7C6 } } };
    constexpr std::array<Range, 2> trailingJamoBlocks { { { 0x11A8, 0x11FF }, { 0xD7CB, 0xD7FB } } };

    enum class Kind
    {
        other,
        control,            // C0 and C1 controls, line and paragraph separators: never joined
        carriageReturn,
        lineFeed,
        extender,           // attaches to what comes before
        joiner,             // ZERO WIDTH JOINER: attaches to both sides
        prepender,          // attaches to what comes after
        regionalIndicator,  // pairs up into flags
        leadingJamo,
        vowelJamo,
        trailingJamo,
        syllableWithVowel,  // a Hangul syllable that may still take a final consonant
        fullSyllable        // a Hangul syllable with its final consonant
    };

    bool inRange (juce::juce_wchar c, const Range& range)
    {
        return c >= range.first && c <= range.second;
    }

    template <typename Ranges>
    bool inAnyRange (juce::juce_wchar c, const Ranges& ranges)
    {
        return std::any_of (std::begin (ranges), std::end (ranges), [c] (const Range& r) { return inRange (c, r); });
    }

    bool isCombiningMark (juce::juce_wchar c)
    {
        // the last range that starts at or before c
        const auto next = std::upper_bound (std::begin (combiningMarks), std::end (combiningMarks), c,
                                            [] (juce::juce_wchar value, const Range& r) { return value < r.first; });
        return next != std::begin (combiningMarks) && c <= std::prev (next)->second;
    }

    Kind kindOf (juce::juce_wchar c)
    {
        if (c == carriageReturnCharacter)   return Kind::carriageReturn;
        if (c == lineFeedCharacter)         return Kind::lineFeed;
        if (c == zeroWidthJoiner)           return Kind::joiner;

        // C0 controls, DELETE and the C1 controls, LINE SEPARATOR and PARAGRAPH SEPARATOR
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return Kind::control;

        if (isCombiningMark (c) || inAnyRange (c, otherExtenders))  return Kind::extender;
        if (inAnyRange (c, prependers))                            return Kind::prepender;
        if (inRange (c, regionalIndicators))                       return Kind::regionalIndicator;
        if (inAnyRange (c, leadingJamoBlocks))                     return Kind::leadingJamo;
        if (inAnyRange (c, vowelJamoBlocks))                       return Kind::vowelJamo;
        if (inAnyRange (c, trailingJamoBlocks))                    return Kind::trailingJamo;

        if (inRange (c, hangulSyllables))
            return (int) (c - hangulSyllables.first) % hangulFinalsPerVowel == 0 ? Kind::syllableWithVowel
                                                                                  : Kind::fullSyllable;
        return Kind::other;
    }

    /** Hangul: a leading consonant joins the jamo or syllable after it, a vowel takes another
        vowel or the final consonant, and a final consonant only further final consonants. */
    bool joinsAsHangul (Kind before, Kind after)
    {
        if (before == Kind::leadingJamo)
            return after == Kind::leadingJamo || after == Kind::vowelJamo
                || after == Kind::syllableWithVowel || after == Kind::fullSyllable;

        if (before == Kind::vowelJamo || before == Kind::syllableWithVowel)
            return after == Kind::vowelJamo || after == Kind::trailingJamo;

        if (before == Kind::trailingJamo || before == Kind::fullSyllable)
            return after == Kind::trailingJamo;

        return false;
    }
} // namespace

std::vector<juce::juce_wchar> codePointsOf (const juce::String& text)
{
    std::vector<juce::juce_wchar> codePoints;
    codePoints.reserve ((size_t) text.length());

    for (const auto c : text)
        codePoints.push_back (c);

    return codePoints;
}

bool isBoundary (const std::vector<juce::juce_wchar>& codePoints, int index)
{
    const auto size = (int) codePoints.size();

    if (index == 0 || index == size)
        return true;

    if (index < 0 || index > size)
        return false;

    const auto before = kindOf (codePoints[(size_t) index - 1]);
    const auto after = kindOf (codePoints[(size_t) index]);

    // a line end of CR LF is one; any other control stands on its own
    if (before == Kind::carriageReturn && after == Kind::lineFeed)
        return false;

    for (const auto kind : { before, after })
        if (kind == Kind::control || kind == Kind::carriageReturn || kind == Kind::lineFeed)
            return true;

    if (joinsAsHangul (before, after))
        return false;

    // marks, selectors, modifiers and tags belong to what they follow; a joiner to both sides
    if (after == Kind::extender || after == Kind::joiner || before == Kind::joiner || before == Kind::prepender)
        return false;

    // Regional indicators pair up from the start of their run: a cut after an odd number of
    // them would split a flag.
    if (before == Kind::regionalIndicator && after == Kind::regionalIndicator)
    {
        auto run = 0;

        for (auto i = index - 1; i >= 0 && kindOf (codePoints[(size_t) i]) == Kind::regionalIndicator; --i)
            ++run;

        return run % 2 == 0;
    }

    return true;
}

int boundaryAtOrBefore (const std::vector<juce::juce_wchar>& codePoints, int index)
{
    auto cut = juce::jlimit (0, (int) codePoints.size(), index);

    while (! isBoundary (codePoints, cut))
        --cut;

    return cut;
}

} // namespace tarno::graphemes
