/*
 * Builds the plug-in's parameter layout: four groups of FiniteParameter-wrapped JUCE parameters,
 * each with its range and default. The two sidechain filters get custom text conversions between a
 * step index and a frequency. The release mapping functions give a curved 10–250 ms range.
 * parameterDisplayText() formats plain values the way the editor shows them.
 * valuesEqualAtDisplayPrecision() uses that text to decide whether two normalised values look the
 * same.
 */
#include "processor/ParameterLayout.h"

#include "processor/ParameterIds.h"

#include <cmath>

namespace tarno
{
namespace
{
    // Version hint 0 for every parameter.
    juce::ParameterID pid (const juce::String& id) { return juce::ParameterID { id, 0 }; }

    /** Two-decimal range with skew 1, used by every plain float parameter. */
    juce::NormalisableRange<float> plainRange (float minimum, float maximum)
    {
        return { minimum, maximum, 0.01f, 1.0f };
    }

    juce::String withoutNegativeZero (juce::String text)
    {
        // juce::String (-0.001f, 2) gives "-0.00"; mapping it to "0.00" makes -0.001 and 0.001
        // compare equal at display precision.
        return text == "-0.00" ? juce::String ("0.00") : text;
    }
} // namespace

//==============================================================================
float releaseFrom0To1 (float, float, float normalised)
{
    const auto n = juce::jlimit (0.0f, 1.0f, normalised);

    // The lower half is linear from 10 to 100 ms: n = 0.25 gives 22.5 * 2 + 10 = 55 ms.
    if (n <= 0.5f)
        return (n * 90.0f) * 2.0f + 10.0f;

    // The upper half is quadratic from 100 to 250 ms, continuous at n = 0.5: n = 0.75 gives d =
    // 0.5, so 150 * 0.25 + 100 = 137.5 ms.
    const auto d = (n - 0.5f) * 2.0f;
    return (d * 150.0f) * d + 100.0f;
}

float releaseTo0To1 (float, float, float milliseconds)
{
    const auto v = juce::jlimit (10.0f, 250.0f, milliseconds);

    // Inverse of the linear half: 55 ms gives 45 * 0.5 / 90 = 0.25.
    if (v <= 100.0f)
        return (v - 10.0f) * 0.5f / 90.0f;

    // Inverse of the quadratic half: 137.5 ms gives 0.5 * sqrt (0.25) + 0.5 = 0.75.
    return 0.5f * std::sqrt ((v - 100.0f) / 150.0f) + 0.5f;
}

//==============================================================================
juce::String hpfScTextFromValue (float value, int)
{
    const auto index = juce::roundToInt (value);

    if (index <= 0)
        return "Off";

    // Index 1 is "10 Hz", 91 is "100 Hz", and anything above 241 reads as 250 Hz.
    return juce::String (juce::jmin (index, hpfScMaxIndex) + 9) + " Hz";
}

juce::String lpfScTextFromValue (float value, int)
{
    const auto index = juce::jmax (0, juce::roundToInt (value));

    if (index >= lpfScOffIndex)
        return "Off";

    // Index 0 is "1.0 kHz", 40 is "5.0 kHz" and 190 is "20.0 kHz"; negative values read as index
    // 0.
    return juce::String (static_cast<float> (index * 100 + 1000) / 1000.0f, 1) + " kHz";
}

float hpfScValueFromText (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.equalsIgnoreCase ("off"))
        return 0.0f;

    // "100 Hz" reads as 100 and gives index 91. Any number below 10 Hz means off, and above 250 Hz
    // it clamps to index 241.
    const auto hz = juce::roundToInt (static_cast<float> (trimmed.getDoubleValue()));

    if (hz < 10)
        return 0.0f;

    return static_cast<float> (juce::jlimit (1, hpfScMaxIndex, hz - 9));
}

float lpfScValueFromText (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.equalsIgnoreCase ("off"))
        return static_cast<float> (lpfScOffIndex);

    const auto lower = trimmed.toLowerCase();
    auto k = static_cast<float> (lower.getDoubleValue());

    // Without an explicit "kHz", a text with "Hz" or a number above 20 is read as Hz.
    if (! lower.contains ("khz") && (lower.contains ("hz") || k > 20.0f))
        k /= 1000.0f;

    // NaN and infinities are taken as the top frequency (index 190), and anything below 1 kHz as
    // index 0.
    if (! std::isfinite (k))
        k = 20.0f;
    else if (k < 1.0f)
        k = 1.0f;
    else
        k = juce::jmin (k, 20.0f);

    // 5 kHz gives (5 - 1) * 10 = index 40. This never yields the off index; only the text "off"
    // does.
    return static_cast<float> (juce::jlimit (0, lpfScOffIndex - 1, juce::roundToInt ((k - 1.0f) * 10.0f)));
}

//==============================================================================
juce::String parameterDisplayText (const juce::AudioProcessorValueTreeState& state,
                                   const juce::String& parameterId,
                                   float value)
{
    if (parameterId == ParamIds::attack)
        return juce::String (value, 1);

    if (parameterId == ParamIds::ratio)
        return value > 50.0f ? juce::String ("ALL") : juce::String (value, 1) + ":1";

    if (parameterId == ParamIds::drive || parameterId == ParamIds::releaseShape || parameterId == ParamIds::mix)
        return juce::String (juce::roundToInt (value * 100.0f));

    if (parameterId == ParamIds::detail)
    {
        // 12 is used when the state has no Detail parameter; jmax keeps a zero range end from
        // dividing by zero.
        auto rangeEnd = 12.0f;

        if (auto* p = state.getParameter (ParamIds::detail))
            rangeEnd = p->getNormalisableRange().end;

        const auto percent = juce::roundToInt (value / juce::jmax (rangeEnd, 1.0e-9f) * 100.0f);
        return juce::String (juce::jlimit (0, 100, percent));
    }

    if (parameterId == ParamIds::release || parameterId == ParamIds::dualMono || parameterId == ParamIds::vintage
        || parameterId == ParamIds::safeLimiterMode || parameterId == ParamIds::inTrafo
        || parameterId == ParamIds::outTrafo)
        return juce::String (juce::roundToInt (value));

    if (parameterId == ParamIds::hpfSc)
        return hpfScTextFromValue (value, 0);

    if (parameterId == ParamIds::lpfSc)
        return lpfScTextFromValue (value, 0);

    // Gains, Depth and any other parameter show two decimals.
    return withoutNegativeZero (juce::String (value, 2));
}

bool valuesEqualAtDisplayPrecision (const juce::AudioProcessorValueTreeState& state,
                                    const juce::String& parameterId,
                                    float normalisedA,
                                    float normalisedB)
{
    // Both values go through the parameter's range and are compared as text: Attack at 5.04 and
    // 5.01 both read "5.0" and count as equal.
    if (auto* parameter = state.getParameter (parameterId))
    {
        const auto& range = parameter->getNormalisableRange();
        return parameterDisplayText (state, parameterId, range.convertFrom0to1 (normalisedA))
            == parameterDisplayText (state, parameterId, range.convertFrom0to1 (normalisedB));
    }

    // An ID the state does not know is compared in normalised form, within a tolerance of 1e-6.
    return std::abs (normalisedA - normalisedB) <= 1.0e-6f;
}

//==============================================================================
std::unique_ptr<BoolParameter> makeBypassParameter()
{
    return std::make_unique<BoolParameter> (pid (ParamIds::bypass), "Bypass", false);
}

std::unique_ptr<FloatParameter> makeAttackParameter()
{
    // Legal values are 0.02 + k * 0.01 ms.
    return std::make_unique<FloatParameter> (pid (ParamIds::attack), "Attack",
                                                        juce::NormalisableRange<float> (0.02f, 10.0f, 0.01f, 1.0f),
                                                        5.0f);
}

std::unique_ptr<FloatParameter> makeReleaseParameter()
{
    // No snapping: every value between 10 and 250 ms is legal.
    juce::NormalisableRange<float> range (10.0f, 250.0f, releaseFrom0To1, releaseTo0To1);
    // The default of 10 ms is normalised 0.
    return std::make_unique<FloatParameter> (pid (ParamIds::release), "Release", range, 10.0f);
}

std::unique_ptr<FloatParameter> makeRatioParameter()
{
    // Skewed so that a ratio of 8 sits at half travel: 3 + 48 * 0.5^(1/skew) = 8.
    const auto skew = std::log (0.5f) / std::log (5.0f / 48.0f);
    // Interval 0 leaves Ratio continuous; false makes the skew one-sided from the start of the
    // range.
    juce::NormalisableRange<float> range (3.0f, 51.0f, 0.0f, skew, false);
    return std::make_unique<FloatParameter> (pid (ParamIds::ratio), "Ratio", range, 4.0f);
}

std::unique_ptr<BoolParameter> makeDualMonoParameter()
{
    return std::make_unique<BoolParameter> (pid (ParamIds::dualMono), "Dual Mono", false);
}

std::unique_ptr<ChoiceParameter> makeLimiterModeParameter()
{
    // The default index 1 is "Safe".
    return std::make_unique<ChoiceParameter> (pid (ParamIds::safeLimiterMode), "Limiter Mode",
                                                         juce::StringArray { "Off", "Safe", "Aggro" }, 1);
}

std::unique_ptr<BoolParameter> makeVintageModeParameter()
{
    return std::make_unique<BoolParameter> (pid (ParamIds::vintage), "Vintage Mode", false);
}

std::unique_ptr<BoolParameter> makeInputTransformerParameter()
{
    // Both transformers are on by default.
    return std::make_unique<BoolParameter> (pid (ParamIds::inTrafo), "Input Transformer", true);
}

std::unique_ptr<BoolParameter> makeOutputTransformerParameter()
{
    return std::make_unique<BoolParameter> (pid (ParamIds::outTrafo), "Output Transformer", true);
}

std::unique_ptr<FloatParameter> makeFloatParameter (const juce::String& id, const juce::String& name,
                                                               float minimum, float maximum, float defaultValue)
{
    return std::make_unique<FloatParameter> (pid (id), name, plainRange (minimum, maximum), defaultValue);
}

std::unique_ptr<FloatParameter> makeLpfScParameter (const juce::String& id, const juce::String& name,
                                                               juce::NormalisableRange<float> range, float defaultValue,
                                                               const juce::AudioParameterFloatAttributes& attributes)
{
    return std::make_unique<FloatParameter> (pid (id), name, range, defaultValue, attributes);
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // Every group uses "/" as its separator. The groups and their children are added in the order
    // in which the layout lists the parameters.
    auto general = std::make_unique<juce::AudioProcessorParameterGroup> ("general", "General", "/");
    general->addChild (makeFloatParameter (ParamIds::inGain, "Input", -10.0f, 60.0f, 0.0f));
    general->addChild (makeFloatParameter (ParamIds::outGain, "Output", -30.0f, 30.0f, 0.0f));
    general->addChild (makeBypassParameter());

    auto compression = std::make_unique<juce::AudioProcessorParameterGroup> ("compression", "Compression", "/");
    compression->addChild (makeAttackParameter());
    compression->addChild (makeReleaseParameter());
    compression->addChild (makeRatioParameter());

    const auto hpfAttributes = juce::AudioParameterFloatAttributes()
                                   .withStringFromValueFunction (hpfScTextFromValue)
                                   .withValueFromStringFunction (hpfScValueFromText);
    const auto lpfAttributes = juce::AudioParameterFloatAttributes()
                                   .withStringFromValueFunction (lpfScTextFromValue)
                                   .withValueFromStringFunction (lpfScValueFromText);

    auto advanced = std::make_unique<juce::AudioProcessorParameterGroup> ("advanced", "Advanced", "/");
    advanced->addChild (makeDualMonoParameter());
    advanced->addChild (makeFloatParameter (ParamIds::releaseShape, "DC Threshold", 0.0f, 1.0f, 0.5f));
    advanced->addChild (makeLimiterModeParameter());
    advanced->addChild (makeFloatParameter (ParamIds::mix, "Global Mix", 0.0f, 1.0f, 1.0f));
    advanced->addChild (makeVintageModeParameter());
    // Whole-number steps over the indexes 0..241; the default 0 is off.
    advanced->addChild (std::make_unique<FloatParameter> (
        pid (ParamIds::hpfSc), "Sidechain HPF",
        juce::NormalisableRange<float> (0.0f, static_cast<float> (hpfScMaxIndex), 1.0f), 0.0f, hpfAttributes));
    // The default, index 191, is off.
    advanced->addChild (makeLpfScParameter (ParamIds::lpfSc, "Sidechain LPF",
                                            juce::NormalisableRange<float> (0.0f, static_cast<float> (lpfScOffIndex), 1.0f),
                                            static_cast<float> (lpfScOffIndex), lpfAttributes));

    auto character = std::make_unique<juce::AudioProcessorParameterGroup> ("character", "Character", "/");
    character->addChild (makeFloatParameter (ParamIds::depth, "Depth", -24.0f, 24.0f, 0.0f));
    character->addChild (makeFloatParameter (ParamIds::detail, "Detail", 0.0f, 12.0f, 0.0f));
    character->addChild (makeFloatParameter (ParamIds::drive, "Drive", 0.0f, 1.0f, 0.0f));
    character->addChild (makeInputTransformerParameter());
    character->addChild (makeOutputTransformerParameter());

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (general), std::move (compression), std::move (advanced), std::move (character));
    return layout;
}

} // namespace tarno
