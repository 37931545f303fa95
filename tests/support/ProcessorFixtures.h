#pragma once

#include "processor/ParameterIds.h"
#include "processor/TarnoAudioProcessor.h"
#include "support/NonFiniteChecks.h"
#include "support/SlotBlobs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace tarno::test
{
/** Sets a parameter to a plain value through the host path (listeners run synchronously). */
inline void setPlain (TarnoAudioProcessor& processor, const char* id, float plainValue)
{
    auto* p = processor.apvts.getParameter (id);
    jassert (p != nullptr);
    p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
}

/** The live plain value of a parameter (dB, ms, index, ...). */
inline float getPlain (const TarnoAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** A parameter's plain value as a slot holds it: the live value for the active slot, the stored
    one for the other; NaN when the slot does not hold the parameter. */
inline float getSlotPlain (TarnoAudioProcessor& processor, int slot, const char* id)
{
    juce::MemoryBlock blob;
    processor.getSlotState (slot, blob);

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
        for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return (float) param->getDoubleAttribute ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

/** A block's bytes as text, to compare blocks that may be empty: JUCE's operator== hands
    memcmp the null pointers of two empty blocks, which is undefined behaviour. */
inline juce::String bytesOf (const juce::MemoryBlock& block)
{
    return block.toBase64Encoding();
}

/** The processor's state as the host stores it. */
inline juce::MemoryBlock saveState (TarnoAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** True when every parameter's live value is a finite number. */
inline bool allParametersFinite (TarnoAudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
        if (! std::isfinite (p->getValue()))
            return false;

    for (const auto* id : rawParameterIds)
        if (! std::isfinite (processor.apvts.getRawParameterValue (id)->load()))
            return false;

    return true;
}

/** Makes a new processor a session that differs from a new one in all the window shows of a
    restore: slot B active on the factory preset "Large Kick" (its baseline captured), the
    advanced page open and the keyboard shortcuts off. False when the preset cannot be loaded. */
inline bool makeSessionOnSlotB (TarnoAudioProcessor& session)
{
    session.loadDefaultPresetOnce();
    session.switchToSlotB();
    auto& presets = *session.getPresetManager();

    if (! presets.loadPreset (presets.resolvePresetFile ("Factory/Large Kick")))
        return false;

    session.setPresetKey (1, "Factory/Large Kick");
    session.captureBaseline (1);
    session.setUiAdvPanelOpen (true);
    session.setUiShortcutsEnabled (false);
    return true;
}

inline void loadState (TarnoAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline void loadState (TarnoAudioProcessor& processor, const juce::XmlElement& root)
{
    loadState (processor, toBinary (root));
}

} // namespace tarno::test
