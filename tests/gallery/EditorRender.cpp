// Paints the real editor, built on a real processor, in its main states into PNG files, so
// that the finished window can be reviewed. Usage: TarnoEditorRender [output folder]

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "processor/ParameterIds.h"
#include "processor/TarnoAudioProcessor.h"
#include "processor/presets/PresetManager.h"
#include "support/ProcessorFixtures.h"
#include "support/ScriptSamples.h"
#include "support/TestHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <memory>
#include <thread>

namespace
{
using Editor = TarnoAudioProcessorEditor;

/** Opens the preset menu and shows it as it looks once opened: its fade and the bar's highlight
    run to their end at once. (Off the desktop, JUCE's call-out box closes itself after 200 ms,
    so the menu is opened last.) */
void showPresetMenuFullyOpen (Editor& e)
{
    e.showPresetMenu();

    if (auto* box = e.presetMenuBox.getComponent())
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);

    const auto later = juce::Time::getMillisecondCounter() + 1000;

    for (auto* button : { &e.prevPresetButton, &e.presetDisplayButton, &e.nextPresetButton })
    {
        button->clock = [later] { return later; };
        button->timerCallback();
    }
}

/** The preset menu when the scan stopped at its entry cap: a folder of the user's own beside
    Factory and User holds more presets than the scan reads. The big folder and Factory are
    collapsed, so the notice shows as the last row without scrolling; the folder goes again
    once the menu is open, so the scenes after this one do not see it. */
void showPresetMenuWithMissingPresets (Editor& e)
{
    const auto beside = e.presetManager->getRootFolder().getChildFile ("Big Library");
    beside.createDirectory();

    for (int i = 0; i < 20500; ++i)
        beside.getChildFile ("Preset " + juce::String (i) + ".qel").create();

    e.presetFolderExpanded["Factory"] = false;
    e.presetFolderExpanded["Big Library"] = false;
    showPresetMenuFullyOpen (e);
    beside.deleteRecursively();
}

/** User presets named in each script sample (Hebrew, Japanese, emoji), then one named in all
    of them after a Latin word, which stays loaded: names drawn through font fallback. */
void saveUserPresetsInOtherScripts (Editor& e)
{
    juce::String mixed ("Drums");

    for (const auto& sample : tarno::test::scriptSamples())
    {
        e.writeUserPreset ("User/" + sample.text());
        mixed << " " << sample.text();
    }

    e.writeUserPreset ("User/" + mixed);
}

/** The host restores a session into the open window on a thread of its own: slot B on a changed
    factory preset, the advanced page open and the keyboard shortcuts off. The info panel is
    opened as the user opens it, to show SHORTCUTS. */
void restoreSessionWhileOpen (Editor& e)
{
    TarnoAudioProcessor session;
    tarno::test::makeSessionOnSlotB (session);

    juce::MemoryBlock state;
    session.getStateInformation (state);
    std::thread ([&] { e.processorRef.setStateInformation (state.getData(), (int) state.getSize()); }).join();

    e.infoToggleButton.animateHoverTo (1.0f);
    e.toggleInfoPanel();
}

/** One picture: how to set up the processor before the editor opens, and what to do in the
    editor before painting, and right before the picture is taken (for what must not wait). */
struct Scene
{
    const char* fileName;
    std::function<void (TarnoAudioProcessor&)> prepareProcessor;
    std::function<void (Editor&)> prepareEditor;
    std::function<void (Editor&)> beforeSnapshot = nullptr;
};

void setPlain (TarnoAudioProcessor& processor, const char* id, float value)
{
    if (auto* p = processor.apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** A user preset with a name too long for the display saved, loaded and then edited: the
    display shortens the name and keeps the dirty mark. */
void editPresetWithLongName (Editor& e, const juce::String& name)
{
    e.writeUserPreset ("User/" + name);
    setPlain (e.processorRef, tarno::ParamIds::attack, 3.0f);
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Loud noise through the processor, one block per meter tick, so the meters show levels. */
void settleMeters (TarnoAudioProcessor& processor, Editor& editor)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);

    for (int tick = 0; tick < 30; ++tick)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.4f * (2.0f * random.nextFloat() - 1.0f));

        processor.processBlock (buffer, midi);
        editor.peakMeter.timerCallback();
        editor.gainReductionMeter.timerCallback();
    }
}

bool render (const Scene& scene, const juce::File& folder)
{
    TarnoAudioProcessor processor;
    processor.loadDefaultPresetOnce();   // as the first editor would, so the scene's settings stay

    if (scene.prepareProcessor)
        scene.prepareProcessor (processor);

    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<Editor*> (created.get());

    if (editor == nullptr)
        return false;

    processor.prepareToPlay (48000.0, 512);
    pumpMessages (50);

    if (scene.prepareEditor)
        scene.prepareEditor (*editor);

    pumpMessages (400);
    settleMeters (processor, *editor);

    if (scene.beforeSnapshot)
        scene.beforeSnapshot (*editor);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto file = folder.getChildFile (scene.fileName);
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        return false;

    std::cout << "Wrote " << file.getFullPathName() << std::endl;
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const auto home = tarno::test::useTemporaryHome();
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        const auto folder = argc > 1 ? juce::File (juce::String (argv[1]))
                                     : juce::File::getCurrentWorkingDirectory();
        folder.createDirectory();

        namespace Ids = tarno::ParamIds;

        const Scene scenes[] {
            { "editor-main.png", nullptr, nullptr },
            { "editor-bypass.png", [] (auto& p) { setPlain (p, Ids::bypass, 1.0f); }, nullptr },
            { "editor-advanced-vintage.png",
              [] (auto& p)
              {
                  p.setUiAdvPanelOpen (true);
                  setPlain (p, Ids::vintage, 1.0f);
              },
              nullptr },
            { "editor-developer-page.png", nullptr,
              [] (Editor& e) { e.keyPressed (juce::KeyPress ('g', {}, 'g')); } },
            { "editor-preset-menu.png", nullptr, nullptr, showPresetMenuFullyOpen },
            { "editor-preset-menu-missing-presets.png", nullptr, nullptr, showPresetMenuWithMissingPresets },
            { "editor-save-dialog.png", nullptr, [] (Editor& e) { e.requestSavePreset(); } },
            { "editor-preset-menu-other-scripts.png", nullptr, saveUserPresetsInOtherScripts, showPresetMenuFullyOpen },
            { "editor-save-dialog-other-scripts.png", nullptr,
              [] (Editor& e)
              {
                  saveUserPresetsInOtherScripts (e);
                  e.requestSavePreset();
              } },
            { "editor-overwrite-question-other-scripts.png", nullptr,
              [] (Editor& e)
              {
                  // the Hebrew preset loaded and edited, and its name confirmed again
                  const auto hebrew = tarno::test::scriptSamples().front().text();
                  saveUserPresetsInOtherScripts (e);
                  e.loadPresetByName ("User/" + hebrew);
                  setPlain (e.processorRef, tarno::ParamIds::attack, 3.0f);
                  e.validateAndSavePreset (1, hebrew);
              } },
            { "editor-overwrite-question-look-alike.png", nullptr,
              [] (Editor& e)
              {
                  // A preset in a sub-folder loaded and edited, and its name confirmed while
                  // User holds one of the same name: the question names that one in full, here
                  // with a name of the longest kind.
                  const juce::String name ("Massive Parallel Drum Bus Crush For The Big Live Room And Plates");
                  e.writeUserPreset ("User/" + name);
                  e.writeUserPreset ("User/Drums/" + name);
                  setPlain (e.processorRef, tarno::ParamIds::attack, 3.0f);
                  e.validateAndSavePreset (1, name);
              } },
            { "editor-long-name-edited.png", nullptr,
              [] (Editor& e) { editPresetWithLongName (e, "Massive Parallel Drum Bus Crush For The Big Live Room And Plates"); } },
            { "editor-long-name-edited-other-script.png", nullptr,
              [] (Editor& e)
              {
                  const auto hebrew = tarno::test::scriptSamples().front().text();
                  editPresetWithLongName (e, juce::String::repeatedString (hebrew + " ", 11).substring (0, 64));
              } },
            { "editor-state-menu-b.png", nullptr,
              [] (Editor& e) { e.slotBButton.animateHighlightTo (1.0f); },   // the mouse is over "B"
              [] (Editor& e)
              {
                  // Opened as a right press on "B" opens it, shown once its fade-in has ended.
                  e.showStateMenu (1, e.slotBButton);
                  juce::Desktop::getInstance().getAnimator().cancelAnimation (e.stateMenuBox.getComponent(), true);
              } },
            { "editor-info-panel.png", nullptr,
              [] (Editor& e)
              {
                  // As the user opens it: the mouse over the hit area, which darkens.
                  e.infoToggleButton.animateHoverTo (1.0f);
                  e.toggleInfoPanel();
              } },
            { "editor-restored-while-open.png", nullptr, restoreSessionWhileOpen },
        };

        for (const auto& scene : scenes)
            if (! render (scene, folder))
            {
                std::cerr << "Could not render " << scene.fileName << std::endl;
                result = 1;
            }
    }

    home.deleteRecursively();
    return result;
}
