// How the editor's knobs, fader, toggles, sidechain controls and developer knobs are set up
// and tied to their parameters.

#include "gui/editor/TarnoAudioProcessorEditor.h"

#include "gui/editor/SidechainFilterMapping.h"
#include "gui/editor/ValueTexts.h"
#include "gui/toolkit/Theme.h"
#include "processor/ParameterIds.h"

using tarno::gui::Theme;
namespace ParamIds = tarno::ParamIds;

namespace
{
// Knob travel: from 1.25 pi to 2.75 pi, stopping at both ends.
constexpr float rotaryStartAngle = juce::MathConstants<float>::pi * 1.25f;
// The sweep is 2.75 pi minus 1.25 pi, which is 1.5 pi or 270 degrees. The end angle is kept above
// the start angle so the knob turns in one direction.
constexpr float rotaryEndAngle = juce::MathConstants<float>::pi * 2.75f;

// setupKnob and setupDevSlider share this styling. The knobs have no text box and take no keyboard
// focus. The knob-type property is set here and read by the look-and-feel under knobTypeProperty.
void setRotaryStyle (juce::Slider& knob, const juce::String& knobType)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setWantsKeyboardFocus (false);
    knob.getProperties().set (tarno::gui::QelKnobLookAndFeel::knobTypeProperty, knobType);
    // The final true makes a drag stop at either end instead of wrapping round to the other end.
    knob.setRotaryParameters (rotaryStartAngle, rotaryEndAngle, true);
}
} // namespace

//==============================================================================
void TarnoAudioProcessorEditor::setupKnob (InteractiveSlider& knob, const juce::String& knobType)
{
    addAndMakeVisible (knob);
    setRotaryStyle (knob, knobType);
}

// Returns null for an unknown parameter id, so the slider works on its own and nothing writes to
// the state. Callers keep the result, as setupRatioFader does with ratioAttachment.
std::unique_ptr<TarnoAudioProcessorEditor::SliderAttachment>
TarnoAudioProcessorEditor::attachSlider (const juce::String& parameterId, InteractiveSlider& slider)
{
    if (processorRef.apvts.getParameter (parameterId) == nullptr)
        return {};

    return std::make_unique<SliderAttachment> (processorRef.apvts, parameterId, slider);
}

void TarnoAudioProcessorEditor::addHeaderButton (BarButton& button, bool clickingTogglesState)
{
    addAndMakeVisible (button);
    button.addListener (this);

    if (clickingTogglesState)
        button.setClickingTogglesState (true);
}

// The toggle lives on advancedPanel, not on the editor. Clicks reach buttonClicked through the
// listener added here.
void TarnoAudioProcessorEditor::setupParameterToggle (BarButton& button, const juce::String& parameterId,
                                                      const juce::String& text,
                                                      std::unique_ptr<ButtonAttachment>& attachment)
{
    advancedPanel.addAndMakeVisible (button);
    button.addListener (this);
    button.setText (text);
    button.setClickingTogglesState (true);
    button.styled = true;
    button.setCornerRadius (12.0f);
    button.repaint();
    button.lightText = true;

    // The old attachment is dropped before a new one is made. A second call therefore never leaves
    // two attachments on the button, and a missing parameter leaves none.
    attachment.reset();

    if (processorRef.apvts.getParameter (parameterId) != nullptr)
        attachment = std::make_unique<ButtonAttachment> (processorRef.apvts, parameterId, button);
}

// Developer knobs range from 0 to 100 in whole steps and show their value as a whole percent. No
// parameter is attached to them here.
void TarnoAudioProcessorEditor::setupDevSlider (InteractiveSlider& knob, juce::Label& label, const juce::String& name)
{
    devPage.addAndMakeVisible (knob);
    setRotaryStyle (knob, "black");
    knob.setRange (0.0, 100.0, 1.0);
    knob.boldValueFont = true;
    knob.valueFontHeight = 14.0f;
    knob.textFromValue = tarno::gui::formatWholePercent;

    devPage.addAndMakeVisible (label);
    label.setText (name, juce::dontSendNotification);
    label.setFont (juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)));
    label.setColour (juce::Label::textColourId, Theme::white);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}

//==============================================================================
void TarnoAudioProcessorEditor::setupRatioFader()
{
    addAndMakeVisible (ratioFader);
    ratioFader.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    ratioFader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Both the scroll wheel and snapping to the mouse position are off, so only a drag moves the
    // fader.
    ratioFader.setScrollWheelEnabled (false);
    ratioFader.setSliderSnapsToMousePosition (false);
    ratioFader.getProperties().set (tarno::gui::QelKnobLookAndFeel::knobTypeProperty, "slider");
    ratioFader.dragPixels = 300;
    ratioFader.dragPixelsFine = 2500;
    ratioAttachment = attachSlider (ParamIds::ratio, ratioFader);
    ratioFader.textFromValue = tarno::gui::formatRatio;

    ratioValueLabel.setText ("ratio", juce::dontSendNotification);
    ratioValueLabel.setFont (juce::Font (tarno::gui::makeMontserratLightFont (18.0f)));
    ratioValueLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFE6E7E8));
    ratioValueLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (ratioValueLabel);

    // The fader shows its values through ratioValueLabel and draws no value text itself. When it
    // is not showing a value, the label rests on the word "ratio".
    ratioFader.setValueLabel (&ratioValueLabel);
    ratioFader.valueFontHeight = 16.0f;
    ratioFader.drawValueText = false;
    ratioFader.valueLabelTimings.fadeOutMs = 1;
    ratioFader.valueLabelTimings.fadeInMs = 1;
    ratioFader.valueLabelTimings.fadeBackOutMs = 150;
    ratioFader.valueLabelTimings.fadeBackInMs = 1;

    // Only a double click opens the editor, and a loss of focus discards the typed text. The label
    // then still reads "ratio", which commitRatioLabelText takes as no number.
    ratioValueLabel.setEditable (false, true, true);
    ratioValueLabel.onEditorShow = [this] { prepareRatioLabelEditor(); };
    ratioValueLabel.onEditorHide = [this] { commitRatioLabelText(); };
}

void TarnoAudioProcessorEditor::prepareRatioLabelEditor()
{
    // Put the label back to rest without closing the editor that is opening.
    ratioFader.stopValueDisplay();

    // There may be no text editor to style, and in that case nothing else is done.
    auto* editor = ratioValueLabel.getCurrentTextEditor();

    if (editor == nullptr)
        return;

    const auto textColour = ratioValueLabel.findColour (juce::Label::textColourId);
    // The editor becomes transparent and every colour follows the label's text colour, so editing
    // looks like typing into the label itself.
    editor->setOpaque (false);

    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        editor->setColour (id, juce::Colours::transparentBlack);

    editor->setColour (juce::TextEditor::textColourId, textColour);
    editor->setColour (juce::TextEditor::highlightedTextColourId, textColour);
    editor->setColour (juce::CaretComponent::caretColourId, textColour);

    const auto font = juce::Font (tarno::gui::makeMontserratMediumFontWithFallback (16.0f));
    editor->setJustification (juce::Justification::centred);
    editor->setFont (font);
    editor->applyFontToAllText (font);
    editor->setSelectAllWhenFocused (false);
    editor->setScrollbarsShown (false);
    editor->setCaretVisible (true);

    // Typing starts from an empty field with the caret at the start. The editor takes keyboard
    // focus so that keys reach it at once.
    editor->setText ({}, false);
    editor->setCaretPosition (0);
    editor->grabKeyboardFocus();

    // Centres the line vertically (rounded half away from zero).
    const auto topIndent = juce::jmax (0, (int) std::round ((ratioValueLabel.getHeight() - font.getHeight()) / 2.0f));
    // For example, a label 30 px high with a 16 px font gives (30 - 16) / 2 = 7, so the top indent
    // is 7. If the font is taller than the label, jmax keeps the indent at 0.
    editor->setIndents (0, topIndent);
}

void TarnoAudioProcessorEditor::commitRatioLabelText()
{
    // Runs after Return copied the typed text into the label, or with the resting text "ratio"
    // after Escape or a loss of focus, which reads as no number.
    const auto text = ratioValueLabel.getText().trim();
    const auto current = ratioFader.getValue();
    const auto lo = ratioFader.getMinimum();
    // hi is raised to lo when the range is inverted, so the parser never gets a top below its
    // bottom.
    const auto hi = juce::jmax (ratioFader.getMaximum(), lo);

    const auto v = tarno::gui::parseRatioText (text, current, lo, hi, ratioFader);

    // The value is written only when it has changed. The synchronous notification lets the
    // attachment update the parameter before the value is flashed.
    if (! juce::exactlyEqual (v, current))
        ratioFader.setValue (v, juce::sendNotificationSync);

    // The label shows the resulting value for a moment, then "ratio" again.
    ratioFader.stopValueDisplay();
    // The running display is stopped first so that the flash starts from rest.
    ratioFader.flashValueInLabel();
}

//==============================================================================
void TarnoAudioProcessorEditor::setupSidechainControls()
{
    // Each entry holds one filter control's range, step, parameter and index-to-Hz conversions.
    // The loop below sets up both filters in the same way.
    struct Setting
    {
        ScFilterControl& control;
        const char* name;
        float minimum, maximum, step;
        bool offAboveMaximum;
        const char* parameterId;
        float (*indexToHz) (float);
        int (*hzToIndex) (float);
    };

    // The HPF runs from 10 to 250 Hz in steps of 1. The LPF runs from 1,000 to 20,000 Hz in steps
    // of 100, and only the LPF turns off above its maximum and shows kilohertz.
    const Setting settings[] {
        { scHpfControl, "SC HPF", 10.0f, 250.0f, 1.0f, false, ParamIds::hpfSc,
          tarno::gui::hpfIndexToHz, tarno::gui::hpfHzToIndex },
        { scLpfControl, "SC LPF", 1000.0f, 20000.0f, 100.0f, true, ParamIds::lpfSc,
          tarno::gui::lpfIndexToHz, tarno::gui::lpfHzToIndex }
    };

    for (const auto& s : settings)
    {
        advancedPanel.addAndMakeVisible (s.control);
        s.control.name = s.name;
        s.control.minimum = s.minimum;
        s.control.maximum = s.maximum;
        s.control.step = s.step;
        s.control.offAboveMaximum = s.offAboveMaximum;
        s.control.showKilohertz = s.offAboveMaximum;

        // The parameter is looked up on every call; a missing one reads OFF and ignores writes.
        auto* apvts = &processorRef.apvts;
        // The id, the conversions and the apvts pointer are copied for the lambdas. The lambdas do
        // not refer to the local settings array, which ends when this method returns.
        const juce::String id (s.parameterId);
        const auto indexToHz = s.indexToHz;
        const auto hzToIndex = s.hzToIndex;

        s.control.configure (
            [apvts, id, indexToHz]
            {
                auto* raw = apvts->getRawParameterValue (id);
                // The raw value is an index, and indexToHz turns it into Hz.
                return raw != nullptr ? indexToHz (raw->load()) : 0.0f;
            },
            [apvts, id, hzToIndex] (float hz)
            {
                if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (apvts->getParameter (id)))
                {
                    const auto& range = p->getNormalisableRange();
                    // The written Hz becomes an index, and snapToLegalValue clamps that index into
                    // the parameter's range. It is then normalised to 0..1 and sent to the host.
                    p->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) hzToIndex (hz))));
                }
            },
            [apvts, id]
            {
                // The begin and end callbacks bracket a drag as one gesture for the host, and they
                // do nothing if the parameter is missing.
                if (auto* p = apvts->getParameter (id))
                    p->beginChangeGesture();
            },
            [apvts, id]
            {
                if (auto* p = apvts->getParameter (id))
                    p->endChangeGesture();
            });
    }
}
