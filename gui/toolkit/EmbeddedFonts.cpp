/*
 * Loads the fonts compiled into the binary as typefaces and hands out font options set in them.
 * Each getter keeps its typeface in a function-local static, made on the first call and shared
 * afterwards; preloadTypefaces only makes those first calls. The font makers all go through
 * makeFont, which uses the typeface when it loaded and the family name otherwise.
 * findEmbeddedTypeface maps a requested font back to one of the four typefaces by its name.
 */
#include "gui/toolkit/EmbeddedFonts.h"

#include <BinaryData.h>

namespace tarno::gui
{
namespace
{
    juce::Typeface::Ptr loadTypeface (const char* data, int size)
    {
        // A failed load gives a null pointer, which makeFont handles by building the options from
        // the family name instead.
        return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }

    juce::FontOptions makeFont (const juce::Typeface::Ptr& typeface, const juce::String& family,
                                int style, float height, bool fallback)
    {
        // Heights are held to 0.1..10000 px, so a zero or negative height becomes 0.1 before it
        // reaches the font options.
        const auto clampedHeight = juce::jlimit (0.1f, 10000.0f, height);
        const auto options = typeface != nullptr ? juce::FontOptions (typeface).withHeight (clampedHeight)
                                                 : juce::FontOptions (family, clampedHeight, style);
        return options.withFallbackEnabled (fallback);
    }
} // namespace

juce::Typeface::Ptr getMontserratMediumTypeface()
{
    // A local static is initialised only once, even when the first calls come at the same time, so
    // every caller gets the same typeface pointer.
    static const auto typeface = loadTypeface (BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMontserratBoldTypeface()
{
    static const auto typeface = loadTypeface (BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMontserratLightTypeface()
{
    static const auto typeface = loadTypeface (BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getJostBlackTypeface()
{
    static const auto typeface = loadTypeface (BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize);
    return typeface;
}

void preloadTypefaces()
{
    getMontserratMediumTypeface();
    getMontserratLightTypeface();
    getMontserratBoldTypeface();
    getJostBlackTypeface();
}

const juce::String& montserratFamilyName()
{
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& montserratLightFamilyName()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& jostFamilyName()
{
    static const juce::String name ("Jost");
    return name;
}

juce::FontOptions makeMontserratMediumFont (float height)
{
    return makeFont (getMontserratMediumTypeface(), montserratFamilyName(), juce::Font::plain, height, false);
}

juce::FontOptions makeMontserratBoldFont (float height)
{
    return makeFont (getMontserratBoldTypeface(), montserratFamilyName(), juce::Font::bold, height, false);
}

juce::FontOptions makeMontserratLightFont (float height)
{
    return makeFont (getMontserratLightTypeface(), montserratLightFamilyName(), juce::Font::plain, height, false);
}

juce::FontOptions makeJostBlackFont (float height)
{
    return makeFont (getJostBlackTypeface(), jostFamilyName(), juce::Font::plain, height, false);
}

juce::FontOptions makeMontserratMediumFontWithFallback (float height)
{
    return makeFont (getMontserratMediumTypeface(), montserratFamilyName(), juce::Font::plain, height, true);
}

juce::FontOptions makeMontserratBoldFontWithFallback (float height)
{
    return makeFont (getMontserratBoldTypeface(), montserratFamilyName(), juce::Font::bold, height, true);
}

juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font)
{
    // Lower-casing makes the substring tests ignore letter case, so a font named "MONTSERRAT"
    // matches as well.
    const auto name = font.getTypefaceName().toLowerCase();

    if (name.contains ("montserrat"))
    {
        // the makers' fonts carry the typeface's own names, family "Montserrat" with style
        // "Light", so the style is searched as well as the family
        if (name.contains ("light") || font.getTypefaceStyle().containsIgnoreCase ("light"))
            return getMontserratLightTypeface();

        // Bold is chosen only here, so a request that is both bold and light has already returned
        // Light above.
        return font.isBold() ? getMontserratBoldTypeface() : getMontserratMediumTypeface();
    }

    if (name.contains ("jost"))
        return getJostBlackTypeface();

    // Any other name, for example "Arial", gets Montserrat Medium.
    return getMontserratMediumTypeface();
}

} // namespace tarno::gui
