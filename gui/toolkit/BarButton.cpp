/*
 * Draws a rounded text button in a plain or property-driven styled look, with a hover animation
 * and a text cross-fade. One timer drives both: animateHighlightTo and setTextAnimated record a
 * start value and a clock reading, and timerCallback recomputes both from the elapsed time,
 * repainting until both have run 150 ms. paintButton picks fill and text colours from styledLook
 * or plainLook, fills the cached outline, and passes the text to drawButtonText, which cross-fades
 * or draws the shown text. For the preset display, getShownText caches the shortened text by text
 * and width, and both text setters clear that cache.
 */
#include "gui/toolkit/BarButton.h"

#include "gui/toolkit/TextElision.h"
#include "gui/toolkit/Theme.h"

namespace tarno::gui
{
namespace
{
    // button colours that are not in the theme
    const juce::Colour lightTextColour { 0xFFF2F0E9 };
    const juce::Colour plainBase { 0xFF383838 };
    const juce::Colour disabledText { 0xFF8E8E8E };
    const juce::Colour accentHoverColour { 0xFFC84D5D };
    const juce::Colour secondModeHover { 0xFFD67A85 };
    const juce::Colour pinkHover { 0xFFDC91C2 };
    const juce::Colour pink { 0xFFD368AC };

    // Alpha byte of the faded Theme::controlFill used to fill a disabled styled button.
    constexpr juce::uint8 disabledFillAlpha = 0x8C;
    // A highlight at or below this counts as none, so the fill is exactly the base colour rather
    // than a near-zero blend.
    constexpr float hoverThreshold = 0.001f;

    juce::uint8 alphaByte (float amount)
    {
        // Scales 0..1 to a byte with rounding and clamping: 0.5 gives 128, and anything above 1
        // gives 255.
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (amount * 255.0f));
    }
} // namespace

const juce::Identifier BarButton::roleProperty ("role");
const juce::Identifier BarButton::modeIndexProperty ("modeIndex");
const juce::Identifier BarButton::isPresetDisplayProperty ("isPresetDisplay");
const juce::Identifier BarButton::menuHoverLockProperty ("menuHoverLock");

BarButton::BarButton (const juce::String& initialText, const juce::Font& buttonFont)
    : juce::Button (initialText),
      font (buttonFont)
{
    // juce::Button's constructor takes the name; the text is set here so that name and text both
    // start as initialText.
    setButtonText (initialText);
}

BarButton::~BarButton()
{
    // Stops the animation timer so that no callback runs on a button being destroyed.
    stopTimer();
}

void BarButton::setText (const juce::String& newText, const juce::String& keptEnd)
{
    if (newText == getButtonText() && keptEnd == keptTextEnd)
        return;

    keptTextEnd = keptEnd;
    // -1 never equals a text-area width, which is at least 0, so the next getShownText() shortens
    // the text again with the new kept end.
    elidedWidth = -1;
    setButtonText (newText);
    repaint();
}

void BarButton::setTextAnimated (const juce::String& newText)
{
    // While a fade runs, even the same text restarts the fade instead of returning.
    if (newText == getButtonText() && ! textAnimating)
        return;

    keptTextEnd = {};
    elidedWidth = -1;
    // During a running fade this is the text that fade was heading for, so the new fade starts
    // from it rather than from a half-faded mix.
    previousText = getButtonText();
    textAnimating = true;
    textFadeProgress = 0.0f;
    setButtonText (newText);
    // The clock is read after the text has changed; the one timer also serves the hover, which
    // simply keeps its own start time.
    textFadeStartMs = clock();
    startTimer (animation::timerIntervalMs);
    repaint();
}

void BarButton::setCornerRadius (float r)
{
    setCorners ({ r, r, r, r });
}

void BarButton::setCornerRadii (float topLeftRadius, float topRightRadius, float bottomLeftRadius, float bottomRightRadius)
{
    setCorners ({ topLeftRadius, topRightRadius, bottomLeftRadius, bottomRightRadius });
}

void BarButton::setCorners (const CornerRadii& newCorners)
{
    corners = newCorners;
    repaint();
}

void BarButton::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void BarButton::animateHighlightTo (float target)
{
    // Starting from the current amount lets a reversal continue smoothly: leaving at highlight 0.4
    // animates from 0.4 to 0 over the full 150 ms.
    highlightStart = highlight;
    highlightTarget = juce::jlimit (0.0f, 1.0f, target);
    highlightStartMs = clock();
    startTimer (animation::timerIntervalMs);
}

const juce::Path& BarButton::getOutlinePath (juce::Rectangle<float> bounds)
{
    return outline.get (bounds, corners);
}

void BarButton::timerCallback()
{
    const auto now = clock();

    // The hover is recomputed on every tick, even while only the text fades; once t reaches 1 it
    // stays at highlightTarget. At 75 ms, t is 0.5 and smoothstep gives 0.5, so the hover is
    // halfway.
    const auto t = animation::progress (now, highlightStartMs, animation::fadeDurationMs);
    highlight = highlightStart + (highlightTarget - highlightStart) * animation::smoothstep (t);

    if (textAnimating)
    {
        const auto u = animation::progress (now, textFadeStartMs, animation::fadeDurationMs);
        textFadeProgress = animation::smoothstep (u);

        if (u >= 1.0f)
        {
            textFadeProgress = 1.0f;
            textAnimating = false;
            // After the fade the current text becomes the previous one, so getPreviousText() then
            // matches the shown text.
            previousText = getButtonText();
        }
    }
    else
    {
        textFadeProgress = 1.0f;
    }

    // The timer stops only when the hover and any text fade have both finished.
    if (t >= 1.0f && ! textAnimating)
        stopTimer();

    repaint();
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHighlightTo (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // A missing property converts to false, so the hover fades out unless the lock is set.
    if (! (bool) getProperties()[menuHoverLockProperty])
        animateHighlightTo (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    // A right press never reaches juce::Button, so it neither clicks nor toggles; the flag makes
    // mouseUp swallow the matching release.
    if (e.mods.isRightButtonDown())
    {
        rightClickPressed = true;
        animateHighlightTo (1.0f);

        if (onRightClick)
            onRightClick (e);

        return;
    }

    rightClickPressed = false;
    juce::Button::mouseDown (e);
    animateHighlightTo (1.0f);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (rightClickPressed)
    {
        // This returns without calling juce::Button::mouseUp, because the right press never
        // started a button press.
        rightClickPressed = false;
        return;
    }

    juce::Button::mouseUp (e);
}

bool BarButton::keyPressed (const juce::KeyPress&)
{
    return false;
}

BarButton::Look BarButton::styledLook() const
{
    const auto role = getProperties()[roleProperty].toString();
    const auto on = getToggleState();
    juce::Colour base = Theme::controlFill, hover = Theme::controlFillHover, textColour = Theme::white;

    if (role == "clip" || role == "clean")
    {
        // A missing modeIndex reads as -1, so a clip or clean button with no mode keeps the
        // Theme::controlFill colours.
        const auto mode = (int) getProperties().getWithDefault (modeIndexProperty, -1);

        if (mode == 1)
        {
            base = Theme::accent;
            hover = accentHoverColour;
        }
        else if (mode == 2)
        {
            base = Theme::white;
            hover = secondModeHover;
            textColour = Theme::accent;
        }
    }
    else if (role == "manual" || role == "website" || role == "shortcut")
    {
        // For these roles selected counts like the toggle state; other roles take the accent
        // colour only when toggled on.
        if (on || selected)
        {
            base = pink;
            hover = pinkHover;
        }
    }
    else if (on)
    {
        base = Theme::accent;
        hover = accentHoverColour;
    }

    // accentHover replaces whatever hover colour the role chose, including those of the active
    // modes.
    if (accentHover)
        hover = pink;

    const auto fill = highlight > hoverThreshold ? base.interpolatedWith (hover, juce::jlimit (0.0f, 1.0f, highlight))
                                                 : base;
    // lightText overrides the role's text colour, including the accent text of mode 2.
    return { fill, lightText ? Theme::white : textColour };
}

BarButton::Look BarButton::plainLook() const
{
    const auto enabled = isEnabled();
    // A disabled plain button shows no hover, whatever amount the animation has reached.
    const auto hover = enabled ? juce::jlimit (0.0f, 1.0f, highlight) : 0.0f;
    const auto on = getToggleState() || selected || lightText;

    return { plainBase.interpolatedWith (Theme::controlFillHover, hover),
             enabled && on ? lightTextColour : Theme::rowSelected };
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setFont (font);

    Look look;

    // The disabled case is checked first, so a disabled styled button ignores its role and hover;
    // JUCE's highlight and down flags are not used, only the animated highlight.
    if (styled && ! isEnabled())
        look = { Theme::controlFill.withAlpha (disabledFillAlpha), disabledText };
    else if (styled)
        look = styledLook();
    else
        look = plainLook();

    g.setColour (look.fill);
    g.fillPath (getOutlinePath (getLocalBounds().toFloat()));

    drawButtonText (g, look.text);
}

juce::Rectangle<int> BarButton::getTextArea() const
{
    const auto width = getWidth();
    // The indent is taken off both sides and the width is clamped at 0: width 100 with indent 8
    // gives x 8 and width 84, while width 10 gives width 0.
    return { textIndent, 0, juce::jmax (0, juce::jmax (0, width - textIndent) - textIndent), getHeight() };
}

juce::String BarButton::getShownText() const
{
    const auto buttonText = getButtonText();

    if (! (bool) getProperties()[isPresetDisplayProperty])
        return buttonText;

    const auto maxWidth = getTextArea().getWidth();

    // The cache is mutable so this const getter can refresh it whenever the width or the text has
    // changed since the last shortening.
    if (maxWidth != elidedWidth || buttonText != elidedFrom)
    {
        elidedText = elideTextToWidth (buttonText, font, maxWidth, keptTextEnd);
        elidedFrom = buttonText;
        elidedWidth = maxWidth;
    }

    return elidedText;
}

void BarButton::drawButtonText (juce::Graphics& g, juce::Colour textColour)
{
    const auto area = getTextArea().toFloat();
    const auto presetDisplay = (bool) getProperties()[isPresetDisplayProperty];
    const auto shown = getShownText();

    // The preset display never cross-fades, and a fade from empty text draws the new text at full
    // alpha. At progress 0.25 the old text gets alpha 191 and the new text 64.
    if (textAnimating && ! presetDisplay && previousText.isNotEmpty())
    {
        g.setColour (textColour.withAlpha (alphaByte (1.0f - textFadeProgress)));
        g.drawText (previousText, area, textJustification, true);
        g.setColour (textColour.withAlpha (alphaByte (textFadeProgress)));
        g.drawText (shown, area, textJustification, true);
        return;
    }

    g.setColour (textColour);
    g.drawText (shown, area, textJustification, true);
}

} // namespace tarno::gui
