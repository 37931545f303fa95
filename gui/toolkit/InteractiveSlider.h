#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarno::gui
{
/** The control behind every knob and the ratio fader of the editor.

    A juce::Slider that keeps JUCE's value model, drag handling and look-and-feel drawing and
    adds:
    - a drag sensitivity in pixels for the full range, with a finer figure while Shift is held;
    - a value readout drawn inside the control, shown while it is pressed, kept for 1500 ms
      after release and then faded out in 500 ms;
    - or, instead of the readout, an attached value label whose caption cross-fades to the
      value while the control is operated and back afterwards;
    - numeric entry on double-click, in a borderless text field over the control
      (InlineEditLabel) or in the value label's own editor;
    - optional conversions between value and text for all of the above.

    Everything runs on the message thread. One timer drives both the readout fade and the
    value-label sequence.
*/
class InteractiveSlider : public juce::Slider,
                          public juce::Timer
{
public:
    /** The borderless text field that opens over the control for numeric entry. */
    class InlineEditLabel : public juce::Label
    {
    public:
        InlineEditLabel() = default;

        /** A transparent, single-line, centred text editor in the knob's value font. */
        juce::TextEditor* createEditorComponent() override;

        juce::Colour textColour;
        float fontHeight = 18.0f;
        bool bold = false;
    };

    /** Durations of the value-label sequence, in milliseconds. */
    struct ValueLabelTimings
    {
        int fadeOutMs = 100;       // caption fades out
        int fadeInMs = 50;         // value fades in
        int holdMs = 1500;         // value stays after a quick click
        int fadeBackOutMs = 100;   // value fades out
        int fadeBackInMs = 50;     // caption fades back in
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    //==============================================================================
    /** Formats values for the readout, the value label and the numeric entry. Empty: two
        decimals, with "-0.00" shown as "0.00". */
    std::function<juce::String (double)> textFromValue;

    /** Parses typed text (trimmed) given the current value. Empty: a plain decimal number,
        rounded to two decimals. Results are limited to the range; non-finite ones are refused. */
    std::function<double (const juce::String&, double currentValue)> valueFromText;

    bool drawValueText = true;          // draw the readout inside the control
    int dragPixels = 500;               // pixels for a full-range drag
    int dragPixelsFine = 4000;          // the same with Shift held
    float valueFontHeight = 18.0f;      // readout and inline entry, pixels
    bool boldValueFont = false;         // Montserrat Bold instead of Medium
    ValueLabelTimings valueLabelTimings;
    bool jostValueFont = false;         // readout in Jost Black (wins over boldValueFont)

    //==============================================================================
    /** Attaches a value label (not owned; nullptr detaches). Its current text becomes the
        caption the first time a label is attached. */
    void setValueLabel (juce::Label* label);

    /** Starts the value-label sequence: caption out, value in, hold, value out, caption in.
        Does nothing without a value label. */
    void flashValueInLabel();

    /** Closes an open inline entry without committing it. Safe to call when none is open. */
    void dismissInlineEditor();

    /** Shows the readout at full strength and stops any fade. */
    void showValueText();

    /** Hides the readout; with a value label, restores its caption. Leaves the timer alone. */
    void hideValueText();

    /** Ends the value display at once: the readout and the value-label sequence stop, the
        button counts as released and the value label is back at full opacity with its caption.
        While the label's own editor is open the caption is left for later, because setting a
        label's text closes its editor. A press on the value label calls this too, so that an
        entry opened from the label starts from the caption. */
    void stopValueDisplay();

    //==============================================================================
    /** Current readout opacity (0..1); with a value label, non-zero while it shows the value. */
    float getValueTextAlpha() const noexcept        { return valueTextAlpha; }

    /** Step 0..6 of the value-label sequence (0 idle, 3 held while the button is down). */
    int getLabelPhase() const noexcept               { return labelPhase; }

    bool isInlineEditing() const noexcept            { return inlineEditing; }

    /** The open inline entry, or nullptr. */
    InlineEditLabel* getInlineEditor() const noexcept { return inlineEditor.get(); }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Repaints; while the value label shows the value, writes the new value into it. */
    void valueChanged() override;

    /** Parses typed text; returns the current value for text that does not parse. */
    double getValueFromText (const juce::String& text) override;

    juce::String getTextFromValue (double value) override;

    void timerCallback() override;

protected:
    /** Wall-clock time in milliseconds, used by the readout fade. */
    virtual juce::int64 currentTimeMs() const;

    /** juce::Time::getMillisecondCounter(), used by the value-label sequence. */
    virtual juce::uint32 millisecondCounter() const;

private:
    void applyDragSensitivity (const juce::MouseEvent& e);
    void openInlineEditor();
    void commitInlineEdit();
    void advanceReadoutFade();
    void advanceValueLabelSequence();
    void setValueLabelText (const juce::String& text);
    void startValueLabelStep (int step);
    juce::String formatValueForDisplay();

    bool valueTextFading = false;
    juce::int64 valueTextFadeStartMs = 0;
    float valueTextAlpha = 0.0f;
    bool inlineEditing = false;
    std::unique_ptr<InlineEditLabel> inlineEditor;
    juce::Label* valueLabel = nullptr;

    /** Ends the value display when the value label is pressed. */
    struct ValueLabelPressListener : juce::MouseListener
    {
        explicit ValueLabelPressListener (InteractiveSlider& s) : slider (s) {}
        void mouseDown (const juce::MouseEvent&) override { slider.stopValueDisplay(); }
        InteractiveSlider& slider;
    };

    ValueLabelPressListener valueLabelPressListener { *this };
    juce::Component::SafePointer<juce::Label> listenedValueLabel;
    juce::String valueLabelName;
    bool mouseHeld = false;
    int labelPhase = 0;
    juce::uint32 labelPhaseStartMs = 0;
    int valueDisplayMs = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};

} // namespace tarno::gui
