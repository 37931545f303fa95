#include "gui/editor/SidechainFilterMapping.h"

#include "processor/ParameterIds.h"
#include "processor/dsp/DspMath.h"

#include <juce_core/juce_core.h>

namespace tarno::gui
{
namespace
{
    constexpr int hpfIndexOffsetHz = 9;       // index 1 is 10 Hz
    constexpr float hpfLowestHz = 10.0f;
    constexpr float lpfLowestHz = 1000.0f;
    constexpr float lpfStepHz = 100.0f;
    constexpr int lpfHighestIndex = lpfScOffIndex - 1;
} // namespace

// Index to Hz is the engine's own mapping, so the display always names the filter that runs.
float hpfIndexToHz (float rawIndex)
{
    return (float) hpfScIndexToHz (juce::roundToInt (rawIndex));
}

float lpfIndexToHz (float rawIndex)
{
    return lpfScIndexToHz (juce::roundToInt (rawIndex));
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
