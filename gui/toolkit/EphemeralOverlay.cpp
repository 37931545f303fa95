/*
 * Runs a two-phase fade on a timer. flash() moves the overlay over a target, resets the public
 * fade fields and starts the timer. Each tick adds a fixed step to elapsed, raises the component
 * alpha in phase 0 and lowers it in the fade-out phase, then repeats, holds or hides. paint()
 * draws either a default card or a plain fill inside the rounded outline.
 */
#include "gui/toolkit/EphemeralOverlay.h"

#include "gui/toolkit/Animation.h"
#include "gui/toolkit/CardPainter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarno::gui
{
namespace
{
    constexpr int flashFadeInMs = 60;
    constexpr int flashFadeOutMs = 260;
    constexpr int fadingOut = 2;

    // Returns the fraction of a fade that is done, clamped to 0..1; a duration of 0 ms counts as 1
    // ms, so the division is never by zero. For 60 ms, four ticks of 1/60 s add up to 0.067 s,
    // which clamps to 1.
    float fadeProgress (float elapsedSeconds, int durationMs)
    {
        return juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float) juce::jmax (durationMs, 1) / 1000.0f));
    }
} // namespace

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void EphemeralOverlay::setCornerRadius (float r)
{
    setCornerRadii (r, r, r, r);
}

void EphemeralOverlay::setCornerRadii (float topLeftRadius, float topRightRadius, float bottomLeftRadius, float bottomRightRadius)
{
    topLeft = topLeftRadius;
    topRight = topRightRadius;
    bottomLeft = bottomLeftRadius;
    bottomRight = bottomRightRadius;
    repaint();
}

void EphemeralOverlay::flash (juce::Component& target, juce::Colour colour,
                              float topLeftRadius, float topRightRadius, float bottomLeftRadius, float bottomRightRadius,
                              float newPeakAlpha, int repeats)
{
    setFillColour (colour);
    setCornerRadii (topLeftRadius, topRightRadius, bottomLeftRadius, bottomRightRadius);

    auto* newParent = target.getParentComponent();

    // A target with no parent puts the overlay under its nearest editor ancestor; when neither is
    // found the overlay keeps whatever parent it has.
    if (newParent == nullptr)
        newParent = findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (newParent != nullptr && newParent != getParentComponent())
    {
        if (auto* oldParent = getParentComponent())
            oldParent->removeChildComponent (this);

        newParent->addAndMakeVisible (this);
    }

    // The target's bounds are in its parent's coordinates, which are the overlay's own only when
    // both share that parent.
    setBounds (target.getBounds());

    holdAtPeak = 0;
    fadeInMs = flashFadeInMs;
    fadeOutMs = flashFadeOutMs;
    peakAlpha = newPeakAlpha;
    startAlpha = 0.0f;
    elapsed = 0.0f;
    phase = 0;
    repeatsLeft = repeats;

    setAlpha (0.0f);
    setVisible (true);
    toFront (false);
    startTimer (animation::timerIntervalMs);
}

void EphemeralOverlay::timerCallback()
{
    elapsed += tickSeconds;

    if (phase == 0)
    {
        const auto t = fadeProgress (elapsed, fadeInMs);
        setAlpha (startAlpha + (peakAlpha - startAlpha) * t);

        if (t >= 1.0f)
        {
            if (holdAtPeak != 0)
            {
                stopTimer();
            }
            else
            {
                // The fade-out starts from the peak reached, since it scales startAlpha down to
                // zero.
                startAlpha = peakAlpha;
                phase = fadingOut;
                elapsed = 0.0f;
            }
        }
    }
    else
    {
        const auto t = fadeProgress (elapsed, fadeOutMs);
        setAlpha ((1.0f - t) * startAlpha);

        if (t >= 1.0f)
        {
            // The counter drops after each fade-out, so repeats of 0 and 1 both end after a single
            // pulse.
            --repeatsLeft;

            if (holdAtPeak == 0 && repeatsLeft > 0)
            {
                phase = 0;
                elapsed = 0.0f;
                startAlpha = 0.0f;
                setAlpha (0.0f);
                setVisible (true);
            }
            else
            {
                stopTimer();
                setVisible (false);
            }
        }
    }
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto r = radii();

    // The card look needs all four radii equal and positive because a card has one corner radius;
    // any other shape gets the plain fill.
    if (drawAsCard && r.topLeft > 0.0f
        && juce::exactlyEqual (r.topLeft, r.topRight) && juce::exactlyEqual (r.topLeft, r.bottomLeft)
        && juce::exactlyEqual (r.topLeft, r.bottomRight))
    {
        auto style = makeDefaultCardStyle();
        style.cornerRadius = r.topLeft;
        drawCard (g, bounds, style);
        return;
    }

    g.setColour (fillColour);

    if (r.allSquare())
        g.fillRect (bounds);
    else
        g.fillPath (outline.get (bounds, r));
}

} // namespace tarno::gui
