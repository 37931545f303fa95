#pragma once

#include "gui/toolkit/Animation.h"
#include "gui/toolkit/RoundedOutline.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::gui
{
/** The plug-in's one text button: header buttons, the preset name display, toggles, the SAFE
    mode button, info-panel, developer-page and dialog buttons, and state-menu items.

    It draws a shape whose corners are rounded one by one, blends a hover colour in and out over
    150 ms (smoothstep), can cross-fade from an old text to a new one over 150 ms, reports right
    presses through onRightClick instead of clicking, and ignores the keyboard.

    Two looks:
    - plain (default): a 0xFF383838 fill that blends towards Theme::controlFillHover on hover;
      light text when enabled and on (toggle state, selected or lightText), dark text otherwise.
    - styled: colours by the component properties "role" and "modeIndex" (see paintButton());
      a disabled styled button is a faded Theme::controlFill with grey text and no hover.

    Whatever the look, the text cross-fade is drawn while it runs, and a button whose property
    "isPresetDisplay" is true shortens its text with elideTextToWidth() instead of cross-fading,
    keeping the end that setText() names.
    The property "menuHoverLock" keeps the hover lit while a menu opened from the button shows.

    Message thread only.
*/
class BarButton : public juce::Button,
                  private juce::Timer
{
public:
    /** Property keys the editor and the dialogs write. */
    static const juce::Identifier roleProperty;            // juce::String: colour scheme
    static const juce::Identifier modeIndexProperty;       // int: 1 and 2 are the active modes
    static const juce::Identifier isPresetDisplayProperty; // bool: shorten instead of cross-fade
    static const juce::Identifier menuHoverLockProperty;   // bool: keep the hover on exit

    /** A button whose name and text are the given text, drawn in the given font. */
    BarButton (const juce::String& initialText, const juce::Font& buttonFont);
    ~BarButton() override;

    /** Sets the text at once; nothing when it is already the text with the same kept end.
        keptEnd is the end of the text that the preset display's shortening never removes (a
        mark after the name, see elideTextToWidth()); other buttons do not use it. */
    void setText (const juce::String&, const juce::String& keptEnd = {});

    /** Cross-fades to the text over 150 ms. Nothing when the text is already shown and no fade
        runs; during a fade it restarts from the text the fade was heading for. The text has no
        kept end (see setText()). */
    void setTextAnimated (const juce::String&);

    /** Rounds all four corners by the radius (pixels; ≤ 0 = square). */
    void setCornerRadius (float);

    /** Rounds the corners one by one (pixels; ≤ 0 = square). The shape curves every rounded
        corner with the largest of the radii. */
    void setCornerRadii (float topLeftRadius, float topRightRadius, float bottomLeftRadius, float bottomRightRadius);

    /** The four corner radii in pixels. */
    const CornerRadii& getCornerRadii() const noexcept { return corners; }

    /** Paints the button as "on" where its look uses the on-state. */
    void setSelected (bool);
    bool isSelected() const noexcept { return selected; }

    /** Animates the hover amount from where it is to the target (clamped to 0..1) over 150 ms. */
    void animateHighlightTo (float target);

    /** The hover amount the painter blends in, 0..1. */
    float getHighlight() const noexcept { return highlight; }

    /** True while a text cross-fade runs. */
    bool isTextAnimating() const noexcept { return textAnimating; }

    /** The text being faded out (the current text once a fade has ended). */
    const juce::String& getPreviousText() const noexcept { return previousText; }

    /** The current text as it is drawn: for the preset display shortened to the width of the
        text area, for other buttons the button text. */
    juce::String getShownText() const;

    /** The button's shape for the bounds, cached for the bounds and radii it was built for. */
    const juce::Path& getOutlinePath (juce::Rectangle<float> bounds);

    /** Called on a right-button press instead of pressing the button. */
    std::function<void (const juce::MouseEvent&)> onRightClick;

    bool styled = false;       // use the property-driven look
    bool lightText = false;    // light text even when off
    bool accentHover = false;  // styled look: hover colour pink whatever the role
    juce::Justification textJustification { juce::Justification::centred };
    int textIndent = 0;        // pixels kept free left and right of the text

    /** The clock the animations read (juce::Time::getMillisecondCounter); tests step it by hand. */
    animation::Clock clock = animation::systemClock();

    /** Advances the running animations; public so that tests can step them. */
    void timerCallback() override;

    /** @internal */
    void mouseEnter (const juce::MouseEvent&) override;
    /** @internal */
    void mouseExit (const juce::MouseEvent&) override;
    /** @internal */
    void mouseDown (const juce::MouseEvent&) override;
    /** @internal */
    void mouseUp (const juce::MouseEvent&) override;
    /** Always false: keys never trigger the button and pass on. */
    bool keyPressed (const juce::KeyPress&) override;

protected:
    /** @internal */
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    struct Look
    {
        juce::Colour fill, text;
    };

    Look styledLook() const;
    Look plainLook() const;
    void drawButtonText (juce::Graphics&, juce::Colour textColour);
    juce::Rectangle<int> getTextArea() const;
    void setCorners (const CornerRadii&);

    juce::Font font;
    bool selected = false;
    CornerRadii corners { 6.0f, 6.0f, 6.0f, 6.0f };
    bool rightClickPressed = false;

    float highlight = 0.0f, highlightStart = 0.0f, highlightTarget = 0.0f;
    juce::uint32 highlightStartMs = 0;

    // the end of the text the preset display's shortening keeps, and the last shortening:
    // (text, width) -> shortened text, cleared when the text is set
    juce::String keptTextEnd;
    mutable juce::String elidedFrom, elidedText;
    mutable int elidedWidth = -1;

    juce::String previousText;
    float textFadeProgress = 1.0f;
    juce::uint32 textFadeStartMs = 0;
    bool textAnimating = false;

    RoundedOutline outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};

} // namespace tarno::gui
