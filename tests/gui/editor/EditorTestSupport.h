#pragma once

#include "gui/editor/TarnoAudioProcessorEditor.h"
#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"
#include "processor/TarnoAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarno::test
{
/** A real processor (presets in the test HOME) with the editor the host would open on it.
    The default preset is loaded first, as the first editor of a session does, so settings
    made in a test before openEditor() stay. */
class EditorTest : public ::testing::Test
{
protected:
    EditorTest() { processor->loadDefaultPresetOnce(); }

    ~EditorTest() override
    {
        closeEditor();
        pumpMessages (5);
    }

    TarnoAudioProcessorEditor& openEditor()
    {
        closeEditor();
        editorHolder.reset (processor->createEditor());
        auto* e = dynamic_cast<TarnoAudioProcessorEditor*> (editorHolder.get());
        EXPECT_NE (e, nullptr);
        return *e;
    }

    void closeEditor() { editorHolder.reset(); }

    TarnoAudioProcessorEditor& editor() { return *dynamic_cast<TarnoAudioProcessorEditor*> (editorHolder.get()); }

    void set (const char* id, float plainValue) { setPlain (*processor, id, plainValue); }
    float get (const char* id) const { return getPlain (*processor, id); }

    std::unique_ptr<TarnoAudioProcessor> processor = std::make_unique<TarnoAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
};

/** The host of the dialog the editor shows in front now; null when none shows. */
inline gui::QelDialog::EmbeddedDialogHost* shownDialogHost (TarnoAudioProcessorEditor& editor)
{
    return dynamic_cast<gui::QelDialog::EmbeddedDialogHost*> (editor.currentOverlay.getComponent());
}

/** The content of the dialog the editor shows in front now, when it is a Content; else null. */
template <typename Content>
Content* shownDialog (TarnoAudioProcessorEditor& editor)
{
    auto* host = shownDialogHost (editor);
    return host != nullptr ? dynamic_cast<Content*> (host->getContent()) : nullptr;
}

} // namespace tarno::test
