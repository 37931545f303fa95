/*
 * Adds to a juce::Slider a value readout that shows while the control is pressed, a value label
 * whose caption cross-fades to the value, and numeric entry on double-click. The mouse handlers
 * choose between two display paths. Without a value label, the readout is painted in paint() and
 * faded by advanceReadoutFade. With a label, advanceValueLabelSequence steps labelPhase through
 * the caption and value fades. One juce::Timer serves both paths, so timerCallback dispatches on
 * whether valueLabel is set, and every path restarts or stops that same timer. Typed text goes
 * through getValueFromText, which uses valueFromText or a locale-independent decimal parser, and
 * the result is clamped to the slider range.
 */
#include "gui/toolkit/InteractiveSlider.h"

#include "gui/toolkit/Animation.h"
#include "gui/toolkit/EmbeddedFonts.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace tarno::gui
{
namespace
{
    // Also the fallback hold in commitInlineEdit when valueDisplayMs holds no positive duration.
    constexpr int readoutHoldMs = 1500;          // readout stays this long after release
    // Tick interval of the readout fade, so a 500 ms fade takes roughly 15 repaints.
    constexpr int readoutFadeTickMs = 33;
    constexpr int readoutFadeMs = 500;
    // Stored into valueDisplayMs by openInlineEditor and used once by commitInlineEdit, which then
    // resets it to -1.
    constexpr int inlineEntryReadoutMs = 15000;  // readout stays this long after an inline entry

    /** A plain decimal number in the C locale: optional sign, full stop as decimal point,
        optional exponent, nothing else. Refuses overflow and non-finite results. */
    std::optional<double> parseDecimal (const juce::String& trimmedText)
    {
        // std::from_chars works on narrow chars, so the text is converted to UTF-8; any non-ASCII
        // character then stops the parse early and is refused by the stop check below.
        const auto utf8 = trimmedText.toStdString();
        const auto* begin = utf8.data();
        const auto* end = begin + utf8.size();

        // std::from_chars takes a minus sign but no plus sign.
        if (begin != end && *begin == '+')
        {
            ++begin;

            // Without this check, "+-5" would parse as -5 once the plus is skipped; a lone "+" is
            // refused because nothing follows it.
            if (begin == end || *begin == '+' || *begin == '-')
                return std::nullopt;
        }

        auto number = 0.0;
        // from_chars ignores the locale and takes no leading whitespace or thousands separators;
        // it does accept "inf" and "nan", and it reports result_out_of_range for values such as
        // "1e400".
        const auto [stop, error] = std::from_chars (begin, end, number);

        // A stop before the end rejects trailing text: for "1.5dB" the parse stops after "1.5", so
        // the whole entry is refused.
        if (error != std::errc() || stop != end || ! std::isfinite (number))
            return std::nullopt;

        return number;
    }

    /** Rounds to two decimals, ties to even like the two-decimal value texts. */
    double roundToHundredths (double number)
    {
        // Under the default rounding mode nearbyint rounds ties to even: 0.125 scales to 12.5,
        // rounds to 12 and gives 0.12, while 0.375 gives 0.38.
        const auto scaled = number * 100.0;
        // If scaling overflows, for magnitudes above about 1.8e306, the number is returned
        // unrounded instead of becoming infinite.
        return std::isfinite (scaled) ? std::nearbyint (scaled) / 100.0 : number;
    }

    juce::String withoutNegativeZero (const juce::String& text)
    {
        // Compares the whole text, so only exactly "-0.00" is changed and every other text passes
        // through.
        return text == "-0.00" ? juce::String ("0.00") : text;
    }
}

//==============================================================================
juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    // The returned editor goes to juce::Label::showEditor, which owns it from then on.
    auto* textEditor = new juce::TextEditor (juce::String(), 0);
    textEditor->setOpaque (false);

    // Background, outline and selection are made transparent so that only the glyphs and the caret
    // show over the slider.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        textEditor->setColour (id, juce::Colours::transparentBlack);

    // The casts put the two enum types into one int initializer list; text, selected text and
    // caret all take textColour.
    for (auto id : { (int) juce::TextEditor::textColourId, (int) juce::TextEditor::highlightedTextColourId,
                     (int) juce::CaretComponent::caretColourId })
        textEditor->setColour (id, textColour);

    textEditor->setJustification (juce::Justification::centred);
    // textColour, fontHeight and bold must be set before showEditor(), because they are read here
    // when the editor is created.
    textEditor->setFont (juce::Font (bold ? makeMontserratBoldFontWithFallback (fontHeight)
                                          : makeMontserratMediumFontWithFallback (fontHeight)));
    textEditor->setSelectAllWhenFocused (false);
    textEditor->setScrollbarsShown (false);
    textEditor->setMultiLine (false);
    textEditor->setReturnKeyStartsNewLine (false);
    textEditor->setBorder (juce::BorderSize<int> (0));
    // The caret starts hidden; openInlineEditor turns it on after showEditor() has returned.
    textEditor->setCaretVisible (false);
    return textEditor;
}

//==============================================================================
InteractiveSlider::InteractiveSlider()
{
    // The built-in text box is switched off; the readout is painted in paint(), and entry goes
    // through the inline editor or the value label.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setTextBoxIsEditable (false);
}

InteractiveSlider::~InteractiveSlider()
{
    // listenedValueLabel is a SafePointer, so a label that has already been deleted is skipped;
    // the raw valueLabel is not used for this.
    if (auto* label = listenedValueLabel.getComponent())
        label->removeMouseListener (&valueLabelPressListener);

    // Cleared first so that the hideValueText() inside dismissInlineEditor leaves the external
    // label alone.
    valueLabel = nullptr;
    dismissInlineEditor();
    // dismissInlineEditor stops the timer only when an entry was open; this covers the other case.
    stopTimer();
    textFromValue = nullptr;
    valueFromText = nullptr;
}

juce::int64 InteractiveSlider::currentTimeMs() const
{
    return juce::Time::currentTimeMillis();
}

juce::uint32 InteractiveSlider::millisecondCounter() const
{
    return juce::Time::getMillisecondCounter();
}

//==============================================================================
void InteractiveSlider::setValueLabel (juce::Label* label)
{
    // The previous label is reached through the SafePointer, so a deleted previous label is not
    // touched.
    if (auto* previous = listenedValueLabel.getComponent())
        previous->removeMouseListener (&valueLabelPressListener);

    valueLabel = label;
    listenedValueLabel = label;

    // With false as the second argument, only presses on the label itself, not on its children,
    // reach valueLabelPressListener.
    if (label != nullptr)
        label->addMouseListener (&valueLabelPressListener, false);

    // The caption is captured only while valueLabelName is empty: later labels keep the first
    // caption, and a first label with empty text leaves the caption to be taken from the next one.
    if (label != nullptr && valueLabelName.isEmpty())
        valueLabelName = label->getText();
}

void InteractiveSlider::setValueLabelText (const juce::String& text)
{
    if (valueLabel != nullptr)
        valueLabel->setText (text, juce::dontSendNotification);
}

void InteractiveSlider::startValueLabelStep (int step)
{
    // Each phase measures its progress from labelPhaseStartMs, so the start time is reset together
    // with the phase.
    labelPhase = step;
    labelPhaseStartMs = millisecondCounter();
    // Restarting the timer also replaces any longer interval left by the readout path.
    startTimer (animation::timerIntervalMs);
}

void InteractiveSlider::flashValueInLabel()
{
    if (valueLabel == nullptr)
        return;

    if (valueLabelName.isNotEmpty())
        setValueLabelText (valueLabelName);

    valueLabel->setAlpha (1.0f);
    // Keeping valueTextAlpha at 0 stops valueChanged from writing the value into the caption until
    // phase 2 raises it.
    valueTextAlpha = 0.0f;
    startValueLabelStep (1);
}

void InteractiveSlider::showValueText()
{
    // Stopping the timer cancels any running hold or fade; mouseUp and commitInlineEdit restart it
    // afterwards for the hold.
    stopTimer();
    valueTextFading = false;
    valueTextAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::hideValueText()
{
    // The timer is not stopped here, because advanceReadoutFade calls this after its own
    // stopTimer().
    valueTextAlpha = 0.0f;

    if (valueLabel != nullptr)
    {
        if (valueLabelName.isNotEmpty())
            setValueLabelText (valueLabelName);

        valueLabel->setAlpha (1.0f);
        valueLabel->setVisible (true);
    }

    repaint();
}

void InteractiveSlider::stopValueDisplay()
{
    // Cleared so that a sequence started later does not park at phase 3 waiting for a release.
    mouseHeld = false;
    stopTimer();
    valueTextFading = false;
    labelPhase = 0;
    valueTextAlpha = 0.0f;

    if (valueLabel != nullptr)
    {
        if (valueLabelName.isNotEmpty() && ! valueLabel->isBeingEdited())
            setValueLabelText (valueLabelName);

        valueLabel->setAlpha (1.0f);
    }

    repaint();
}

//==============================================================================
void InteractiveSlider::applyDragSensitivity (const juce::MouseEvent& e)
{
    // Shift is read on every press and every drag, so pressing or releasing it mid-drag switches
    // between the coarse figure and the fine one (500 and 4000 pixels by default).
    setMouseDragSensitivity (e.mods.isShiftDown() ? dragPixelsFine : dragPixels);
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    applyDragSensitivity (e);
    juce::Slider::mouseDown (e);

    if (valueLabel != nullptr)
    {
        // Set before the sequence starts, so that phase 2 stops at phase 3 until the button is
        // released.
        mouseHeld = true;
        flashValueInLabel();
    }
    else
    {
        // Without a label the readout stays at full strength with no timer running until mouseUp.
        showValueText();
    }
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    applyDragSensitivity (e);

    // Drags on a disabled slider are dropped here, while the drag sensitivity is still updated.
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (valueLabel != nullptr)
    {
        mouseHeld = false;

        // A release during the fades is picked up when the value has faded in.
        if (labelPhase == 3)
            startValueLabelStep (4);
    }
    else
    {
        showValueText();
        // showValueText has just stopped the timer; this starts the 1500 ms hold, and its first
        // tick begins the fade in advanceReadoutFade.
        startTimer (readoutHoldMs);
    }
}

void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // JUCE's double-click-to-reset is deliberately not used.
    if (valueLabel != nullptr)
    {
        // hideValueText puts the caption back first, so the label's editor opens on the caption
        // and not on a value.
        hideValueText();
        valueLabel->showEditor();
        return;
    }

    // Without a value label, entry happens in a field over the control.
    openInlineEditor();
}

//==============================================================================
void InteractiveSlider::openInlineEditor()
{
    // A previous entry is closed without committing before a new one opens.
    if (inlineEditor != nullptr)
    {
        // The hide callback is cleared first, so removing the old label cannot run
        // commitInlineEdit.
        inlineEditor->onEditorHide = nullptr;
        removeChildComponent (inlineEditor.get());
        inlineEditor.reset();
    }

    // Setting inlineEditing stops paint() from drawing the readout under the field.
    inlineEditing = true;
    hideValueText();

    const auto colour = findColour (juce::Slider::textBoxTextColourId, false);

    auto label = std::make_unique<InlineEditLabel>();
    label->textColour = colour;
    label->fontHeight = valueFontHeight;
    label->bold = boldValueFont;
    addAndMakeVisible (*label);

    // The field is the font height plus 2 px, centred vertically and clamped at 0; for example,
    // font 18 in a 40 px control gives th 20 and top (40 - 20) / 2 = 10.
    const auto th = juce::roundToInt (valueFontHeight + 2.0f);
    label->setBounds (0, juce::jmax (0, (getHeight() - th) / 2), getWidth(), juce::jmax (0, th));

    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, colour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (juce::Font (makeMontserratMediumFont (valueFontHeight)));
    label->setText ({}, juce::dontSendNotification);
    label->setEditable (true, true, true);   // loss of focus discards the entry

    label->showEditor();
    // Arms the 15 s readout for the commit; commitInlineEdit falls back to 1500 ms when this is
    // not positive.
    valueDisplayMs = inlineEntryReadoutMs;
    // Ownership moves only after showEditor(), so the code below reads the editor through the
    // member.
    inlineEditor = std::move (label);

    // createEditorComponent() made the editor single-line, centred, borderless and in the text
    // colour; showEditor() gave it the label's empty text and the keyboard focus.
    if (auto* editor = inlineEditor->getCurrentTextEditor())
    {
        editor->setCaretVisible (true);

        // Centre the text line vertically in the field.
        const auto topIndent = std::round (((float) inlineEditor->getHeight() - editor->getFont().getHeight()) * 0.5f);
        // A font taller than the field would give a negative indent, which is clamped to 0.
        editor->setIndents (0, juce::jmax (0, (int) topIndent));
    }

    // The label's own editor listener handles Return, Escape and loss of focus and then hides
    // the editor, which lands here exactly once.
    inlineEditor->onEditorHide = [this] { commitInlineEdit(); };
}

void InteractiveSlider::commitInlineEdit()
{
    if (inlineEditor == nullptr)
        return;

    // An empty text, as left by a discarded entry, maps to the current value in getValueFromText,
    // so no change is sent.
    const auto text = inlineEditor->getText().trim();
    const auto current = getValue();
    const auto v = getValueFromText (text);

    // sendNotificationSync runs the listeners and valueChanged before the display is reset below.
    if (! juce::exactlyEqual (v, current) || std::isnan (v) || std::isnan (current))
        setValue (v, juce::sendNotificationSync);

    inlineEditing = false;
    showValueText();
    stopTimer();
    valueTextFading = false;
    // For example, after a double-click entry valueDisplayMs is 15000, so the readout holds for 15
    // s before fading; a value below 1 falls back to 1500 ms.
    startTimer (valueDisplayMs >= 1 ? valueDisplayMs : readoutHoldMs);
    valueDisplayMs = -1;

    // Called from inside the label's editor-hide notification: JUCE does not touch the label
    // after this returns, because it hides the editor with its contents discarded.
    inlineEditor->onEditorHide = nullptr;
    removeChildComponent (inlineEditor.get());
    inlineEditor.reset();
}

void InteractiveSlider::dismissInlineEditor()
{
    // Returns early only when both the flag and the field are clear, so a flag left set on its own
    // is still cleaned up.
    if (! inlineEditing && inlineEditor == nullptr)
        return;

    inlineEditing = false;

    if (inlineEditor != nullptr)
    {
        if (auto* editor = inlineEditor->getCurrentTextEditor())
            editor->setCaretVisible (false);

        inlineEditor->onEditorHide = nullptr;
        removeChildComponent (inlineEditor.get());
        inlineEditor.reset();
    }

    hideValueText();

    if (valueLabel != nullptr)
        valueLabel->setAlpha (1.0f);

    // Unlike a commit, no readout hold is started: the display ends at once.
    stopTimer();
    repaint();
}

//==============================================================================
void InteractiveSlider::valueChanged()
{
    repaint();

    // The value is written only while the label shows it (valueTextAlpha > 0, phases 2 to 5);
    // otherwise the caption stays.
    if (valueLabel != nullptr && valueTextAlpha > 0.0f)
        setValueLabelText (getTextFromValue (getValue()));
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    const auto current = getValue();
    const auto t = text.trim();

    // Empty text keeps the current value.
    if (t.isEmpty())
        return current;

    double v = current;

    if (valueFromText)
    {
        // A custom parser gets the trimmed text and the current value; a non-finite result is
        // treated as a parse failure, and the result is not rounded.
        v = valueFromText (t, current);

        if (! std::isfinite (v))
            return current;
    }
    else
    {
        const auto number = parseDecimal (t);

        if (! number.has_value())
            return current;

        // For example, "3.14159" becomes 3.14, while "abc" or "1e400" keeps the current value.
        v = roundToHundredths (*number);
    }

    // Both paths clamp to the slider range: "250" on a 0..100 slider gives 100.
    return juce::jlimit (getMinimum(), getMaximum(), v);
}

juce::String InteractiveSlider::getTextFromValue (double value)
{
    if (textFromValue)
        return textFromValue (value);

    // The default format is two decimals, so 0.5 becomes "0.50".
    return withoutNegativeZero (juce::String (value, 2));
}

juce::String InteractiveSlider::formatValueForDisplay()
{
    // Applied again here so that a textFromValue that returns exactly "-0.00" is also shown as
    // "0.00" in the readout.
    return withoutNegativeZero (getTextFromValue (getValue()));
}

//==============================================================================
void InteractiveSlider::timerCallback()
{
    // Whether a value label is attached decides which of the two uses of the single timer is
    // running.
    if (valueLabel == nullptr)
        advanceReadoutFade();
    else
        advanceValueLabelSequence();
}

void InteractiveSlider::advanceReadoutFade()
{
    // The first tick after the hold only switches to fade mode: it records the start time and
    // shortens the timer to 33 ms.
    if (! valueTextFading)
    {
        valueTextFading = true;
        valueTextFadeStartMs = currentTimeMs();
        startTimer (readoutFadeTickMs);
        return;
    }

    const auto elapsed = currentTimeMs() - valueTextFadeStartMs;
    // Alpha falls linearly: 250 ms into the fade gives 1 - 250 / 500 = 0.5, and jlimit keeps it in
    // 0..1 when ticks arrive late.
    valueTextAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - (float) elapsed / (float) readoutFadeMs);
    repaint();

    // valueTextFading stays true after this until showValueText or stopValueDisplay resets it.
    if (elapsed >= readoutFadeMs)
    {
        stopTimer();
        hideValueText();
    }
}

void InteractiveSlider::advanceValueLabelSequence()
{
    const auto now = millisecondCounter();
    const auto startMs = labelPhaseStartMs;
    // Unsigned subtraction gives the right elapsed time even across a wraparound of the
    // millisecond counter.
    const auto elapsed = now - startMs;

    const auto& timings = valueLabelTimings;

    switch (labelPhase)
    {
        case 1:   // caption fades out
        {
            const auto d = animation::progress (now, startMs, timings.fadeOutMs);
            valueTextAlpha = 0.0f;
            valueLabel->setAlpha (1.0f - d);

            if (d >= 1.0f)
            {
                // The text switches to the value only while the label is fully transparent, so the
                // swap is never seen.
                setValueLabelText (getTextFromValue (getValue()));
                valueLabel->setAlpha (0.0f);
                startValueLabelStep (2);
            }
            break;
        }

        case 2:   // value fades in
        {
            const auto d = animation::progress (now, startMs, timings.fadeInMs);
            valueTextAlpha = d;
            valueLabel->setAlpha (d);

            if (d >= 1.0f)
            {
                // Phase 3 has no timed step, so the timer stops and mouseUp resumes the sequence
                // at phase 4.
                if (mouseHeld)
                {
                    labelPhase = 3;
                    stopTimer();
                }
                else
                {
                    startValueLabelStep (4);
                }
            }
            break;
        }

        case 4:   // value holds after a quick click
            valueTextAlpha = 1.0f;
            valueLabel->setAlpha (1.0f);

            // jmax keeps a negative holdMs from turning into a huge unsigned hold.
            if (elapsed >= (juce::uint32) juce::jmax (0, timings.holdMs))
                startValueLabelStep (5);
            break;

        case 5:   // value fades out
        {
            const auto d = animation::progress (now, startMs, timings.fadeBackOutMs);
            valueTextAlpha = 1.0f - d;
            valueLabel->setAlpha (1.0f - d);

            if (d >= 1.0f)
            {
                // As in phase 1, the caption returns only while the label is invisible.
                if (valueLabelName.isNotEmpty())
                    setValueLabelText (valueLabelName);

                valueLabel->setAlpha (0.0f);
                valueTextAlpha = 0.0f;
                startValueLabelStep (6);
            }
            break;
        }

        case 6:   // caption fades back in
        {
            const auto d = animation::progress (now, startMs, timings.fadeBackInMs);
            valueLabel->setAlpha (d);

            if (d >= 1.0f)
            {
                labelPhase = 0;
                stopTimer();
            }
            break;
        }

        // Phases 0 and 3 have no timed work, so a tick here only stops the timer.
        default:  // idle, or held while the button is down
            stopTimer();
            break;
    }

    repaint();
}

//==============================================================================
void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    // Nothing is drawn when drawValueText is off, during inline entry, or once the readout has
    // faded out.
    if (! drawValueText || inlineEditing || valueTextAlpha <= 0.0f)
        return;

    auto colour = findColour (juce::Slider::textBoxTextColourId, false);
    // The text colour's own alpha is scaled by the fade: an alpha of 200 at valueTextAlpha 0.5
    // gives 100.
    colour = colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * valueTextAlpha)));

    const auto font = jostValueFont ? makeJostBlackFont (valueFontHeight)
                                    : (boldValueFont ? makeMontserratBoldFont (valueFontHeight)
                                                     : makeMontserratMediumFont (valueFontHeight));

    // The text box is 6 px taller than the font and centred vertically.
    const auto th = juce::roundToInt (valueFontHeight + 6.0f);
    const juce::Rectangle<int> area (0, (getHeight() - th) / 2, getWidth(), th);

    g.setColour (colour);
    g.setFont (juce::Font (font));
    // With one line allowed, drawFittedText squeezes or truncates a value too wide for the
    // control.
    g.drawFittedText (formatValueForDisplay(), area, juce::Justification::centred, 1);
}

} // namespace tarno::gui
