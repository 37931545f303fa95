#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** Four corner radii in pixels; a corner with a radius ≤ 0 is square. */
struct CornerRadii
{
    float topLeft = 0.0f;
    float topRight = 0.0f;
    float bottomLeft = 0.0f;
    float bottomRight = 0.0f;

    bool operator== (const CornerRadii& other) const noexcept;
    bool operator!= (const CornerRadii& other) const noexcept { return ! operator== (other); }

    /** True when every radius is ≤ 0. */
    bool allSquare() const noexcept;

    /** The largest of the four. */
    float largest() const noexcept;
};

/** The outline of a shape whose corners are rounded one by one, cached for the bounds and radii
    it was built for. All curved corners use one radius, the largest of the four (JUCE's rounded
    rectangle takes one corner size); radii all ≤ 0 give a plain rectangle. */
class RoundedOutline
{
public:
    /** The outline for these bounds and radii, rebuilt only when either changed. */
    const juce::Path& get (juce::Rectangle<float> bounds, const CornerRadii& radii);

private:
    juce::Path path;
    juce::Rectangle<float> builtBounds;
    CornerRadii builtRadii;
    bool valid = false;
};

} // namespace tarno::gui
