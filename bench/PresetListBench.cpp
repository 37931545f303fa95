// Listing the preset library (PresetManager::getPresetNames), which the editor does when it
// opens and after every state change.
//
// presetList1000: a user tree of 1,000 presets in 50 sub-folders, beside the factory presets.
// presetListWithLinkTo*: the factory presets and a link in the user folder to a large tree that
// holds no presets (/usr, or the whole file system); the listing must not walk all of it.

#include "processor/TarnoAudioProcessor.h"
#include "processor/presets/PresetManager.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int benchFolders = 50;
constexpr int presetsPerFolder = 20;   // 50 x 20 = 1,000 presets

void listPresets (benchmark::State& state, tarno::PresetManager& manager)
{
    int presets = 0;

    for (auto _ : state)
    {
        const auto names = manager.getPresetNames();
        presets = names.size();
        benchmark::DoNotOptimize (names.begin());
    }

    state.counters["presets"] = presets;
    state.SetItemsProcessed (state.iterations() * presets);
}

void presetList1000 (benchmark::State& state)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto tree = manager.getUserFolder().getChildFile ("Bench");

    for (int folder = 0; folder < benchFolders; ++folder)
    {
        const auto sub = tree.getChildFile ("Folder " + juce::String (folder).paddedLeft ('0', 2));
        sub.createDirectory();

        for (int preset = 0; preset < presetsPerFolder; ++preset)
            sub.getChildFile ("Preset " + juce::String (preset).paddedLeft ('0', 2) + ".qel")
                .replaceWithText ("<PARAMETERS_V2 scFilterVersion=\"1\"/>");
    }

    listPresets (state, manager);
    tree.deleteRecursively();
}

void listWithLinkTo (benchmark::State& state, const char* linkName, const char* target)
{
    TarnoAudioProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto link = manager.getUserFolder().getChildFile (linkName);

    if (! juce::File (target).createSymbolicLink (link, true))
    {
        state.SkipWithError ("could not create the link");
        return;
    }

    listPresets (state, manager);
    link.deleteFile();
}

void presetListWithLinkToUsr (benchmark::State& state)            { listWithLinkTo (state, "usr", "/usr"); }
void presetListWithLinkToFileSystemRoot (benchmark::State& state) { listWithLinkTo (state, "everything", "/"); }

BENCHMARK (presetList1000)->Unit (benchmark::kMillisecond);
BENCHMARK (presetListWithLinkToUsr)->Unit (benchmark::kMillisecond);
BENCHMARK (presetListWithLinkToFileSystemRoot)->Unit (benchmark::kMillisecond);

} // namespace
