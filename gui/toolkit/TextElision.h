#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** The width in pixels of the text laid out on one line in the font: the bounding box of all
    its glyphs, white space included. */
float measureTextWidth (const juce::String& text, const juce::Font& font);

/** measureTextWidth() in a font made from the options, rounded up to whole pixels. */
int measureTextWidthCeil (const juce::String& text, const juce::FontOptions& font);

/** The text shortened with "..." so that it fits maxWidth pixels in the font.

    A text that fits, or a maxWidth ≤ 0, is returned unchanged. Otherwise the longest start of
    the text (with trailing white space removed) that fits together with "..." is kept, cut only
    between characters as the reader sees them (see tarno::graphemes): an emoji sequence, a
    flag, a keycap or a letter with its combining marks is kept whole or left out. One
    leading space is kept in front and one trailing space after the dots; the trailing space is
    dropped when it alone would not fit, and when not even the dots fit the result is the
    leading space (if any) and "...".

    keptEnd: an end of the text that is never shortened, such as a mark after a name. When the
    text ends with it, it takes the place of the trailing space: the dots go before it and it
    stays whole (unless not even the dots and it fit).

    A direction isolate (see isolateTextDirection()) whose end the shortening cut off is closed
    again after the dots, so the dots stay with the isolated text and what follows keeps its
    place.
*/
juce::String elideTextToWidth (const juce::String& text, const juce::Font& font, int maxWidth,
                               const juce::String& keptEnd = {});

} // namespace tarno::gui
