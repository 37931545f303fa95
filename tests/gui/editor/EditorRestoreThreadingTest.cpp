// The host restores and saves the whole state on a thread of its own while the user works the
// open window. Run under ThreadSanitizer with scripts/tsan-tests.sh.

#include "tests/gui/editor/EditorTestSupport.h"

#include "gui/toolkit/dialogs/EditorCommandId.h"
#include "support/ButtonClicks.h"

#include <atomic>
#include <thread>

namespace
{
using tarno::test::EditorTest;
using tarno::test::pumpMessages;
using tarno::test::pumpUntil;

using EditorRestoreThreading = EditorTest;

/** A saved session: slot B active on a changed factory preset, with the advanced page open and
    the shortcuts off; or, when not special, the default preset on slot A. */
juce::MemoryBlock savedSession (bool special)
{
    TarnoAudioProcessor session;
    session.loadDefaultPresetOnce();

    if (special)
    {
        EXPECT_TRUE (tarno::test::makeSessionOnSlotB (session));
        tarno::test::setPlain (session, tarno::ParamIds::attack, 9.5f);
    }

    return tarno::test::saveState (session);
}

TEST_F (EditorRestoreThreading, HostRestoresAndSavesOnItsOwnThreadWhileTheUserWorksTheWindow)
{
    const juce::MemoryBlock sessions[] { savedSession (true), savedSession (false) };
    auto& e = openEditor();

    std::atomic<bool> running { true };
    std::atomic<int> restores { 0 };

    std::thread host ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            const auto& session = sessions[i % 2];
            processor->setStateInformation (session.getData(), (int) session.getSize());
            ++restores;

            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
        }
    });

    // SHORTCUTS, "+", A and B, a preset from the menu, ">" and the A/B copy, copy state and
    // paste state, each many times over, with the message loop turning in between so that the
    // window follows the restores as they land.
    constexpr int rounds = 25;

    for (int round = 0; round < rounds; ++round)
    {
        tarno::test::click (e.shortcutsButton);
        tarno::test::click (e.advancedButton);
        tarno::test::click (e.slotBButton);
        e.loadPresetByName (round % 2 == 0 ? "Factory/Large Kick" : "Factory/Default");
        tarno::test::click (e.nextPresetButton);
        e.handleCommandMessage (tarno::gui::EditorCommandId::copySlotToOther);
        e.copySlotToClipboard (round % 2);
        e.pasteStateIntoSlot (1 - round % 2);
        tarno::test::click (e.slotAButton);
        pumpMessages (5);
    }

    running.store (false);
    host.join();
    EXPECT_GT (restores.load(), 0);

    // One restore more, of the session that differs from what the window shows now: the window
    // follows it as it followed the others.
    const auto& last = sessions[e.advancedButton.getToggleState() ? 1 : 0];
    std::thread ([&] { processor->setStateInformation (last.getData(), (int) last.getSize()); }).join();

    ASSERT_TRUE (pumpUntil ([&]
    {
        return e.lastStateRestoreCount == processor->getStateRestoreCounter()
               && e.lastStateChangeCount == processor->getStateChangeCounter();
    }));

    EXPECT_EQ (e.advancedButton.getToggleState(), processor->getUiAdvPanelOpen());
    EXPECT_EQ (e.advancedPanel.isVisible(), processor->getUiAdvPanelOpen());
    EXPECT_EQ (e.shortcutsButton.getToggleState(), processor->getUiShortcutsEnabled());
    EXPECT_EQ (e.slotAButton.isSelected(), processor->isSlotAActive());
    EXPECT_EQ (e.slotBButton.isSelected(), ! processor->isSlotAActive());
}

TEST_F (EditorRestoreThreading, AHostRestoreWhileAPresetLoadsLeavesTheSlotWithOnePresetsKeyAndValues)
{
    // The session: both slots on "Vox Push" (Drive 0.06), clean. The window loads "Large Kick"
    // (Drive 0.37) while the host restores it; whichever comes last, the slot names the preset
    // whose values it holds.
    TarnoAudioProcessor sessionProcessor;
    sessionProcessor.loadDefaultPresetOnce();
    auto& presets = *sessionProcessor.getPresetManager();
    ASSERT_TRUE (presets.loadPreset (presets.resolvePresetFile ("Factory/Vox Push")));

    for (int slot = 0; slot < 2; ++slot)
    {
        sessionProcessor.setPresetKey (slot, "Factory/Vox Push");
        sessionProcessor.captureBaseline (slot);
    }

    const auto session = tarno::test::saveState (sessionProcessor);
    auto& e = openEditor();

    std::atomic<int> started { 0 }, finished { 0 };
    std::atomic<bool> running { true };
    constexpr int rounds = 100;

    std::thread host ([&]
    {
        for (int round = 1; round <= rounds && running.load(); ++round)
        {
            while (started.load() < round && running.load())
                std::this_thread::yield();

            processor->setStateInformation (session.getData(), (int) session.getSize());
            finished.store (round);
        }
    });

    int halfUndone = 0;

    for (int round = 1; round <= rounds; ++round)
    {
        e.loadPresetByName ("Factory/Default");
        started.store (round);
        e.loadPresetByName ("Factory/Large Kick");

        while (finished.load() < round)
            std::this_thread::yield();

        const auto key = processor->getPresetKey (0);
        const auto drive = get (tarno::ParamIds::drive);
        const auto whole = ! processor->isSlotDirty (0)
                           && ((key == "Factory/Large Kick" && std::abs (drive - 0.37f) < 0.001f)
                               || (key == "Factory/Vox Push" && std::abs (drive - 0.06f) < 0.001f));

        if (! whole && ++halfUndone == 1)
            ADD_FAILURE() << "round " << round << ": \"" << key << "\" with Drive " << drive
                          << (processor->isSlotDirty (0) ? ", dirty" : ", clean");

        pumpMessages (1);
    }

    running.store (false);
    host.join();
    EXPECT_EQ (halfUndone, 0) << "of " << rounds << " rounds";
}

TEST_F (EditorRestoreThreading, ARestoreThatLandsBeforeTheDisplayRefreshKeepsItsPresetKey)
{
    // The first session names a preset whose file has gone since; the second a factory preset.
    // The window has followed the first (its key cached, the display refresh posted) when the
    // host restores the second on its own thread: the refresh that finds the first key gone
    // must not take the second session's key with it.
    const auto sessionNaming = [] (const juce::String& key)
    {
        TarnoAudioProcessor session;
        session.loadDefaultPresetOnce();
        session.setPresetKey (0, key);
        return tarno::test::saveState (session);
    };

    const auto gone = sessionNaming ("User/Gone");
    const auto kept = sessionNaming ("Factory/Large Kick");
    auto& e = openEditor();

    std::thread ([&] { processor->setStateInformation (gone.getData(), (int) gone.getSize()); }).join();
    e.timerCallback();
    std::thread ([&] { processor->setStateInformation (kept.getData(), (int) kept.getSize()); }).join();

    ASSERT_TRUE (pumpUntil ([&]
    {
        return e.lastStateRestoreCount == processor->getStateRestoreCounter()
               && e.lastStateChangeCount == processor->getStateChangeCounter();
    }));

    pumpMessages (5);
    EXPECT_EQ (processor->getPresetKey (0), "Factory/Large Kick");
    EXPECT_EQ (e.slotKeyCache[0], "Factory/Large Kick");
}

} // namespace
