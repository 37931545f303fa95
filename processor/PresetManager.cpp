/*
 * Sets up where this product's presets live: a Presets folder under the per-user application data
 * directory, with Factory and User subfolders created by the constructor.
 */
#include "processor/PresetManager.h"

namespace tarno
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& name)
    : apvts (state), productName (name)
{
    // For productName "TARNO" this gives <user app data>/queLIX/TARNO/Presets.
    rootFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                     .getChildFile ("queLIX").getChildFile (productName).getChildFile ("Presets");
    factoryFolder = rootFolder.getChildFile ("Factory");
    userFolder = rootFolder.getChildFile ("User");
    // createDirectory also makes missing parents and succeeds when the folder already exists, so
    // existing presets stay in place.
    factoryFolder.createDirectory();
    userFolder.createDirectory();
}

PresetManager::~PresetManager() = default;

void PresetManager::loadPreset (const juce::File&) {}

juce::StringArray PresetManager::getPresetNames() const { return {}; }

juce::File PresetManager::resolvePresetFile (const juce::String&) const { return {}; }

} // namespace tarno
