#pragma once

#include "processor/FiniteParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarno
{
/** Builds the 18 parameters in their four groups, in the order the host sees them. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Release range remap: the first half of the travel is linear from 10 to 100 ms, the second
    half quadratic from 100 to 250 ms. The range arguments are ignored. */
float releaseFrom0To1 (float rangeStart, float rangeEnd, float normalised);
/** Inverse of releaseFrom0To1; milliseconds outside 10..250 are clamped first. */
float releaseTo0To1 (float rangeStart, float rangeEnd, float milliseconds);

/** "Off" for index 0, else the high-pass frequency as "<Hz> Hz". The length is ignored. */
juce::String hpfScTextFromValue (float value, int maximumLength);
/** "1.0 kHz" .. "20.0 kHz", or "Off" for index 191. The length is ignored. */
juce::String lpfScTextFromValue (float value, int maximumLength);
/** Parses a typed high-pass frequency in Hz ("70 Hz", "off") into an index 0..241. */
float hpfScValueFromText (const juce::String& text);
/** Parses a typed low-pass frequency ("5 kHz", "1500 Hz", "12", "off") into an index 0..191;
    only "off" gives 191. */
float lpfScValueFromText (const juce::String& text);

/** The text a value of a parameter is compared by, at the precision the editor shows it.
    @param plainValue  the denormalised value, in the parameter's own unit */
juce::String parameterDisplayText (const juce::AudioProcessorValueTreeState& state,
                                   const juce::String& parameterId,
                                   float plainValue);

/** True when two normalised values of a parameter show the same comparison text; for an ID
    that names no parameter, true when they differ by at most 1e-6. */
bool valuesEqualAtDisplayPrecision (const juce::AudioProcessorValueTreeState& state,
                                    const juce::String& parameterId,
                                    float normalisedA,
                                    float normalisedB);

// Factory functions of the individual parameters; each is a FiniteParameter, so no value that
// is not a number gets in.
std::unique_ptr<BoolParameter>   makeBypassParameter();
std::unique_ptr<FloatParameter>  makeAttackParameter();
std::unique_ptr<FloatParameter>  makeReleaseParameter();
std::unique_ptr<FloatParameter>  makeRatioParameter();
std::unique_ptr<BoolParameter>   makeDualMonoParameter();
std::unique_ptr<ChoiceParameter> makeLimiterModeParameter();
std::unique_ptr<BoolParameter>   makeVintageModeParameter();
std::unique_ptr<BoolParameter>   makeInputTransformerParameter();
std::unique_ptr<BoolParameter>   makeOutputTransformerParameter();
std::unique_ptr<FloatParameter>  makeFloatParameter (const juce::String& id, const juce::String& name,
                                                                float minimum, float maximum, float defaultValue);
std::unique_ptr<FloatParameter>  makeLpfScParameter (const juce::String& id, const juce::String& name,
                                                                juce::NormalisableRange<float> range, float defaultValue,
                                                                const juce::AudioParameterFloatAttributes& attributes);

} // namespace tarno
