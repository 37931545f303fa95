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
    carry the typeface alone; the family name is used only when the typeface failed to load. */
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
