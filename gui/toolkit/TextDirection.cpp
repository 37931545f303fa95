#include "gui/toolkit/TextDirection.h"

#include <array>
#include <utility>

namespace tarno::gui
{
namespace
{
    // The Unicode blocks of the right-to-left scripts, first and last code point
    constexpr std::array<std::pair<juce::juce_wchar, juce::juce_wchar>, 5> rightToLeftBlocks { {
        { 0x0590, 0x08FF },    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic and their supplements
        { 0xFB1D, 0xFDFF },    // Hebrew and Arabic presentation forms
        { 0xFE70, 0xFEFF },    // Arabic presentation forms B
        { 0x10800, 0x10FFF },  // historic right-to-left scripts (Phoenician, Kharoshthi, ...)
        { 0x1E800, 0x1EEFF },  // Mende Kikakui, Adlam, Siyaq numbers, Arabic mathematical letters
    } };

    constexpr juce::juce_wchar firstStrongIsolate = 0x2068;
    constexpr juce::juce_wchar popDirectionalIsolate = 0x2069;
} // namespace

bool containsRightToLeftLetters (const juce::String& text)
{
    for (const auto c : text)
        for (const auto& [first, last] : rightToLeftBlocks)
            if (c >= first && c <= last)
                return true;

    return false;
}

juce::String isolateTextDirection (const juce::String& text)
{
    if (! containsRightToLeftLetters (text))
        return text;

    return juce::String::charToString (firstStrongIsolate) + text + juce::String::charToString (popDirectionalIsolate);
}

} // namespace tarno::gui
