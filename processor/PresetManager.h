#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarno
{
/** Keeps the plug-in's presets as ".qel" files in the per-user preset folder. */
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& productName);
    ~PresetManager();

    /** Loads a preset file into the live parameters; missing or unreadable files are ignored. */
    void loadPreset (const juce::File& file);

    /** The keys of all preset files under the preset root, sorted ignoring case. */
    juce::StringArray getPresetNames() const;

    /** The file of a preset key, or an empty file when the key is refused. */
    juce::File resolvePresetFile (const juce::String& key) const;

    const juce::File& getRootFolder() const noexcept    { return rootFolder; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getUserFolder() const noexcept    { return userFolder; }

private:
    juce::AudioProcessorValueTreeState& apvts;
    juce::String productName;
    juce::File rootFolder, factoryFolder, userFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

} // namespace tarno
