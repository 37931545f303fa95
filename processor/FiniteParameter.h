#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarno
{
/** One of the plug-in's parameters: JUCE's own parameter of its kind (juce::AudioParameterFloat,
    juce::AudioParameterBool or juce::AudioParameterChoice) behind a door that lets no value in
    that is not a number.

    A host may set a normalised value of NaN or an infinity, ask for the text of one, or pass
    text such as "nan" for conversion. JUCE's parameters take all of these as they come: a float
    parameter then holds NaN, a bool one passes it on to the audio, a choice one turns it into
    any index. Here every value that is set (by the host, an attachment or a restored state)
    passes setValue():
    - NaN is dropped: the parameter keeps the value it had, its default when nothing else was
      ever set;
    - an infinity stands for the end of the range it points to, as JUCE's VST3 client already
      makes of one that the host sets through the edit controller.
    So a value that is not finite never reaches the audio, the editor, a saved state, a preset or
    the A/B clipboard.

    - getText() of NaN gives the text of the current value.
    - getValueForText() of text that reads as a number that is not finite ("nan", "-inf",
      "1e999", "NaN%") gives the current value.
    - JUCE passes the host's raw value on to the parameter's listeners with its change message.
      The range returned by getNormalisableRange() converts NaN to the current value (JUCE
      clamps infinities before they reach it), so a listener that converts what it was sent
      (such as JUCE's slider and button attachments) shows the value the parameter holds.
    - After a NaN was dropped, or an infinity taken for the end of the range, the kept value is
      sent to the listeners once more, on the message thread's next turn. JUCE's VST3 client
      keeps the value that the host set in its edit controller, and a host keeps its own copy,
      and neither passes on a change message that arrives while the host's own change is under
      way; this later one they pass on, so the host reads back (getParamNormalized, its generic
      view, its automation) the value the parameter kept. It is sent for NaN and infinities
      only, however often they came since the last turn, and never for a finite value: as the
      value is the one the parameter holds, what the listeners do with it sets nothing again
      and marks nothing as changed. Such a value may come on any thread, the audio thread
      included: there it costs posting one message to the message thread (JUCE's queue takes a
      short lock for it), at most one until that message is delivered, which is fine for a
      value no working host sends. Destroying the parameter cancels a message still pending.

    Everything else (range, snapping, steps, texts, label, category) is the JUCE parameter's
    own, unchanged. Thread safety is that of the JUCE parameter: any thread.
*/
template <typename JuceParameter>
class FiniteParameter final : public juce::RangedAudioParameter
{
public:
    /** Takes the JUCE parameter's own constructor arguments. */
    template <typename... Args>
    FiniteParameter (const juce::ParameterID& parameterId, const juce::String& parameterName, Args&&... args)
        : juce::RangedAudioParameter (parameterId, parameterName),
          parameter (parameterId, parameterName, std::forward<Args> (args)...),
          range (makeGuardedRange())
    {
    }

    /** The JUCE parameter behind this one, for what only it offers (a choice's names). It is not
        part of any processor: set values through this object, never through it. */
    const JuceParameter& getJuceParameter() const noexcept   { return parameter; }

    //==============================================================================
    float getValue() const override                         { return base().getValue(); }
    void setValue (float newValue) override;
    float getDefaultValue() const override                  { return base().getDefaultValue(); }
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    int getNumSteps() const override                        { return base().getNumSteps(); }
    bool isDiscrete() const override                        { return base().isDiscrete(); }
    bool isBoolean() const override                         { return base().isBoolean(); }
    juce::StringArray getAllValueStrings() const override   { return base().getAllValueStrings(); }
    juce::String getLabel() const override                  { return base().getLabel(); }
    Category getCategory() const override                   { return base().getCategory(); }
    bool isOrientationInverted() const override             { return base().isOrientationInverted(); }
    bool isAutomatable() const override                     { return base().isAutomatable(); }
    bool isMetaParameter() const override                   { return base().isMetaParameter(); }

    const juce::NormalisableRange<float>& getNormalisableRange() const override   { return range; }

private:
    /** Sends the parameter's value to its listeners on the message thread. */
    class KeptValueEcho final : public juce::AsyncUpdater
    {
    public:
        explicit KeptValueEcho (FiniteParameter& p) : owner (p) {}
        void handleAsyncUpdate() override   { owner.sendValueChangedMessageToListeners (owner.getValue()); }

    private:
        FiniteParameter& owner;
    };

    JuceParameter parameter;
    const juce::NormalisableRange<float> range;
    KeptValueEcho keptValueEcho { *this };   // declared last, so that it is destroyed first

    // JUCE declares its parameters' overrides private; they are reached through the public base.
    juce::RangedAudioParameter& base() noexcept              { return parameter; }
    const juce::RangedAudioParameter& base() const noexcept  { return parameter; }

    juce::NormalisableRange<float> makeGuardedRange() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteParameter)
};

using FloatParameter = FiniteParameter<juce::AudioParameterFloat>;
using BoolParameter = FiniteParameter<juce::AudioParameterBool>;
using ChoiceParameter = FiniteParameter<juce::AudioParameterChoice>;

/** True when the text's leading number, as JUCE reads numbers from text, is NaN or an infinity
    ("nan", "-NaN", "inf", "1e999", "nan %"). Text without a number reads as 0 and is not one. */
bool readsAsNonFiniteNumber (const juce::String& text);

} // namespace tarno
