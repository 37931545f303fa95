/*
 * Tests when the processor loads its default preset. loadDefaultPresetOnce() puts
 * "Factory/Default" into both slots, but only on its first call. createEditor() and a timer that
 * prepareToPlay() starts also trigger that load. A restored state stops it, while an unknown XML
 * document does not. setSlotPresetInfo() normalises the preset keys it is given.
 */
#include "support/MessagePump.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

TEST (DefaultPreset, LoadsOnceIntoBothSlots)
{
    TarnoAudioProcessor processor;
    // Drive is moved off its default first, so the load can be seen putting it back to 0.
    setPlain (processor, ParamIds::drive, 0.9f);

    processor.loadDefaultPresetOnce();
    EXPECT_EQ (processor.getPresetKey (0), "Factory/Default");
    EXPECT_EQ (processor.getPresetKey (1), "Factory/Default");
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.0f);
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_TRUE (processor.hasBaseline (1));

    setPlain (processor, ParamIds::drive, 0.5f);
    // The second call changes nothing: drive keeps the 0.5 set after the first load.
    processor.loadDefaultPresetOnce();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.5f);

    // Slot B still holds the default preset, so switching to it brings drive back to 0 even though
    // slot A was edited.
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), 0.0f);
}

TEST (DefaultPreset, CreateEditorLoadsItFirst)
{
    TarnoAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (processor.getPresetKey (0), "Factory/Default");
    editor.reset();
}

TEST (DefaultPreset, RestoredStateWins)
{
    TarnoAudioProcessor source;
    setPlain (source, ParamIds::depth, 4.0f);
    const auto state = saveState (source);

    TarnoAudioProcessor restored;
    loadState (restored, state);
    // After a real restore the call leaves the restored depth of 4 and sets no preset key.
    restored.loadDefaultPresetOnce();
    EXPECT_FLOAT_EQ (getPlain (restored, ParamIds::depth), 4.0f);
    EXPECT_TRUE (restored.getPresetKey (0).isEmpty());

    // An unknown document is no restore: the default preset still arrives.
    TarnoAudioProcessor ignored;
    juce::XmlElement other ("SomethingElse");
    // An XML element of an unknown type does not count as a restore, so the default still loads
    // afterwards.
    loadState (ignored, other);
    ignored.loadDefaultPresetOnce();
    EXPECT_EQ (ignored.getPresetKey (0), "Factory/Default");
}

TEST (DefaultPreset, TimerLoadsItAfterPrepare)
{
    TarnoAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // No load call is made here: the key can only change through the timer while the message loop
    // is pumped.
    EXPECT_TRUE (pumpUntil ([&processor] { return processor.getPresetKey (0) == "Factory/Default"; }));
}

TEST (DefaultPreset, DestroyedBeforeTheTimerFires)
{
    {
        TarnoAudioProcessor processor;
        // The processor is destroyed at the end of this scope with its timer still pending;
        // afterwards no timer may still be due within 20 ms.
        processor.startDefaultPresetTimerIfNeeded();
    }
    EXPECT_TRUE (pumpUntilTimersDueWithin (20));   // nothing left to fire
    SUCCEED();
}

TEST (DefaultPreset, SetSlotPresetInfoNormalisesTheKey)
{
    TarnoAudioProcessor processor;
    // The key has surrounding spaces, two leading backslashes, four backslashes as its separator
    // and a ".QEL" extension; all of these normalise away to "Factory/Default".
    processor.setSlotPresetInfo (1, "  \\\\Factory\\\\\\\\Default.QEL ", false, false, {});
    EXPECT_EQ (processor.getPresetKey (1), "Factory/Default");

    // After a key that names no existing preset, the earlier key stays and the slot is not marked
    // dirty.
    processor.setSlotPresetInfo (1, "User/Does Not Exist", true, false, {});
    EXPECT_EQ (processor.getPresetKey (1), "Factory/Default");
    EXPECT_FALSE (processor.isSlotDirty (1));
}

} // namespace
