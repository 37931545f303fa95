#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** Creates all four typefaces now rather than each on its first use. */
void preloadTypefaces();

/** The typefaces compiled into the module, each created once per process on first use. */
juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostBlackTypeface();

const juce::String& montserratFamilyName();       // "Montserrat"
const juce::String& montserratLightFamilyName();  // "Montserrat Light"
const juce::String& jostFamilyName();             // "Jost"

/** Font makers: options of the given height (pixels) set in an embedded typeface. The options
    carry the typeface alone; the family name is used only when the typeface failed to load.

    The plain makers have JUCE's font fallback off: a character the typeface has no glyph for is
    drawn as its "missing glyph" box. The ...WithFallback makers turn it on, for every place that
    shows text the user typed (preset names, text fields): characters the typeface lacks, such as
    Hebrew, Japanese or emoji, are then drawn from a system typeface that has them (found through
    fontconfig on Linux, DirectWrite on Windows), and only where none has them as boxes. Text the
    typeface has glyphs for is laid out and drawn exactly as by the plain makers. */
juce::FontOptions makeMontserratMediumFont (float height);
juce::FontOptions makeMontserratBoldFont (float height);
juce::FontOptions makeMontserratLightFont (float height);
juce::FontOptions makeJostBlackFont (float height);
juce::FontOptions makeMontserratMediumFontWithFallback (float height);
juce::FontOptions makeMontserratBoldFontWithFallback (float height);

/** The embedded typeface a font asks for, by its typeface name, in any letter case: a name
    containing "montserrat" gives Montserrat Light when the name or the style contains "light",
    else Montserrat Bold for a bold font, else Montserrat Medium; a name containing "jost" gives
    Jost Black; every other name Montserrat Medium. Null only when that typeface failed to load. */
juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font);

} // namespace tarno::gui
