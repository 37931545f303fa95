// Listing the preset library (PresetManager::getPresetNames), which the editor does when it
// opens, when its preset menu opens, when it steps to the next or previous preset and after
// its own save or delete; and what an open editor does when the state changes.
//
// presetList1000: a user tree of 1,000 presets in 50 sub-folders, beside the factory presets.
// presetListWithLinkTo*: the factory presets and a link in the user folder to a large tree that
// holds no presets (/usr, or the whole file system); the listing must not walk all of it.
// editorStateChange/N: N user presets in folders of 100 beside the factory presets, an open
// editor with a preset of them in each A/B slot; one iteration is an A/B switch clicked in the
// editor followed by the work of the editor's timer tick and its asynchronous update (the
// preset display). It should cost the same with 5,000 presets as with 10.

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "processor/TarnoAudioProcessor.h"
#include "processor/presets/PresetManager.h"

#include <benchmark/benchmark.h>

#include <memory>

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

/** Writes count copies of a real preset (the live state saved once) as
    User/Bench/Folder NN/Preset NNNN.qel, 100 to a folder, and returns the keys of the first
    and the last. */
std::pair<juce::String, juce::String> writeBenchPresets (tarno::PresetManager& manager, int count)
{
    constexpr int presetsPerBenchFolder = 100;
    manager.saveUserPreset ("Bench Template");
    const auto templateFile = manager.getUserFolder().getChildFile ("Bench Template.qel");
    const auto text = templateFile.loadFileAsString();
    templateFile.deleteFile();

    const auto keyOf = [] (int i)
    {
        return "User/Bench/Folder " + juce::String (i / presetsPerBenchFolder).paddedLeft ('0', 2)
               + "/Preset " + juce::String (i).paddedLeft ('0', 4);
    };

    for (int i = 0; i < count; ++i)
    {
        const auto file = manager.resolvePresetFile (keyOf (i));
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }

    return { keyOf (0), keyOf (count - 1) };
}

void editorStateChange (benchmark::State& state)
{
    TarnoAudioProcessor processor;
    processor.loadDefaultPresetOnce();
    auto& manager = *processor.getPresetManager();
    const auto [firstKey, lastKey] = writeBenchPresets (manager, (int) state.range (0));

    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto& editor = dynamic_cast<TarnoAudioProcessorEditor&> (*created);

    const auto followStateChange = [&editor]
    {
        editor.timerCallback();
        editor.handleUpdateNowIfNeeded();
    };

    editor.loadPresetByName (firstKey);
    editor.buttonClicked (&editor.slotBButton);
    editor.loadPresetByName (lastKey);
    followStateChange();

    if (processor.getPresetKey (0) != firstKey || processor.getPresetKey (1) != lastKey)
    {
        state.SkipWithError ("the bench presets did not load");
        return;
    }

    const auto changesBefore = processor.getStateChangeCounter();
    int switches = 0;

    for (auto _ : state)
    {
        editor.buttonClicked (++switches % 2 != 0 ? &editor.slotAButton : &editor.slotBButton);
        followStateChange();
    }

    if (processor.getStateChangeCounter() - changesBefore < switches)
        state.SkipWithError ("an A/B switch did not change the state");

    state.counters["presets"] = (double) manager.getPresetNames().size();
    created.reset();
    manager.getUserFolder().getChildFile ("Bench").deleteRecursively();
}

BENCHMARK (presetList1000)->Unit (benchmark::kMillisecond);
BENCHMARK (presetListWithLinkToUsr)->Unit (benchmark::kMillisecond);
BENCHMARK (presetListWithLinkToFileSystemRoot)->Unit (benchmark::kMillisecond);
BENCHMARK (editorStateChange)->Arg (10)->Arg (5000)->Unit (benchmark::kMillisecond);

} // namespace
