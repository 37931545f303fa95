/*
 * Draws sliders from images chosen by each component's "knob_type" property. Knob types draw a
 * rotary slider as a scaled, rotated image. The fader type draws a cap image moving along a
 * vertical track, reached from both the rotary and the linear drawing path. Images sit in a map
 * keyed by type. A type without a valid image falls back to LookAndFeel_V4's drawing, except that
 * a fader missing its cap draws nothing.
 */
#include "gui/toolkit/QelKnobLookAndFeel.h"

#include <BinaryData.h>

namespace tarno::gui
{
namespace
{
    // The key shared by the image map, the fader checks and the thumb-radius rule; any slider
    // whose property equals it is treated as the fader in every override.
    const juce::String faderKey ("slider");

    std::map<juce::String, juce::Image> loadEmbeddedKnobImages()
    {
        return { { "red", juce::ImageCache::getFromMemory (BinaryData::TARNO_KNOB_RED_png, BinaryData::TARNO_KNOB_RED_pngSize) },
                 { "orange", juce::ImageCache::getFromMemory (BinaryData::TARNO_KNOB_ORANGE_png, BinaryData::TARNO_KNOB_ORANGE_pngSize) },
                 { "black", juce::ImageCache::getFromMemory (BinaryData::TARNO_KNOB_BLACK_png, BinaryData::TARNO_KNOB_BLACK_pngSize) },
                 { faderKey, juce::ImageCache::getFromMemory (BinaryData::TARNO_SLIDER_png, BinaryData::TARNO_SLIDER_pngSize) } };
    }
} // namespace

const juce::Identifier QelKnobLookAndFeel::knobTypeProperty ("knob_type");

QelKnobLookAndFeel::QelKnobLookAndFeel()
    : QelKnobLookAndFeel (loadEmbeddedKnobImages())
{
}

QelKnobLookAndFeel::QelKnobLookAndFeel (std::map<juce::String, juce::Image> images)
    : knobImages (std::move (images))
{
}

QelKnobLookAndFeel::~QelKnobLookAndFeel()
{
    knobImages.clear();
}

juce::String QelKnobLookAndFeel::knobTypeOf (const juce::Component& component)
{
    // A component without the property gives a string that matches none of the embedded keys, so
    // with the default images it is drawn the LookAndFeel_V4 way.
    return component.getProperties()[knobTypeProperty].toString();
}

juce::Image QelKnobLookAndFeel::imageFor (const juce::String& knobType) const
{
    if (const auto found = knobImages.find (knobType); found != knobImages.end())
        return found->second;

    return {};
}

void QelKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                           juce::Slider& slider)
{
    const auto knobType = knobTypeOf (slider);
    const auto image = imageFor (knobType);

    if (! image.isValid())
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    if (knobType == faderKey)
    {
        // a rotary slider marked as the fader is drawn as a vertical one
        const auto thumb = (float) getSliderThumbRadius (slider);
        // The thumb radius is kept free at both ends so the cap stays on the track, and position 0
        // maps to the bottom. Example: y 0, height 200 and radius 20 give minPos 180 and maxPos
        // 20, and sliderPos 0.25 gives 140.
        const auto minPos = (float) (y + height) - thumb;
        const auto maxPos = (float) y + thumb;
        drawLinearSlider (g, x, y, width, height, minPos + (maxPos - minPos) * sliderPos, minPos, maxPos,
                          juce::Slider::LinearVertical, slider);
        return;
    }

    const auto imageWidth = (float) image.getWidth();
    const auto imageHeight = (float) image.getHeight();
    // The smaller of the two ratios keeps the whole image inside the bounds: a 200 x 200 image in
    // 100 x 80 gets scale 0.4, so it is 80 pixels across.
    const auto scale = juce::jmin ((float) height / imageHeight, (float) width / imageWidth);
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // Order matters here. The image centre is moved to the origin first so that scaling and
    // rotation happen about it. The result is then moved to the centre of the bounds.
    const auto transform = juce::AffineTransform::translation (-imageWidth / 2.0f, -imageHeight / 2.0f)
                               .scaled (scale)
                               .rotated (angle)
                               .translated ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f);

    const juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, transform);
}

void QelKnobLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float minSliderPos, float maxSliderPos,
                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (knobTypeOf (slider) != faderKey)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto cap = imageFor (faderKey);

    if (! cap.isValid())
        return;

    // the cap is drawn at half its pixel size (the image is made for 2x screens)
    const auto capWidth = (float) cap.getWidth() / 2.0f;
    const auto capHeight = (float) cap.getHeight() / 2.0f;
    // The cap is centred on sliderPos, then its top is clamped between the top of the bounds and
    // the lowest spot where the whole cap still fits. For example, a 48-pixel cap at sliderPos 10
    // with y 0 starts at 0, not -14.
    const auto capY = juce::jmin (juce::jmax (sliderPos - capHeight / 2.0f, (float) y),
                                  (float) (y + height) - capHeight);
    const auto capX = (float) x + ((float) width - capWidth) / 2.0f;

    const juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (cap, { capX, capY, capWidth, capHeight }, juce::RectanglePlacement::stretchToFit);
}

int QelKnobLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    if (knobTypeOf (slider) == faderKey)
    {
        if (const auto cap = imageFor (faderKey); cap.isValid())
        {
            const auto halfSide = juce::jmax ((float) cap.getHeight() / 2.0f, (float) cap.getWidth() / 2.0f);
            return juce::jmax (2, (int) std::round (halfSide * 0.5f));
        }
    }

    return juce::LookAndFeel_V4::getSliderThumbRadius (slider);
}

} // namespace tarno::gui
