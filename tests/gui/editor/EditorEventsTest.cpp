// What drives the editor after it opened: parameter changes from any thread, clicks, commands,
// keys, the bypass dim and the layering of its pages.

#include "tests/gui/editor/EditorTestSupport.h"

#include "gui/toolkit/dialogs/EditorCommandId.h"
#include "gui/toolkit/dialogs/InfoKeyListener.h"
#include "processor/ParameterIds.h"
#include "support/ButtonClicks.h"

#include <algorithm>
#include <thread>

namespace
{
namespace Ids = tarno::ParamIds;
namespace Cmd = tarno::gui::EditorCommandId;
using tarno::test::EditorTest;
using tarno::test::pumpMessages;
using tarno::test::pumpUntil;

using EditorEvents = EditorTest;

// The key code and the character are both the given letter, so 'g' and 'G' are different key
// presses.
juce::KeyPress letter (char c, juce::ModifierKeys mods = {})
{
    return juce::KeyPress (c, mods, (juce::juce_wchar) c);
}

TEST_F (EditorEvents, ParameterChangesOnAnotherThreadReachTheDisplayOnTheMessageThread)
{
    auto& e = openEditor();

    // The thread sets each parameter 500 times while no message loop runs, so the editor's
    // parameter listener is called on that thread. i & 1 alternates 0 and 1, and i % 3 cycles the
    // limiter mode through 0, 1 and 2.
    std::thread automation ([this]
    {
        for (int i = 0; i < 500; ++i)
        {
            set (Ids::vintage, (float) (i & 1));
            set (Ids::safeLimiterMode, (float) (i % 3));
            set (Ids::dualMono, (float) (i & 1));
            set (Ids::bypass, (float) (i & 1));
        }

        // The final settings: vintage, AGGRO, dual mono, bypassed.
        set (Ids::vintage, 1.0f);
        set (Ids::safeLimiterMode, 2.0f);
        set (Ids::dualMono, 1.0f);
        set (Ids::bypass, 1.0f);
    });

    // Nothing has been pumped after the join, so the listener can only have raised flags; the
    // display work still waits for the message thread.
    automation.join();
    EXPECT_TRUE (e.pendingModUpdate || e.pendingSafeModeUpdate) << "nothing is shown before the update runs";

    // These atomic flags are the work the listener hands to the message thread, and the update
    // must clear every one of them.
    const auto pending = { &e.pendingBypassUpdate, &e.pendingModUpdate, &e.pendingSafeModeUpdate,
                           &e.pendingDualMonoUpdate, &e.pendingParameterTouched, &e.displayRefreshPending };

    // The update runs, and the dim and the vintage background fade to their end.
    EXPECT_TRUE (pumpUntil ([&]
    {
        // The wait ends only when every flag is clear and both fade timers have stopped. The
        // checks below therefore see the final state, not a fade in progress.
        return std::none_of (pending.begin(), pending.end(), [] (auto* flag) { return flag->load(); })
               && ! e.bypassDimOverlay.isTimerRunning() && ! e.modBackground.isTimerRunning();
    }));

    EXPECT_EQ (e.modButton.getButtonText(), "VINTAGE");
    EXPECT_EQ (e.safeModeButton.getButtonText(), "AGGRO");
    EXPECT_EQ ((int) e.safeModeButton.getProperties()["modeIndex"], 2);
    EXPECT_EQ (e.dualMonoButton.getButtonText(), "DUAL MONO");
    EXPECT_TRUE (e.bypassDimOverlay.isVisible());
    // 0.8 is the peak alpha of the dim while Bypass is on.
    EXPECT_FLOAT_EQ (e.bypassDimOverlay.getAlpha(), 0.8f);
    EXPECT_FLOAT_EQ (e.modBackground.getOpacity(), 1.0f);
}

TEST_F (EditorEvents, ChangesDuringAPresetLoadOrAnABOperationAreNotUserTouches)
{
    auto& e = openEditor();
    pumpMessages (20);

    // While loadingPreset is set, the listener neither queues the MOD update nor marks a user
    // touch.
    e.loadingPreset = true;
    set (Ids::vintage, 1.0f);
    set (Ids::attack, 8.0f);
    EXPECT_FALSE (e.pendingModUpdate.load());
    EXPECT_FALSE (e.pendingParameterTouched.load());
    e.loadingPreset = false;

    // While abBusyCount is above zero, the display still follows the change but no touch is
    // recorded. The counter is put back afterwards, so the last change counts as a touch again.
    ++e.abBusyCount;
    set (Ids::vintage, 0.0f);
    set (Ids::attack, 6.0f);
    EXPECT_TRUE (e.pendingModUpdate.load()) << "the MOD display still follows";
    EXPECT_FALSE (e.pendingParameterTouched.load());
    --e.abBusyCount;

    set (Ids::attack, 4.0f);
    EXPECT_TRUE (e.pendingParameterTouched.load());
}

TEST_F (EditorEvents, BypassDimFadesFromWhereverItIs)
{
    auto& e = openEditor();
    auto& dim = e.bypassDimOverlay;

    set (Ids::bypass, 1.0f);
    // handleUpdateNowIfNeeded runs the queued update at once instead of waiting for the message
    // loop.
    e.handleUpdateNowIfNeeded();
    EXPECT_TRUE (dim.isVisible());
    EXPECT_FLOAT_EQ (dim.startAlpha, 0.0f);

    // Four ticks of 1/60 s: 4/9 of the 150 ms fade-in towards 0.8.
    for (int i = 0; i < 4; ++i)
        dim.timerCallback();

    // The bounds leave room for an eased curve; a linear fade would be near 0.36 after 4/9 of the
    // way to 0.8.
    const auto reached = dim.getAlpha();
    EXPECT_GT (reached, 0.2f);
    EXPECT_LT (reached, 0.6f);

    // Turning Bypass off mid-fade starts the fade-out from the alpha already reached, not from
    // 0.8.
    set (Ids::bypass, 0.0f);
    e.handleUpdateNowIfNeeded();
    EXPECT_FLOAT_EQ (dim.startAlpha, reached) << "fades out from the alpha reached";

    // Twelve ticks of 1/60 s make 200 ms, longer than the 150 ms fade, so the fade-out completes
    // and the dim hides itself.
    for (int i = 0; i < 12; ++i)
        dim.timerCallback();

    EXPECT_FALSE (dim.isVisible());
    EXPECT_FLOAT_EQ (dim.getAlpha(), 0.0f);

    set (Ids::bypass, 1.0f);
    e.handleUpdateNowIfNeeded();

    // Twelve ticks carry the new fade-in past its end; the dim then stays at 0.8 instead of
    // overshooting.
    for (int i = 0; i < 12; ++i)
        dim.timerCallback();

    EXPECT_FLOAT_EQ (dim.getAlpha(), 0.8f) << "and holds at the peak";
    EXPECT_TRUE (dim.isVisible());
}

TEST_F (EditorEvents, PlusCommandIsAClickOnPlus)
{
    auto& e = openEditor();

    // The command takes the same path as a click: it stores the open page in the processor,
    // toggles the button, shows the page and flashes the button.
    e.handleCommandMessage (Cmd::toggleAdvancedPanel);
    EXPECT_TRUE (processor->getUiAdvPanelOpen());
    EXPECT_TRUE (e.advancedButton.getToggleState());
    EXPECT_TRUE (e.advancedPanel.isVisible());
    EXPECT_EQ (e.pressFlashOverlay.getBounds(), e.advancedButton.getBounds()) << "with the press flash";
    EXPECT_TRUE (e.pressFlashOverlay.isVisible());
    // The button text cross-fades from "+" to "-" over time, so the test pumps until the animation
    // has finished.
    EXPECT_TRUE (pumpUntil ([&] { return e.advancedButton.getButtonText() == "-" && ! e.advancedButton.isTextAnimating(); }));

    // Closing hides the page at once; only the button text animates.
    tarno::test::click (e.advancedButton);
    EXPECT_FALSE (processor->getUiAdvPanelOpen());
    EXPECT_FALSE (e.advancedPanel.isVisible()) << "hidden at once";
    EXPECT_EQ (e.advancedButton.getButtonText(), "+");
    EXPECT_TRUE (e.advancedButton.isTextAnimating()) << "the text cross-fades";
}

TEST_F (EditorEvents, CommandsChangeWhatTheirKeysSay)
{
    auto& e = openEditor();

    // Each toggle command flips its parameter: from 0 to 1, then back to 0.
    e.handleCommandMessage (Cmd::toggleBypass);
    EXPECT_FLOAT_EQ (get (Ids::bypass), 1.0f);
    e.handleCommandMessage (Cmd::toggleBypass);
    EXPECT_FLOAT_EQ (get (Ids::bypass), 0.0f);

    e.handleCommandMessage (Cmd::toggleMod);
    EXPECT_FLOAT_EQ (get (Ids::vintage), 1.0f);

    // switchSlot changes the processor's active slot and the selection of the slot buttons, and
    // abBusyCount is back at zero afterwards.
    e.handleCommandMessage (Cmd::switchSlot);
    EXPECT_FALSE (processor->isSlotAActive());
    EXPECT_TRUE (e.slotBButton.isSelected());
    EXPECT_FALSE (e.slotAButton.isSelected());
    EXPECT_EQ (e.abBusyCount.load(), 0);

    e.handleCommandMessage (Cmd::switchSlot);
    EXPECT_TRUE (processor->isSlotAActive());
}

TEST_F (EditorEvents, UnusedCommandIdsChangeNothing)
{
    auto& e = openEditor();
    const auto before = tarno::test::saveState (*processor);

    // None of this run of ids may alter the saved state or open a page.
    for (int id = 42950; id <= 42953; ++id)
        e.handleCommandMessage (id);

    // The pump delivers anything the commands posted before the state is compared.
    pumpMessages (20);
    EXPECT_EQ (tarno::test::saveState (*processor), before);
    EXPECT_FALSE (e.advancedPanel.isVisible());
    EXPECT_FALSE (e.devPage.isVisible());
}

TEST_F (EditorEvents, SafeButtonCyclesTheLimiterModes)
{
    auto& e = openEditor();
    // Starting at SAFE (1), each click steps to the next mode and wraps from AGGRO (2) back to OFF
    // (0). The button text and its modeIndex property follow the parameter.
    set (Ids::safeLimiterMode, 1.0f);

    const struct { float mode; const char* text; } expected[] { { 2.0f, "AGGRO" }, { 0.0f, "OFF" }, { 1.0f, "SAFE" } };

    for (const auto& x : expected)
    {
        e.buttonClicked (&e.safeModeButton);
        EXPECT_FLOAT_EQ (get (Ids::safeLimiterMode), x.mode);
        EXPECT_EQ (e.safeModeButton.getButtonText(), x.text);
        EXPECT_EQ ((int) e.safeModeButton.getProperties()["modeIndex"], (int) x.mode);
    }
}

TEST_F (EditorEvents, GTogglesTheDeveloperPageUnlessTextIsBeingTypedOrADialogIsOpen)
{
    auto& e = openEditor();

    EXPECT_TRUE (e.keyPressed (letter ('g')));
    EXPECT_TRUE (e.devPage.isVisible());
    EXPECT_TRUE (e.keyPressed (letter ('G')));
    EXPECT_FALSE (e.devPage.isVisible());
    // Letters other than g are not consumed.
    EXPECT_FALSE (e.keyPressed (letter ('x')));

    // g with Ctrl or Alt returns false, so the key is passed on.
    for (auto mod : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        EXPECT_FALSE (e.keyPressed (letter ('g', mod))) << "left to the host";
        EXPECT_FALSE (e.devPage.isVisible());
    }

    // While an overlay is open, the editor does not toggle the developer page on g.
    e.addOverlay (std::make_unique<juce::Component>());
    e.keyPressed (letter ('g'));
    EXPECT_FALSE (e.devPage.isVisible()) << "a dialog is modal";
}

TEST_F (EditorEvents, LayersStayInTheirOrder)
{
    // Every layer is made present first: the bypass dim, the advanced page, the developer page
    // shown with g, and a press flash on slot A. refreshOverlayOrder then restacks them.
    set (Ids::bypass, 1.0f);
    processor->setUiAdvPanelOpen (true);
    auto& e = openEditor();
    e.keyPressed (letter ('g'));
    e.flashPressedButton (e.slotAButton, 0.4f);
    e.refreshOverlayOrder();

    const auto z = [&e] (juce::Component& c) { return e.getIndexOfChildComponent (&c); };

    // From the bottom, the expected stack is: the MOD background, the controls and meter, the
    // bypass dim, the advanced page, the developer page, then the preset buttons. The press flash
    // sits above the bar buttons, and the slot flash above the press flash.
    EXPECT_EQ (z (e.modBackground), 0);
    EXPECT_LT (z (e.inGainKnob), z (e.bypassDimOverlay));
    EXPECT_LT (z (e.peakMeter), z (e.bypassDimOverlay));
    EXPECT_LT (z (e.bypassDimOverlay), z (e.advancedPanel));
    EXPECT_LT (z (e.advancedPanel), z (e.devPage));
    EXPECT_LT (z (e.devPage), z (e.prevPresetButton));
    EXPECT_LT (z (e.bypassButton), z (e.pressFlashOverlay));
    EXPECT_LT (z (e.pressFlashOverlay), z (e.slotFlashOverlay));
}

TEST_F (EditorEvents, PressFlashTakesTheButtonsCorners)
{
    auto& e = openEditor();
    // The flash is asked for level 2.0. The overlay copies the bounds and corner radii of the
    // pressed button: here 12 at the top left and none at the top right.
    e.flashPressedButton (e.slotAButton, 2.0f);

    EXPECT_EQ (e.pressFlashOverlay.getBounds(), e.slotAButton.getBounds());
    EXPECT_FLOAT_EQ (e.pressFlashOverlay.topLeft, 12.0f);
    EXPECT_FLOAT_EQ (e.pressFlashOverlay.topRight, 0.0f);
    EXPECT_FLOAT_EQ (e.pressFlashOverlay.peakAlpha, 1.0f) << "the level is limited to 1";
    EXPECT_EQ (e.pressFlashOverlay.fillColour, juce::Colours::white);

    // The preset display is the one bar button clicks do not flash.
    e.pressFlashOverlay.setVisible (false);
    // The flash was hidden just before, so a visible flash now could only come from this click.
    e.buttonClicked (&e.presetDisplayButton);
    EXPECT_FALSE (e.pressFlashOverlay.isVisible());
}

TEST_F (EditorEvents, PresetSteppingWrapsAroundTheList)
{
    auto& e = openEditor();
    e.refreshPresetList();
    // At least three entries are needed so that the first, second and last keys are distinct.
    ASSERT_GE (e.presetList.size(), 3u);
    const auto first = e.presetList.front().key;
    const auto second = e.presetList[1].key;
    const auto last = e.presetList.back().key;
    ASSERT_EQ (first, "Factory/Default");

    // Slot A's preset key is at index 0 and slot B's at index 1.
    const auto activeKey = [&] { return processor->getPresetKey (processor->isSlotAActive() ? 0 : 1); };

    // The active key starts at the first entry, so < wraps to the last.
    e.buttonClicked (&e.prevPresetButton);
    EXPECT_EQ (activeKey(), last) << "< on the first entry loads the last";

    e.handleCommandMessage (Cmd::nextPreset);
    EXPECT_EQ (activeKey(), first) << "> on the last entry loads the first";

    e.handleCommandMessage (Cmd::nextPreset);
    EXPECT_EQ (activeKey(), second);

    // An active key that is not in the list counts as the first entry.
    e.slotKeyCache[e.activeSlot()] = "User/Gone";
    e.buttonClicked (&e.nextPresetButton);
    EXPECT_EQ (activeKey(), second);

    e.slotKeyCache[e.activeSlot()] = "User/Gone";
    e.handleCommandMessage (Cmd::previousPreset);
    EXPECT_EQ (activeKey(), last);
}

TEST_F (EditorEvents, SwitchingSlotsShowsTheOtherSlotWithoutCountingAsATouch)
{
    auto& e = openEditor();

    // Slot B holds a vintage preset; A the default.
    e.buttonClicked (&e.slotBButton);
    // B gets a vintage factory preset and the editor returns to A. The pump lets the display show
    // A's CLASSIC and Default before the switch is tested.
    e.loadPresetByName ("Factory/Vintage Vox");
    e.buttonClicked (&e.slotAButton);
    pumpMessages (50);
    ASSERT_EQ (e.modButton.getButtonText(), "CLASSIC");
    ASSERT_EQ (e.presetDisplayButton.getButtonText(), " Default ");

    // The switch changes many parameters, but none of them counts as a touch. The display refresh
    // is queued rather than done at once.
    e.buttonClicked (&e.slotBButton);
    EXPECT_FALSE (e.pendingParameterTouched.load()) << "the switch's own changes are no user touch";
    EXPECT_TRUE (e.displayRefreshPending.load());
    EXPECT_EQ (e.abBusyCount.load(), 0);

    e.handleUpdateNowIfNeeded();
    EXPECT_FALSE (e.displayRefreshPending.load());
    EXPECT_EQ (e.presetDisplayButton.getButtonText(), " Vintage Vox ") << "refreshed by the switch, without a dirty mark";
    EXPECT_EQ (e.modButton.getButtonText(), "VINTAGE");
    EXPECT_EQ (e.safeModeButton.getButtonText(), "SAFE");
    EXPECT_TRUE (e.slotBButton.isSelected());
}

TEST_F (EditorEvents, NothingRespondsOnceClosingHasBegun)
{
    auto& e = openEditor();
    // With closing set, each entry point below returns without acting: the bypass command, the
    // click, the parameter change and the timer. closing is cleared again afterwards.
    e.closing = true;

    e.handleCommandMessage (Cmd::toggleBypass);
    e.buttonClicked (&e.safeModeButton);
    e.parameterChanged (Ids::vintage, 1.0f);
    e.timerCallback();

    EXPECT_FLOAT_EQ (get (Ids::bypass), 0.0f);
    EXPECT_FALSE (e.pendingModUpdate.load());
    e.closing = false;
}

//==============================================================================
// The host restores a state while the window is open (preset recall, undo, a template).

/** Restores a state on a thread of its own, as a host may, or on the message thread, and waits
    until the open editor has caught up with it. The timer ticks first, before the update that
    the parameter listener has asked for, as it may in a busy host. */
void restoreWhileOpen (TarnoAudioProcessor& processor, TarnoAudioProcessorEditor& e, const juce::MemoryBlock& state,
                       bool onHostThread = true)
{
    // The lambda captures by reference, which stays valid because the thread is joined before this
    // function returns.
    const auto restore = [&] { processor.setStateInformation (state.getData(), (int) state.getSize()); };

    // Joining makes the restore finish before the timer ticks, so the editor always meets a
    // completed restore.
    if (onHostThread)
        std::thread (restore).join();
    else
        restore();

    e.timerCallback();
    // lastStateRestoreCount reaching the processor's counter shows that the editor has handled
    // this restore.
    EXPECT_TRUE (pumpUntil ([&] { return e.lastStateRestoreCount == processor.getStateRestoreCounter(); }));
    // Any update still queued then runs at once, so the caller checks a settled display.
    e.handleUpdateNowIfNeeded();
}

TEST_F (EditorEvents, FollowsAStateTheHostRestoresWhileItIsOpen)
{
    // A session saved with slot B active, holding a changed factory preset, Bypass on, the
    // advanced page open and the keyboard shortcuts off.
    TarnoAudioProcessor saved;
    // The session is built on slot B. The extra attack change leaves that slot dirty, which the
    // display later marks with "*".
    ASSERT_TRUE (tarno::test::makeSessionOnSlotB (saved));
    tarno::test::setPlain (saved, Ids::attack, 9.5f);
    tarno::test::setPlain (saved, Ids::bypass, 1.0f);
    ASSERT_TRUE (saved.isSlotDirty (1));

    auto& e = openEditor();
    ASSERT_TRUE (e.slotAButton.isSelected());
    ASSERT_FALSE (e.advancedPanel.isVisible());
    ASSERT_TRUE (e.shortcutsButton.getToggleState());
    // A state menu is opened on slot A before the restore, to check that it closes when the state
    // under it changes.
    e.showStateMenu (0, e.slotAButton);

    restoreWhileOpen (*processor, e, tarno::test::saveState (saved));

    EXPECT_FALSE (e.slotAButton.isSelected());
    EXPECT_TRUE (e.slotBButton.isSelected());
    EXPECT_EQ (e.presetDisplayButton.getButtonText(), " Large Kick * ");
    EXPECT_EQ (e.slotKeyCache[1], "Factory/Large Kick");
    EXPECT_EQ (e.stateMenuBox, nullptr) << "a menu built on the old state closes";
    EXPECT_TRUE (e.bypassed.load());
    EXPECT_TRUE (e.bypassDimOverlay.isVisible());

    // The page fades in as after a click on "+", and the keys are no shortcuts any more.
    EXPECT_TRUE (e.advancedButton.getToggleState());
    EXPECT_TRUE (pumpUntil ([&e]
    {
        return e.advancedPanel.isVisible() && juce::exactlyEqual (e.advancedPanel.getAlpha(), 1.0f)
               && e.advancedButton.getButtonText() == "-" && ! e.advancedButton.isTextAnimating();
    }));
    EXPECT_GT (e.getIndexOfChildComponent (&e.advancedPanel), e.getIndexOfChildComponent (&e.bypassDimOverlay))
        << "the page lies above the dim, as in a newly opened window";
    EXPECT_FALSE (e.shortcutsButton.getToggleState());
    // With the shortcuts off, the listener declines b and Bypass stays on.
    EXPECT_FALSE (e.infoKeyListener->keyPressed (letter ('b'), &e));
    EXPECT_FLOAT_EQ (get (Ids::bypass), 1.0f);

    // Back to a session on A, clean, without Bypass, with the page closed and the shortcuts on;
    // this time the host restores on the message thread.
    TarnoAudioProcessor plain;
    plain.loadDefaultPresetOnce();
    // This time setStateInformation runs directly on the message thread.
    restoreWhileOpen (*processor, e, tarno::test::saveState (plain), false);

    EXPECT_TRUE (e.slotAButton.isSelected());
    EXPECT_FALSE (e.slotBButton.isSelected());
    EXPECT_EQ (e.presetDisplayButton.getButtonText(), " Default ");
    EXPECT_FALSE (e.bypassed.load());
    EXPECT_FALSE (e.advancedButton.getToggleState());
    EXPECT_FALSE (e.advancedPanel.isVisible()) << "hidden at once, as after a click on \"-\"";
    EXPECT_EQ (e.advancedButton.getButtonText(), "+");
    EXPECT_TRUE (e.shortcutsButton.getToggleState());
    // With the shortcuts on, b is handled and toggles Bypass from the restored off to on.
    EXPECT_TRUE (e.infoKeyListener->keyPressed (letter ('b'), &e));
    EXPECT_FLOAT_EQ (get (Ids::bypass), 1.0f);
}

TEST_F (EditorEvents, RestoredSlotWithoutBaselineTakesItsOwnWhenItBecomesActive)
{
    auto& e = openEditor();
    ASSERT_FALSE (e.snapshotCache[1].empty()) << "B had a baseline when the window opened";

    // A state whose inactive slot B has none, and differs from A.
    TarnoAudioProcessor saved;
    saved.loadDefaultPresetOnce();
    saved.switchToSlotB();
    tarno::test::setPlain (saved, Ids::attack, 8.0f);
    saved.switchToSlotA();
    const auto blob = tarno::test::saveState (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    // The stored baseline of B is replaced and its dirty flag and mask cleared, so after the
    // restore B has no baseline of its own.
    xml->getChildByName ("BASELINE_B")->deleteAllTextElements();
    xml->getChildByName ("BASELINE_B")->addTextElement ("0.");
    xml->setAttribute ("dirtyB", "0");
    xml->setAttribute ("dirtyMaskB", "0");

    restoreWhileOpen (*processor, e, tarno::test::toBinary (*xml));
    ASSERT_FALSE (processor->hasBaseline (1));

    // Switching to B makes its current values its baseline, so an attack of 8.0 becomes the clean
    // value.
    e.buttonClicked (&e.slotBButton);
    ASSERT_FLOAT_EQ (get (Ids::attack), 8.0f);

    // Moving attack away marks the preset with "*". Moving it back to 8.0 clears the mark and the
    // slot's dirty state.
    set (Ids::attack, 9.5f);
    EXPECT_TRUE (pumpUntil ([&e] { return e.presetDisplayButton.getButtonText().contains ("*"); }));
    set (Ids::attack, 8.0f);
    EXPECT_TRUE (pumpUntil ([&e] { return ! e.presetDisplayButton.getButtonText().contains ("*"); }))
        << "back at the slot's own value: " << e.presetDisplayButton.getButtonText();
    EXPECT_FALSE (processor->isSlotDirty (1));
}

} // namespace
