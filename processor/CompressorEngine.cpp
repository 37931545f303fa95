/*
 * Defines the engine's constructor, which keeps its own copy of the given Io, plus prepare and
 * process.
 */
#include "processor/CompressorEngine.h"

namespace tarno
{
CompressorEngine::CompressorEngine (const Io& ioToUse) : io (ioToUse) {}

CompressorEngine::~CompressorEngine() = default;

void CompressorEngine::prepare (double, int, int) {}

void CompressorEngine::process (juce::AudioBuffer<float>&) noexcept {}

} // namespace tarno
