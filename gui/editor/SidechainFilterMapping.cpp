#include "gui/editor/SidechainFilterMapping.h"

#include "processor/ParameterIds.h"

#include <juce_core/juce_core.h>

namespace tarno::gui
{
namespace
{
    constexpr int hpfIndexOffsetHz = 9;       // index 1 is 10 Hz
    constexpr float hpfLowestHz = 10.0f;
    constexpr float hpfHighestHz = 250.0f;
    constexpr float lpfLowestHz = 1000.0f;
    constexpr float lpfStepHz = 100.0f;
    constexpr int lpfHighestIndex = lpfScOffIndex - 1;
} // namespace

float hpfIndexToHz (float rawIndex)
{
    const auto i = juce::roundToInt (rawIndex);

    if (i <= 0)
        return 0.0f;

    return i <= hpfScMaxIndex ? (float) (i + hpfIndexOffsetHz) : hpfHighestHz;
}

float lpfIndexToHz (float rawIndex)
{
    const auto i = juce::roundToInt (rawIndex);

    if (i < 0)
        return lpfLowestHz;

    return i <= lpfHighestIndex ? lpfLowestHz + lpfStepHz * (float) i : 0.0f;
}

int hpfHzToIndex (float hz)
{
    if (hz < hpfLowestHz)
        return 0;

    return juce::jmin (juce::roundToInt (hz) - hpfIndexOffsetHz, hpfScMaxIndex);
}

int lpfHzToIndex (float hz)
{
    if (hz <= 0.0f)
        return lpfScOffIndex;

    return juce::jlimit (0, lpfHighestIndex, juce::roundToInt ((hz - lpfLowestHz) / lpfStepHz));
}

} // namespace tarno::gui
