#pragma once

#include <juce_core/juce_core.h>

namespace tarno::gui
{
/** True when the text holds a letter of a right-to-left script: Hebrew, Arabic, Syriac, Thaana,
    N'Ko and the others Unicode places in its right-to-left blocks. */
bool containsRightToLeftLetters (const juce::String& text);

/** The text made ready to be placed among other text on a line: wrapped in the Unicode marks
    FIRST STRONG ISOLATE (U+2068) and POP DIRECTIONAL ISOLATE (U+2069) when it holds
    right-to-left letters, else returned unchanged.

    JUCE lays a line out right to left when its first letter is right-to-left, so a name in
    Hebrew would otherwise turn the whole line round: the words of a question move to the wrong
    side of it, an indent of spaces before it ends up behind it and a mark after it in front.
    Isolated, the name still reads right to left but the line keeps the direction of the text
    around it. Neither mark is drawn nor takes any room.
*/
juce::String isolateTextDirection (const juce::String& text);

} // namespace tarno::gui
