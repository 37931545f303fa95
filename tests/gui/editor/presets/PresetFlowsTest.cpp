// Loading presets, the preset display, and the save and delete flows of the editor, against the
// real preset folders in the test HOME. The dialogs open from posted messages, so the tests pump
// the message loop until they show.

#include "gui/editor/presets/PresetFlowsTestSupport.h"

#include "gui/toolkit/BarButton.h"
#include "gui/toolkit/TextDirection.h"
#include "support/ScriptSamples.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace tarno::test
{
namespace
{
using tarno::gui::QelDialog::ConfirmContent;
using tarno::gui::QelDialog::PresetNameContent;

/** Counts the change gestures the host would see for one parameter. */
struct GestureCounter : juce::AudioProcessorListener
{
    // The index is the parameter's position among the processor's parameters; every callback
    // ignores events for any other index.
    explicit GestureCounter (int index) : parameterIndex (index) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed += index == parameterIndex ? 1 : 0; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun += index == parameterIndex ? 1 : 0; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ended += index == parameterIndex ? 1 : 0; }

    // The test resets the counters between cases. audioProcessorChanged carries no index and is
    // not counted.
    int parameterIndex, begun = 0, ended = 0, changed = 0;
};

//==============================================================================
TEST_F (PresetFlows, LoadFallsBackToTheDefaults)
{
    struct Case
    {
        const char* requested;
        std::function<void()> arrange;
        const char* expectedKey;   // empty: nothing could be loaded
        const char* expectedName;
    };

    const auto removeFactoryDefault = [this] { factory.getChildFile ("Default.qel").deleteFile(); };
    const auto addBareDefault = [this, removeFactoryDefault]
    {
        removeFactoryDefault();
        writePreset (root.getChildFile ("Default.qel"), { { "Attack", 7.0f } });
    };

    // The requested key is trimmed first, and an empty, blank or missing key falls back to
    // Factory/Default. When that file is gone, a Default.qel at the preset root loads under the
    // key "Default". With neither file, nothing loads: the key stays empty, the live Attack of 2.5
    // remains, and the display shows Default with the dirty mark.
    const Case cases[] {
        { "User/Kick", nullptr, "User/Kick", " Kick " },
        { "  User/Kick \t", nullptr, "User/Kick", " Kick " },
        { "", nullptr, "Factory/Default", " Default " },
        { "   ", nullptr, "Factory/Default", " Default " },
        { "User/Missing", nullptr, "Factory/Default", " Default " },
        { "User/Missing", addBareDefault, "Default", " Default " },
        { "Factory/Default", addBareDefault, "Default", " Default " },
        { "User/Missing", removeFactoryDefault, "", " Default * " },   // nothing loaded: still changed
        { "Default", removeFactoryDefault, "", " Default * " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.requested + "\"");
        // Each case starts from fresh folders that hold User/Kick at Attack 1.5, so what arrange
        // deletes or adds does not carry over.
        resetPresetFolders();
        writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5f } });

        if (c.arrange)
            c.arrange();

        auto& e = openEditor();
        // 2.5 is in no preset file, so an Attack that has changed proves that a load happened.
        set ("Attack", 2.5f);

        e.loadPresetByName (c.requested);
        // The loading flag is already cleared when loadPresetByName returns.
        EXPECT_FALSE (e.loadingPreset.load());
        // The display updates through messages, so they are pumped before it is read.
        pumpMessages (30);

        EXPECT_EQ (processor->getPresetKey (0), c.expectedKey);
        // The editor's cached key must agree with the processor's.
        EXPECT_EQ (e.slotKeyCache[0], c.expectedKey);
        EXPECT_EQ (display(), c.expectedName);

        if (juce::String (c.expectedKey).isEmpty())
        {
            EXPECT_NEAR (get ("Attack"), 2.5f, 1e-4f) << "nothing loaded: the live state stays";
        }
        else
        {
            EXPECT_NE (get ("Attack"), 2.5f);
            // After a successful load the slot is not dirty.
            EXPECT_FALSE (processor->isSlotDirty (0)) << "the loaded preset is the slot's clean baseline";
        }
    }
}

TEST_F (PresetFlows, LoadNeverSwitchesBypass)
{
    auto& e = openEditor();
    auto* bypass = processor->apvts.getParameter ("Bypass");
    GestureCounter gestures (bypass->getParameterIndex());
    processor->addListener (&gestures);

    // Each case pairs the live Bypass state with the value in the file. In every combination
    // Bypass keeps its live value and the host sees no begin, end or change for it, while Attack
    // from the same file is applied.
    const std::tuple<bool, float> cases[] {
        // bypass on before, Bypass in the file: the host hears nothing of Bypass
        { true, 0.0f },
        { false, 1.0f },
        { true, 1.0f },
        { false, 0.0f },
    };

    for (const auto& [on, inFile] : cases)
    {
        SCOPED_TRACE (juce::String (on ? "on" : "off") + ", file " + juce::String (inFile));
        writePreset (user.getChildFile ("Bypassing.qel"), { { "Bypass", inFile }, { "Attack", 1.5f } });
        set ("Bypass", on ? 1.0f : 0.0f);
        // Setting Bypass sends notifications of its own; they are pumped out before the counters
        // are zeroed.
        pumpMessages (20);
        gestures.begun = gestures.ended = gestures.changed = 0;

        e.loadPresetByName ("User/Bypassing");
        pumpMessages (30);

        EXPECT_EQ (get ("Bypass"), on ? 1.0f : 0.0f);
        EXPECT_NEAR (get ("Attack"), 1.5f, 1e-4f);
        EXPECT_EQ (gestures.begun, 0);
        EXPECT_EQ (gestures.ended, 0);
        EXPECT_EQ (gestures.changed, 0);
        // The editor's cached bypass flag follows the parameter, which has not changed.
        EXPECT_EQ (e.bypassed.load(), on);
    }

    processor->removeListener (&gestures);
}

TEST_F (PresetFlows, DisplayShowsTheActivePresetAndItsChanges)
{
    writePreset (user.getChildFile ("Drums/Kick.qel"), { { "Attack", 1.5f } });
    writePreset (root.getChildFile ("Solo.qel"), { { "Attack", 1.5f } });
    auto& e = openEditor();

    e.loadPresetByName ("User/Drums/Kick");
    pumpMessages (30);
    // Only the last part of the key is shown, with one space on each side.
    EXPECT_EQ (display(), " Kick ");

    set ("Attack", 3.0f);
    pumpMessages (30);
    // Changing a value appends the " *" mark. Setting Attack back to 1.5 removes it, so dirtiness
    // is judged by the values and not by the fact that a change happened.
    EXPECT_EQ (display(), " Kick * ");

    set ("Attack", 1.5f);
    pumpMessages (30);
    EXPECT_EQ (display(), " Kick ") << "back at the preset's value";

    e.loadPresetByName ("Solo");
    pumpMessages (30);
    EXPECT_EQ (display(), " Solo ") << "a key without a folder is shown whole";

    // The preset's file disappears: the display says Default and the key goes.
    e.loadPresetByName ("User/Drums/Kick");
    pumpMessages (30);
    // The file is deleted and the display refreshed. The display falls back to " Default ", and
    // both the processor's key and the editor's cache are cleared.
    user.getChildFile ("Drums/Kick.qel").deleteFile();
    e.requestDisplayRefresh();
    pumpMessages (30);
    EXPECT_EQ (display(), " Default ");
    EXPECT_EQ (processor->getPresetKey (0), "");
    EXPECT_EQ (e.slotKeyCache[0], "");
}

TEST_F (PresetFlows, DisplayShortensALongNameButNeverTheDirtyMark)
{
    // Eleven repeats of a right-to-left sample, cut to 64 characters, as long as the Latin name in
    // the loop.
    const auto hebrew = juce::String::repeatedString (scriptSamples().front().text() + " ", 11).substring (0, 64);
    auto& e = openEditor();

    for (const auto& name : { juce::String ("Massive Parallel Drum Bus Crush For The Big Live Room And Plates"), hebrew })
    {
        // an isolated right-to-left name is closed again after the dots, before the mark
        const auto isolated = gui::isolateTextDirection (name);
        // Isolation leaves the Latin name unchanged, so its shortened text ends in plain dots.
        const auto dots = isolated == name ? juce::String ("...") : "..." + juce::String::charToString (0x2069);

        writePreset (user.getChildFile (name + ".qel"), { { "Attack", 1.5f } });
        e.loadPresetByName ("User/" + name);
        pumpMessages (30);
        // display() gives the full text, while getShownText() gives what fits the button,
        // shortened.
        ASSERT_EQ (display(), " " + isolated + " ");
        EXPECT_TRUE (e.presetDisplayButton.getShownText().endsWith (dots + " ")) << e.presetDisplayButton.getShownText();

        set ("Attack", 3.0f);
        pumpMessages (30);
        ASSERT_EQ (display(), " " + isolated + " * ");
        // Shortening removes characters of the name only; " * " stays at the end.
        EXPECT_TRUE (e.presetDisplayButton.getShownText().endsWith (dots + " * ")) << e.presetDisplayButton.getShownText();
    }

    // a name that fits is shown whole, mark and all
    writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5f } });
    e.loadPresetByName ("User/Kick");
    set ("Attack", 3.0f);
    pumpMessages (30);
    // Kick fits the button, so the shown text is the full text.
    EXPECT_EQ (e.presetDisplayButton.getShownText(), " Kick * ");
}

TEST_F (PresetFlows, LoadShowsTheModesAndFlashesTheDisplay)
{
    struct Case
    {
        float limiterMode, mod;
        const char* safeText;
        const char* modText;
    };

    // Limiter mode values 0, 1 and 2 show OFF, SAFE and AGGRO. MOD shows CLASSIC at 0 and VINTAGE
    // at 1, and modOn is set when MOD is above 0.5.
    const Case cases[] {
        { 0.0f, 0.0f, "OFF", "CLASSIC" },
        { 1.0f, 1.0f, "SAFE", "VINTAGE" },
        { 2.0f, 0.0f, "AGGRO", "CLASSIC" },
        { 2.0f, 1.0f, "AGGRO", "VINTAGE" },
    };

    auto& e = openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.safeText + juce::String (" ") + c.modText);
        writePreset (user.getChildFile ("Modes.qel"), { { "SafeLimiterMode", c.limiterMode }, { "MOD", c.mod } });
        e.loadPresetByName ("User/Modes");

        EXPECT_EQ (e.safeModeButton.getButtonText(), c.safeText);
        // The mode index is also stored as a property on the button.
        EXPECT_EQ ((int) e.safeModeButton.getProperties()[gui::BarButton::modeIndexProperty], (int) c.limiterMode);
        EXPECT_EQ (e.modButton.getButtonText(), c.modText);
        EXPECT_EQ (e.modOn.load(), c.mod > 0.5f);

        // No messages are pumped after the load, so the flash is already running when
        // loadPresetByName returns.
        EXPECT_TRUE (e.loadFlashOverlay.isVisible());
        EXPECT_EQ (e.loadFlashOverlay.getBounds(), e.presetDisplayButton.getBounds());
        EXPECT_EQ (e.loadFlashOverlay.peakAlpha, 0.4f);
        EXPECT_EQ (e.loadFlashOverlay.fadeInMs, 50);
        EXPECT_EQ (e.loadFlashOverlay.fadeOutMs, 300);
        // A higher child index puts the flash in front of the display.
        EXPECT_GT (e.getIndexOfChildComponent (&e.loadFlashOverlay), e.getIndexOfChildComponent (&e.presetDisplayButton));

        // Waits for the flash timer to stop, so each case sees a flash of its own start.
        pumpUntil ([&e] { return ! e.loadFlashOverlay.isTimerRunning(); });
    }
}

TEST_F (PresetFlows, ValuesThatAreNotFiniteNumbersAreNotApplied)
{
    auto& e = openEditor();

    for (const auto* text : nonFiniteTexts)
    {
        SCOPED_TRACE (text);
        // InGain goes back to 3 before each load, so any use of the broken value would show.
        set ("InGain", 3.0f);

        // The file has a valid Attack and an InGain entry whose value is the text.
        auto tree = makeParamTree ({ { "Attack", 7.5 } });
        auto* broken = tree.createNewChildElement ("PARAM");
        broken->setAttribute ("id", "InGain");
        broken->setAttribute ("value", text);
        ASSERT_TRUE (tree.writeTo (user.getChildFile ("Broken.qel")));

        e.loadPresetByName ("User/Broken");
        pumpMessages (30);

        EXPECT_TRUE (allParametersFinite (*processor));
        EXPECT_FLOAT_EQ (get ("InGain"), 3.0f) << "a refused value counts as not listed";
        EXPECT_FLOAT_EQ (get ("Attack"), 7.5f) << "the rest of the file is applied";
        EXPECT_FLOAT_EQ ((float) e.inGainKnob.getValue(), 3.0f) << "the knob shows a number";
        EXPECT_EQ (processor->getPresetKey (0), "User/Broken");
        EXPECT_EQ (display(), " Broken ");
        // No notice opens, because one bad value does not make the load fail.
        EXPECT_EQ (e.openOverlayCount.load(), 0) << "the preset did load";
        EXPECT_TRUE (playsFiniteAudio (*processor));
    }
}

TEST_F (PresetFlows, NaNFromTheHostNeverReachesTheWindowAPresetOrTheOtherSlot)
{
    auto& e = openEditor();
    set ("InGain", 4.0f);
    set ("RatioFloat", 8.0f);
    set ("DualMono", 1.0f);
    pumpMessages (30);

    // The host's automation arrives on a thread of its own, as JUCE's VST3 client passes it on.
    std::thread hostThread ([this]
    {
        // Every parameter is set to NaN from outside the message thread, and each keeps its
        // previous finite value.
        for (auto* p : processor->getParameters())
            p->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    });
    hostThread.join();
    // The change messages posted from that thread are delivered before the knobs and the display
    // are checked.
    pumpMessages (100);

    EXPECT_TRUE (allParametersFinite (*processor));
    EXPECT_FLOAT_EQ ((float) e.inGainKnob.getValue(), 4.0f) << "the knob shows the value kept";
    EXPECT_FLOAT_EQ ((float) e.ratioFader.getValue(), 8.0f);
    EXPECT_TRUE (e.dualMonoButton.getToggleState());
    EXPECT_FALSE (display().containsIgnoreCase ("nan"));

    // Neither "Copy A to B" nor a saved preset carries anything but numbers.
    processor->copySlot (0, 1);
    juce::MemoryBlock slotB;
    processor->getSlotState (1, slotB);
    const auto tree = juce::AudioProcessor::getXmlFromBinary (slotB.getData(), (int) slotB.getSize());
    ASSERT_NE (tree, nullptr);

    for (const auto* entry : tree->getChildIterator())
        EXPECT_TRUE (std::isfinite (entry->getDoubleAttribute ("value"))) << entry->getStringAttribute ("id");

    e.writeUserPreset ("User/After NaN");
    const auto saved = user.getChildFile ("After NaN.qel");
    ASSERT_TRUE (saved.existsAsFile());
    // The saved file holds no "nan" text, and InGain keeps its last finite value.
    EXPECT_FALSE (saved.loadFileAsString().containsIgnoreCase ("nan"));
    EXPECT_FLOAT_EQ (presetValue (saved, "InGain"), 4.0f);
    EXPECT_TRUE (playsFiniteAudio (*processor));
}

TEST_F (PresetFlows, PresetThatCannotBeReadIsReportedAndChangesNothing)
{
    writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5f } });
    user.getChildFile ("Text.qel").replaceWithText ("just some words");
    user.getChildFile ("Page.qel").replaceWithText ("<html><body>not a preset</body></html>");
    // A symbolic link to the text file, so a followed link is refused as well.
    ASSERT_TRUE (user.getChildFile ("Text.qel").createSymbolicLink (user.getChildFile ("Words.qel"), true));
    juce::StringArray keys { "User/Text", "User/Page", "User/Words" };

   #if ! JUCE_WINDOWS
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (user.getChildFile ("Zero.qel"), true));
    keys.add ("User/Zero");   // endless: refused without being read
   #endif

    // Nested deeper than a recursive parser survives, also behind overlapping comment and
    // instruction marks, within the size limit and beyond it.
    for (const auto levels : hostileNestingLevels)
    {
        // Each nesting level gives several byte forms, and each is written as a preset of its own.
        const auto forms = deeplyNestedXmlForms ("PARAMETERS_V2", levels);

        for (size_t form = 0; form < forms.size(); ++form)
        {
            // Names such as Deep<levels>-<form> keep every form apart.
            const auto name = "Deep" + juce::String (levels) + "-" + juce::String ((int) form);
            ASSERT_TRUE (user.getChildFile (name + ".qel").replaceWithData (forms[form].data(), forms[form].size()));
            keys.add ("User/" + name);
        }
    }

    auto& e = openEditor();

    for (const auto& key : keys)
    {
        SCOPED_TRACE (key);
        // Before each bad key, User/Kick is loaded and edited. The failed load must then leave the
        // key, the cache, the value and the dirty mark as they were.
        e.loadPresetByName ("User/Kick");
        set ("Attack", 3.0f);
        pumpUntil ([this] { return display() == " Kick * "; });

        e.loadPresetByName (key);

        auto* notice = waitForDialog<ConfirmContent>();
        ASSERT_NE (notice, nullptr);
        expectDialogTexts (*notice, "Load Preset",
                           "\"" + key + "\" could not be read. It is not a preset file, or it cannot be opened.", "OK", {});
        EXPECT_FLOAT_EQ (get ("Attack"), 3.0f) << "nothing loaded, nothing in its place";
        EXPECT_EQ (processor->getPresetKey (0), "User/Kick");
        EXPECT_EQ (e.slotKeyCache[0], "User/Kick");
        EXPECT_EQ (display(), " Kick * ");

        // The notice is dismissed and the test waits until no overlay is left, so notices do not
        // pile up across keys.
        notice->confirmButton.triggerClick();
        pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });
    }
}

TEST_F (PresetFlows, UnreadablePresetFileIsReported)
{
    const auto locked = writePreset (user.getChildFile ("Locked.qel"), { { "Attack", 1.5f } });
    const std::filesystem::path lockedPath (locked.getFullPathName().toStdString());
    // With no permissions at all, the file cannot be opened by an ordinary user.
    std::filesystem::permissions (lockedPath, std::filesystem::perms::none);

    // If the file still opens, permissions are not enforced. They are restored so the folder can
    // be cleaned up, and the test is skipped.
    if (juce::FileInputStream (locked).openedOk())
    {
        std::filesystem::permissions (lockedPath, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this process ignores file permissions (running as root); the unprivileged run covers it";
    }

    auto& e = openEditor();
    set ("Attack", 3.0f);
    e.loadPresetByName ("User/Locked");

    auto* notice = waitForDialog<ConfirmContent>();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->titleLabel.getText(), "Load Preset");
    EXPECT_FLOAT_EQ (get ("Attack"), 3.0f);
    EXPECT_NE (processor->getPresetKey (0), "User/Locked");
    // Permissions are restored so that cleanup can remove the file.
    std::filesystem::permissions (lockedPath, std::filesystem::perms::owner_all);
}

//==============================================================================
TEST_F (PresetFlows, SaveProposesTheCurrentUserPresetsName)
{
    writePreset (user.getChildFile ("Kick.qel"), {});
    writePreset (user.getChildFile ("Drums/Snare.qel"), {});
    writePreset (root.getChildFile ("Solo.qel"), {});
    auto& e = openEditor();

    // User presets, also one in a subfolder, and a root-level preset propose their last name part.
    // A factory key or no key proposes "My Preset".
    const std::pair<const char*, const char*> cases[] {
        { "User/Kick", "Kick" },
        { "User/Drums/Snare", "Snare" },
        { "Solo", "Solo" },
        { "Factory/Default", "My Preset" },
        { "", "My Preset" },
    };

    for (const auto& [key, proposed] : cases)
    {
        SCOPED_TRACE (key);
        // The key is set in both the processor and the editor's cache.
        processor->setPresetKey (0, key);
        e.slotKeyCache[0] = key;
        e.requestSavePreset();
        EXPECT_EQ (e.openOverlayCount.load(), 0) << "the dialog opens from a posted message";

        auto* dialog = waitForDialog<PresetNameContent>();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->titleLabel.getText(), "Save Preset");
        EXPECT_EQ (dialog->messageLabel.getText(), "Enter a name for the new preset");
        EXPECT_EQ (dialog->textEditor.getText(), proposed);

        dialog->cancelButton.triggerClick();
        pumpMessages (20);
        EXPECT_EQ (e.openOverlayCount.load(), 0);
    }

    // Only Kick and Drums/Snare are counted under User, since the search is recursive and Solo
    // lies at the root. Every case was cancelled.
    EXPECT_EQ (user.findChildFiles (juce::File::findFiles, true, "*.qel").size(), 2) << "cancelled: nothing written";
}

TEST_F (PresetFlows, SaveWritesAndLoadsTheNewPreset)
{
    auto& e = openEditor();
    set ("Attack", 3.3f);
    pumpMessages (30);
    // Changing Attack marks the default preset as changed.
    EXPECT_EQ (display(), " Default * ");

    // Leading and trailing spaces are trimmed from the name before it becomes a file name.
    saveAs ("  Lead Vox ");

    const auto file = user.getChildFile ("Lead Vox.qel");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_NEAR (presetValue (file, "Attack"), 3.3f, 1e-4f);
    EXPECT_EQ (processor->getPresetKey (0), "User/Lead Vox");
    // The saved preset becomes the slot's clean baseline.
    EXPECT_FALSE (processor->isSlotDirty (0));
    EXPECT_EQ (display(), " Lead Vox ");
    EXPECT_EQ (e.openOverlayCount.load(), 0);
}

TEST_F (PresetFlows, SavingOverAnExistingPresetAsksFirst)
{
    const auto kick = writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5f } });
    const auto original = kick.loadFileAsString();
    auto& e = openEditor();
    set ("Attack", 3.3f);

    // "Kick?" comes out of the name cleaner as "Kick", so both ask; so do names that differ
    // only in letter case, which would otherwise sit beside "Kick" on a case-sensitive disk.
    for (const auto* typed : { "Kick", "Kick?", "kick", "KICK" })
    {
        SCOPED_TRACE (typed);
        saveAs (typed);

        auto* question = waitForDialog<ConfirmContent>();
        ASSERT_NE (question, nullptr);
        expectDialogTexts (*question, "Overwrite Preset", "\"User/Kick\" already exists. Overwrite it?", "OVERWRITE", "CANCEL");

        question->cancelButton.triggerClick();
        pumpMessages (30);

        EXPECT_EQ (kick.loadFileAsString(), original) << "Cancel writes nothing";
        // The slot stays on the default preset it started with.
        EXPECT_EQ (processor->getPresetKey (0), "Factory/Default") << "and loads nothing";
        EXPECT_EQ (e.openOverlayCount.load(), 0);
    }

    // Confirmed with the lowercase spelling, the existing Kick.qel is written. Only one .qel file
    // remains, and the key keeps the capitalisation on disk.
    saveAs ("kick");
    auto* question = waitForDialog<ConfirmContent>();
    ASSERT_NE (question, nullptr);
    question->confirmButton.triggerClick();
    pumpMessages (30);

    EXPECT_NE (kick.loadFileAsString(), original) << "the existing preset is the one written";
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFiles, "*.qel"), 1);
    EXPECT_EQ (processor->getPresetKey (0), "User/Kick");
    EXPECT_EQ (display(), " Kick ") << "under the name it has on disk";
    EXPECT_NEAR (get ("Attack"), 3.3f, 1e-4f);
    EXPECT_FALSE (processor->isSlotDirty (0));
}

TEST_F (PresetFlows, SavingBesideSeveralSpellingsAsksOnlyAboutTheExactName)
{
    if (! juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "file names are not case-sensitive here: two spellings of a name cannot both exist";

    // Pad.qel and pad.qel are written with the same content.
    const auto pad = writePreset (user.getChildFile ("Pad.qel"), { { "Attack", 1.5f } });
    const auto lowerPad = writePreset (user.getChildFile ("pad.qel"), { { "Attack", 1.5f } });
    const auto original = pad.loadFileAsString();
    auto& e = openEditor();

    struct Case
    {
        const char* typed;
        const char* title;
        const char* message;
        const char* confirmText;
        const char* cancelText;
    };

    // An exact spelling asks to overwrite that file. "PAD" matches both files only by letter case,
    // so no overwrite is offered, only an OK notice.
    const Case cases[] {
        { "Pad", "Overwrite Preset", "\"User/Pad\" already exists. Overwrite it?", "OVERWRITE", "CANCEL" },
        { "pad", "Overwrite Preset", "\"User/pad\" already exists. Overwrite it?", "OVERWRITE", "CANCEL" },
        { "PAD", "Save Preset", "\"PAD\" matches several presets that differ only in letter case. Save it under another name.",
          "OK", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        saveAs (c.typed);

        auto* dialog = waitForDialog<ConfirmContent>();
        ASSERT_NE (dialog, nullptr);
        expectDialogTexts (*dialog, c.title, c.message, c.confirmText, c.cancelText);

        (c.cancelText[0] != 0 ? dialog->cancelButton : dialog->confirmButton).triggerClick();
        // The cancel button is used where there is one and OK elsewhere; the test then waits until
        // every overlay has closed.
        pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });
    }

    EXPECT_EQ (pad.loadFileAsString(), original);
    EXPECT_EQ (lowerPad.loadFileAsString(), original);
    EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFiles, "*.qel"), 2) << "nothing written";
}

TEST_F (PresetFlows, OverwriteQuestionNamesAPresetThatOnlyLooksLikeTheLoadedOne)
{
    // Each of these presets shows as "Kick" and proposes the name "Kick", which leads to
    // User/Kick. When that is not the preset loaded, only the full key tells the user
    // which file OVERWRITE replaces.
    struct Case
    {
        const char* loadedKey;
        const char* lookAlike;   // below the root; null: the loaded preset is User/Kick itself
        const char* question;
        bool needsCaseSensitiveNames;
    };

    // The look-alikes are a User subfolder, another root folder, and a root folder USER that
    // differs from User only by case. In the last case User/Kick itself is loaded, so the short
    // name is enough.
    const Case cases[] {
        { "User/Drums/Kick", "User/Drums/Kick.qel", "\"User/Kick\" already exists. Overwrite it?", false },
        { "Mine/Kick", "Mine/Kick.qel", "\"User/Kick\" already exists. Overwrite it?", false },
        { "USER/Kick", "USER/Kick.qel", "\"User/Kick\" already exists. Overwrite it?", true },
        { "User/Kick", nullptr, "\"Kick\" already exists. Overwrite it?", false },
    };

    for (const auto& c : cases)
    {
        if (c.needsCaseSensitiveNames && ! juce::File::areFileNamesCaseSensitive())
            continue;   // USER would be the user folder itself

        // Each case runs once cancelled and once confirmed.
        for (const auto overwrite : { false, true })
        {
            SCOPED_TRACE (juce::String (c.loadedKey) + (overwrite ? ", OVERWRITE" : ", CANCEL"));
            resetPresetFolders();
            const auto kick = writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5 }, { "Drive", 0.0 } });
            juce::File lookAlike, ownFolder;

            if (c.lookAlike != nullptr)
            {
                lookAlike = writePreset (root.getChildFile (c.lookAlike), { { "Attack", 2.5 }, { "Drive", 0.0 } });
                // The top folder of the look-alike, to be removed after the case.
                ownFolder = root.getChildFile (juce::String (c.lookAlike).upToFirstOccurrenceOf ("/", false, false));
            }

            // Removes that folder unless it is the User folder itself, which also holds Kick.qel.
            const juce::ScopeGuard removeOwnFolder { [&]
            {
                if (ownFolder != juce::File() && ownFolder != user)
                    ownFolder.deleteRecursively();
            } };
            const auto kickBefore = kick.loadFileAsString();
            // In the last case lookAlike is an empty File, so both reads give empty text and the
            // later comparison still holds.
            const auto lookAlikeBefore = lookAlike.loadFileAsString();

            auto& e = openEditor();
            ASSERT_TRUE (e.loadPresetByName (c.loadedKey));
            set ("Drive", 0.7f);
            pumpMessages (30);
            // Drive 0.7 is in no file, so it marks the loaded preset as changed.
            ASSERT_EQ (display(), " Kick * ");

            e.requestSavePreset();
            auto* nameDialog = waitForDialog<PresetNameContent>();
            ASSERT_NE (nameDialog, nullptr);
            EXPECT_EQ (nameDialog->textEditor.getText(), "Kick");
            nameDialog->confirmButton.triggerClick();

            auto* question = waitForDialog<ConfirmContent>();
            ASSERT_NE (question, nullptr);
            expectDialogTexts (*question, "Overwrite Preset", c.question, "OVERWRITE", "CANCEL");
            (overwrite ? question->confirmButton : question->cancelButton).triggerClick();
            pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });

            EXPECT_EQ (lookAlike.loadFileAsString(), lookAlikeBefore) << "a preset the question did not name";

            if (overwrite)
            {
                EXPECT_NEAR (presetValue (kick, "Drive"), 0.7f, 1e-4f) << "the preset the question named";
                // Overwriting writes the live state: Attack as the loaded preset set it, and Drive
                // 0.7.
                EXPECT_NEAR (presetValue (kick, "Attack"), get ("Attack"), 1e-4f);
                EXPECT_EQ (processor->getPresetKey (0), "User/Kick");
                EXPECT_EQ (display(), " Kick ");
                EXPECT_NEAR (get ("Drive"), 0.7f, 1e-4f);
            }
            else
            {
                EXPECT_EQ (kick.loadFileAsString(), kickBefore);
                // Cancel keeps the loaded key and its dirty state.
                EXPECT_EQ (processor->getPresetKey (0), c.loadedKey);
                EXPECT_TRUE (processor->isSlotDirty (0));
            }

            // The recursive search for "*" counts Kick.qel, plus the look-alike when it lies
            // inside User; any extra file written would raise the count.
            const auto userPresets = lookAlike.isAChildOf (user) ? 2 : 1;
            EXPECT_EQ (user.findChildFiles (juce::File::findFiles, true, "*").size(), userPresets) << "nothing written beside them";
        }
    }
}

TEST_F (PresetFlows, OverwriteReplacesOnlyTheFileItsQuestionNamed)
{
    if (! juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "file names are not case-sensitive here: two spellings of a name cannot both exist";

    // "kick" leads to User/Kick, the one preset spelt like it. While the question is open, a
    // preset spelt exactly "kick" is copied in by hand, and the name now leads to that one.
    const auto kick = writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5 } });
    const auto kickBefore = kick.loadFileAsString();
    auto& e = openEditor();
    set ("Drive", 0.7f);
    saveAs ("kick");

    auto* question = waitForDialog<ConfirmContent>();
    ASSERT_NE (question, nullptr);
    expectDialogTexts (*question, "Overwrite Preset", "\"User/Kick\" already exists. Overwrite it?", "OVERWRITE", "CANCEL");

    // This file is written after the question has opened.
    const auto copiedIn = writePreset (user.getChildFile ("kick.qel"), { { "Attack", 2.5 } });
    const auto copiedBefore = copiedIn.loadFileAsString();
    question->confirmButton.triggerClick();

    // The answer replaces neither: the question comes again, naming the file the name leads to now.
    auto* again = waitForDialog<ConfirmContent> (question);
    ASSERT_NE (again, nullptr);
    expectDialogTexts (*again, "Overwrite Preset", "\"User/kick\" already exists. Overwrite it?", "OVERWRITE", "CANCEL");
    EXPECT_EQ (kick.loadFileAsString(), kickBefore);
    EXPECT_EQ (copiedIn.loadFileAsString(), copiedBefore);

    again->confirmButton.triggerClick();
    pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });

    EXPECT_NEAR (presetValue (copiedIn, "Drive"), 0.7f, 1e-4f) << "the file the second question named";
    EXPECT_EQ (kick.loadFileAsString(), kickBefore);
    // The key takes the exact spelling of the copied-in file.
    EXPECT_EQ (processor->getPresetKey (0), "User/kick");
    EXPECT_FALSE (processor->isSlotDirty (0));
}

TEST_F (PresetFlows, OverwriteQuestionByTheLoadedPresetsNameIsAskedAgainOnceARestoreLoadsAnother)
{
    // While User/Kick is loaded, the question names it "Kick". The host then opens a project
    // whose preset is Mine/Kick, which the display shows as "Kick" as well: the question now
    // reads as if it meant that one, so its answer may not replace User/Kick.
    const auto kick = writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5 } });
    const auto mine = writePreset (root.getChildFile ("Mine/Kick.qel"), { { "Attack", 2.5 } });
    const juce::ScopeGuard removeMine { [this] { root.getChildFile ("Mine").deleteRecursively(); } };
    const auto kickBefore = kick.loadFileAsString();

    juce::MemoryBlock project;
    {
        // A separate processor loads Mine/Kick and saves its state, as a project would.
        TarnoAudioProcessor source;
        ASSERT_EQ (source.loadPresetIntoActiveSlot (mine, "Mine/Kick"), 0);
        source.getStateInformation (project);
    }

    auto& e = openEditor();
    ASSERT_TRUE (e.loadPresetByName ("User/Kick"));
    set ("Drive", 0.7f);
    saveAs ("Kick");

    auto* question = waitForDialog<ConfirmContent>();
    ASSERT_NE (question, nullptr);
    expectDialogTexts (*question, "Overwrite Preset", "\"Kick\" already exists. Overwrite it?", "OVERWRITE", "CANCEL");

    // Restoring the project moves slot 0 to Mine/Kick while the question is still open.
    processor->setStateInformation (project.getData(), (int) project.getSize());
    pumpUntil ([this] { return display() == " Kick "; });
    ASSERT_EQ (processor->getPresetKey (0), "Mine/Kick");
    question->confirmButton.triggerClick();

    // The question comes again, naming User/Kick in full; nothing is written meanwhile.
    auto* again = waitForDialog<ConfirmContent> (question);
    // This check comes before the null check, so a write is reported even when no second question
    // appears.
    EXPECT_EQ (kick.loadFileAsString(), kickBefore) << "replaced on a question that reads \"Kick\" while Mine/Kick shows";
    ASSERT_NE (again, nullptr);
    expectDialogTexts (*again, "Overwrite Preset", "\"User/Kick\" already exists. Overwrite it?", "OVERWRITE", "CANCEL");

    again->cancelButton.triggerClick();
    pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });
    EXPECT_EQ (kick.loadFileAsString(), kickBefore);
    EXPECT_EQ (presetValue (mine, "Attack"), 2.5f);
}

TEST_F (PresetFlows, RefusedNamesAndFailedSavesAreReported)
{
    // A folder where the preset file would go cannot be replaced.
    writePreset (user.getChildFile ("Stuck.qel").getChildFile ("inside.qel"), {});
    auto& e = openEditor();

    // A blank name, a reserved device name and a name of dots only are refused before anything is
    // written. "Stuck" passes the name check but cannot replace the folder.
    const std::tuple<const char*, const char*, const char*> cases[] {
        { "   ", "Invalid Name", "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces." },
        { "CON", "Invalid Name", "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces." },
        { "...", "Invalid Name", "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces." },
        { "Stuck", "Commit Error", "The preset file could not replace the target file." },
    };

    for (const auto& [typed, title, message] : cases)
    {
        SCOPED_TRACE (typed);
        saveAs (typed);

        auto* notice = waitForDialog<ConfirmContent>();
        ASSERT_NE (notice, nullptr);
        expectDialogTexts (*notice, title, message, "OK", {});

        notice->confirmButton.triggerClick();
        pumpMessages (20);
        EXPECT_EQ (e.openOverlayCount.load(), 0);
        EXPECT_EQ (processor->getPresetKey (0), "Factory/Default");
    }

    // Only inside.qel is found in User.
    EXPECT_EQ (user.findChildFiles (juce::File::findFiles, true, "*").size(), 1) << "nothing written";
}

//==============================================================================
TEST_F (PresetFlows, DeleteRemovesTheCurrentUserPreset)
{
    // Cancel first: nothing changes.
    auto* question = askToDeleteKick();
    ASSERT_NE (question, nullptr);
    auto& e = editor();
    expectDialogTexts (*question, "Delete Preset", "Are you sure you want to permanently delete\n\"User/Kick\"?",
                       "DELETE", "CANCEL");

    question->cancelButton.triggerClick();
    pumpMessages (30);
    EXPECT_TRUE (kickFile.existsAsFile());
    EXPECT_EQ (processor->getPresetKey (0), "User/Kick");

    // Then for real.
    e.requestDeletePreset();
    question = waitForDialog<ConfirmContent>();
    ASSERT_NE (question, nullptr);
    question->confirmButton.triggerClick();
    pumpMessages (30);

    EXPECT_FALSE (kickFile.exists());
    EXPECT_EQ (processor->getPresetKey (0), "Factory/Default");
    EXPECT_EQ (display(), " Default ");
    // Deleting the loaded preset loads the factory default, and the preset is gone from the list.
    EXPECT_NEAR (get ("Attack"), 5.0f, 1e-4f) << "the factory default is loaded";
    EXPECT_FALSE (listHolds ("User/Kick"));
    EXPECT_EQ (e.openOverlayCount.load(), 0);
}

TEST_F (PresetFlows, DeleteExplainsWhyThereIsNothingToDelete)
{
    // Blank keys mean nothing is selected. A key under Factory, in any letter case, is refused.
    const std::pair<const char*, const char*> cases[] {
        { "", "No preset selected. Select a preset to delete." },
        { "  ", "No preset selected. Select a preset to delete." },
        { "Factory/Default", "Factory presets cannot be deleted." },
        { "factory/Large Kick", "Factory presets cannot be deleted." },
    };

    auto& e = openEditor();
    const auto factoryPresets = factory.getNumberOfChildFiles (juce::File::findFiles);

    for (const auto& [key, message] : cases)
    {
        SCOPED_TRACE (key);
        // Only the editor's cached key is set here; the notice follows from it.
        e.slotKeyCache[0] = key;
        e.requestDeletePreset();

        auto* notice = waitForDialog<ConfirmContent>();
        ASSERT_NE (notice, nullptr);
        expectDialogTexts (*notice, "Delete Preset", message, "OK", {});

        // Return sent to the host closes the notice.
        host()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (20);
        EXPECT_EQ (e.openOverlayCount.load(), 0);
    }

    EXPECT_EQ (factory.getNumberOfChildFiles (juce::File::findFiles), factoryPresets);
}

TEST_F (PresetFlows, DeleteRemovesNothingThatTheKeyDoesNotName)
{
    if (! juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "file names are not case-sensitive here: two spellings of a name cannot both exist";

    // A session saved with "User/Kick", reopened where User holds two other spellings of it.
    const auto lowerKick = writePreset (user.getChildFile ("kick.qel"), { { "Attack", 1.5f } });
    const auto upperKick = writePreset (user.getChildFile ("KICK.qel"), { { "Attack", 2.5f } });
    // The key is stored before the editor opens, as a restored session would store it.
    processor->setPresetKey (0, "User/Kick");
    auto& e = openEditor();
    pumpMessages (30);
    EXPECT_EQ (display(), " Default ") << "the display claims neither file";

    e.requestDeletePreset();
    auto* notice = waitForDialog<ConfirmContent>();
    ASSERT_NE (notice, nullptr);
    expectDialogTexts (*notice, "Delete Preset", "No preset selected. Select a preset to delete.", "OK", {});
    notice->confirmButton.triggerClick();
    pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });

    // A question asked before the files changed.
    const std::pair<const char*, const char*> cases[] {
        { "User/Kick", "\"User/Kick\" matches several presets that differ only in letter case. Nothing was deleted." },
        { "User/Gone", "\"User/Gone\" was not found. Nothing was deleted." },
    };

    for (const auto& [key, message] : cases)
    {
        SCOPED_TRACE (key);
        // Asks directly about a key, as a question opened before the folder changed would.
        e.confirmDeletePreset (key);
        auto* question = waitForDialog<ConfirmContent>();
        ASSERT_NE (question, nullptr);
        question->confirmButton.triggerClick();

        notice = waitForDialog<ConfirmContent> (question);
        ASSERT_NE (notice, nullptr);
        expectDialogTexts (*notice, "Delete Preset", message, "OK", {});
        notice->confirmButton.triggerClick();
        pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });
    }

    // Neither spelling was deleted.
    EXPECT_TRUE (lowerKick.existsAsFile());
    EXPECT_TRUE (upperKick.existsAsFile());
}

TEST_F (PresetFlows, DeleteLeavesASlotThatNoLongerUsesThePresetAlone)
{
    auto* question = askToDeleteKick();
    ASSERT_NE (question, nullptr);
    auto& e = editor();

    // While the question is open the user goes to slot B and edits it.
    e.buttonClicked (&e.slotBButton);
    set ("Attack", 9.0f);
    pumpMessages (30);
    ASSERT_EQ (e.activeSlot(), 1);
    ASSERT_TRUE (processor->isSlotDirty (1));
    // B's key is recorded to show that the delete leaves it alone.
    const auto keyOfB = processor->getPresetKey (1);

    question->confirmButton.triggerClick();
    pumpMessages (30);

    EXPECT_FALSE (kickFile.exists()) << "the file the question named";
    EXPECT_EQ (processor->getPresetKey (1), keyOfB);
    EXPECT_TRUE (processor->isSlotDirty (1)) << "slot B keeps its edits";
    EXPECT_NEAR (get ("Attack"), 9.0f, 1e-4f);
}

TEST_F (PresetFlows, ReadOnlyUserFolderKeepsThePresetOnDelete)
{
    user.setReadOnly (true);

    // Write access after setReadOnly reveals whether protection is enforced. The folder is made
    // writable again so the question can be set up.
    if (user.hasWriteAccess())
        GTEST_SKIP() << "this process ignores write protection (running as root); the unprivileged run covers it";

    user.setReadOnly (false);
    auto* question = askToDeleteKick (3.0f);
    ASSERT_NE (question, nullptr);
    auto& e = editor();
    const auto listBefore = e.presetList.size();
    // The folder is made read-only only once the question is open, so the delete fails at
    // confirmation.
    user.setReadOnly (true);
    question->confirmButton.triggerClick();

    auto* notice = waitForDialog<ConfirmContent> (question);
    ASSERT_NE (notice, nullptr);
    expectDialogTexts (*notice, "Delete Preset", "\"User/Kick\" could not be deleted. Check folder permissions.", "OK", {});

    EXPECT_TRUE (kickFile.existsAsFile());
    EXPECT_EQ (processor->getPresetKey (0), "User/Kick");
    EXPECT_NEAR (get ("Attack"), 3.0f, 1e-4f) << "nothing loaded";
    EXPECT_TRUE (processor->isSlotDirty (0));
    EXPECT_EQ (e.presetList.size(), listBefore);
}

//==============================================================================
TEST_F (PresetFlows, SteppingPassesOverPresetsThatCannotBeRead)
{
    writePreset (user.getChildFile ("A.qel"), { { "Attack", 1.0f } });
    // An empty file, which cannot be read as a preset.
    ASSERT_TRUE (user.getChildFile ("B.qel").create());   // empty
    writePreset (user.getChildFile ("C.qel"), { { "Attack", 3.0f } });
    auto& e = openEditor();
    e.loadPresetByName ("User/A");

    // Next from A passes over B to C, and Previous from C passes back to A, with no notice for B.
    const std::tuple<juce::Button*, const char*, float> steps[] {
        { &e.nextPresetButton, "User/C", 3.0f },
        { &e.prevPresetButton, "User/A", 1.0f },
    };

    for (const auto& [button, key, attack] : steps)
    {
        SCOPED_TRACE (key);
        e.buttonClicked (button);
        pumpMessages (30);
        EXPECT_EQ (processor->getPresetKey (0), key);
        EXPECT_NEAR (get ("Attack"), attack, 1e-4f);
        EXPECT_EQ (e.openOverlayCount.load(), 0) << "no notice for the preset passed over";
    }

    // Nothing else can be read: one notice, about the neighbour, and nothing changes.
    for (const auto& file : factory.findChildFiles (juce::File::findFiles, false, "*.qel"))
        file.deleteFile();

    // With the factory presets and C gone, A's only neighbour in either direction is B.
    user.getChildFile ("C.qel").deleteFile();
    // The list is refreshed so that stepping sees the removals.
    e.refreshPresetList();
    set ("Attack", 2.0f);

    for (auto* button : { &e.nextPresetButton, &e.prevPresetButton })
    {
        e.buttonClicked (button);
        auto* notice = waitForDialog<ConfirmContent>();
        ASSERT_NE (notice, nullptr);
        expectDialogTexts (*notice, "Load Preset",
                           "\"User/B\" could not be read. It is not a preset file, or it cannot be opened.", "OK", {});
        pumpMessages (30);
        // The notice is still open: exactly one overlay.
        EXPECT_EQ (e.openOverlayCount.load(), 1);
        EXPECT_EQ (processor->getPresetKey (0), "User/A");
        EXPECT_NEAR (get ("Attack"), 2.0f, 1e-4f);

        notice->confirmButton.triggerClick();
        pumpUntil ([&e] { return e.openOverlayCount.load() == 0; });
    }
}

//==============================================================================
TEST_F (PresetFlows, ClosingTheEditorMidFlowDoesNothing)
{
    const auto kick = writePreset (user.getChildFile ("Kick.qel"), {});

    // The save prompt is still a posted message.
    openEditor().requestSavePreset();
    // The editor closes before the posted save message runs; pumping then delivers it with the
    // editor gone.
    closeEditor();
    pumpMessages (30);

    // The name dialog is open, Return already pressed.
    openEditor().requestSavePreset();
    auto* dialog = waitForDialog<PresetNameContent>();
    ASSERT_NE (dialog, nullptr);
    dialog->textEditor.setText ("Never");
    // Return is pressed in the field, then the editor closes before the flow ends.
    dialog->textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    closeEditor();
    pumpMessages (30);
    EXPECT_FALSE (user.getChildFile ("Never.qel").exists());

    // The delete question is open.
    auto& e = openEditor();
    e.loadPresetByName ("User/Kick");
    e.requestDeletePreset();
    ASSERT_NE (waitForDialog<ConfirmContent>(), nullptr);
    closeEditor();
    pumpMessages (30);
    // Closing with the delete question open deletes nothing.
    EXPECT_TRUE (kick.existsAsFile());

    // A parameter moving on another thread while the editor goes.
    openEditor().requestSavePreset();
    ASSERT_NE (waitForDialog<PresetNameContent>(), nullptr);
    std::atomic<bool> running { true };
    // Swaps Attack between 1 and 2 as fast as it can until running is cleared.
    std::thread mover ([this, &running]
    {
        for (int i = 0; running; ++i)
            set ("Attack", (i % 2) == 0 ? 1.0f : 2.0f);
    });
    pumpMessages (20);
    closeEditor();
    // The flag is cleared only after the close, so the changes overlap it. The thread is joined
    // before the final pump.
    running = false;
    mover.join();
    pumpMessages (30);
}

} // namespace
} // namespace tarno::test
