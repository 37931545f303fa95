/*
 * Builds a rectangle or rounded-rectangle path for the given bounds and per-corner radii, and
 * keeps it until either input changes, comparing radii exactly.
 */
#include "gui/toolkit/RoundedOutline.h"

namespace tarno::gui
{
bool CornerRadii::operator== (const CornerRadii& other) const noexcept
{
    return juce::exactlyEqual (topLeft, other.topLeft) && juce::exactlyEqual (topRight, other.topRight)
        && juce::exactlyEqual (bottomLeft, other.bottomLeft) && juce::exactlyEqual (bottomRight, other.bottomRight);
}

bool CornerRadii::allSquare() const noexcept
{
    return topLeft <= 0.0f && topRight <= 0.0f && bottomLeft <= 0.0f && bottomRight <= 0.0f;
}

float CornerRadii::largest() const noexcept
{
    return juce::jmax (topLeft, topRight, bottomLeft, bottomRight);
}

const juce::Path& RoundedOutline::get (juce::Rectangle<float> bounds, const CornerRadii& radii)
{
    // Any float difference in bounds or radii, however small, rebuilds the path; identical inputs
    // return the same cached path object.
    if (valid && bounds == builtBounds && radii == builtRadii)
        return path;

    path.clear();

    if (radii.allSquare())
    {
        path.addRectangle (bounds);
    }
    else
    {
        const auto radius = radii.largest();
        // Each corner with a positive radius is curved, all by the largest radius, and the rest
        // stay square. For example, radii 4, 0, 8, 0 curve the top-left and bottom-left corners by
        // 8.
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), radius, radius,
                                  radii.topLeft > 0.0f, radii.topRight > 0.0f,
                                  radii.bottomLeft > 0.0f, radii.bottomRight > 0.0f);
    }

    builtBounds = bounds;
    builtRadii = radii;
    valid = true;
    return path;
}

} // namespace tarno::gui
