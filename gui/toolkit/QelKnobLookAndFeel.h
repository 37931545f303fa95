#pragma once

#include "gui/toolkit/QelGlobalLNF.h"

#include <map>

namespace tarno::gui
{
/** The editor's look-and-feel: draws knobs and the ratio fader from embedded images.

    The image is chosen by the slider's component property "knob_type": "red", "orange" and
    "black" draw a rotary slider as that knob image, whole, centred and rotated about its
    centre; "slider" draws the slider (rotary or linear) as a vertical fader whose cap is the
    "slider" image at half its pixel size. Any other value, or an image that failed to load,
    falls back to LookAndFeel_V4's own drawing (a fader with a missing cap draws nothing).

    The editor owns one instance and sets it on itself, so its children inherit it. Message
    thread only.
*/
class QelKnobLookAndFeel : public QelGlobalLNF
{
public:
    /** The component property that selects the image. */
    static const juce::Identifier knobTypeProperty;

    /** Loads the four embedded images: "red", "orange", "black" and the fader cap "slider". */
    QelKnobLookAndFeel();

    /** Uses the given images instead of the embedded ones (keys as above). */
    explicit QelKnobLookAndFeel (std::map<juce::String, juce::Image> images);

    ~QelKnobLookAndFeel() override;

    /** Draws the fader cap for knob_type "slider"; other sliders as LookAndFeel_V4 does. The
        cap (half the image's pixel size) is centred horizontally and vertically on sliderPos,
        and kept inside the slider's bounds. */
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    /** For the fader: half the larger half-side of the cap at its drawn size (20 for an
        80 x 48 cap), at least 2. Otherwise LookAndFeel_V4's rule. */
    int getSliderThumbRadius (juce::Slider&) override;

    /** Draws the knob image rotated to the slider's position, or the fader for "slider". */
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

private:
    static juce::String knobTypeOf (const juce::Component&);
    juce::Image imageFor (const juce::String& knobType) const;

    std::map<juce::String, juce::Image> knobImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QelKnobLookAndFeel)
};

} // namespace tarno::gui
