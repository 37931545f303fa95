// The editor window as it opens, lays out, paints and closes, built on a real processor.

#include "tests/gui/editor/EditorTestSupport.h"

#include "gui/toolkit/Theme.h"
#include "processor/ParameterIds.h"
#include "support/ButtonClicks.h"
#include "support/ComponentTestSupport.h"

#include <thread>

namespace
{
namespace Ids = tarno::ParamIds;
using tarno::test::EditorTest;
using tarno::test::pumpMessages;

using EditorWindow = EditorTest;

TEST_F (EditorWindow, OpensAtItsFixedSizeAsThePluginsOwnEditor)
{
    ASSERT_TRUE (processor->hasEditor());
    auto& e = openEditor();

    // The fixture's processor has already loaded the default preset; the editor has a fixed 896 by
    // 384 size, shares the processor's own preset manager, runs a 100 ms timer and starts with its
    // state-change counter equal to the processor's.
    EXPECT_EQ (e.getWidth(), 896);
    EXPECT_EQ (e.getHeight(), 384);
    EXPECT_FALSE (e.isResizable());
    EXPECT_EQ (e.presetManager, processor->getPresetManager());
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 100);
    EXPECT_EQ (e.lastStateChangeCount, processor->getStateChangeCounter());
}

TEST_F (EditorWindow, HeaderRowIsLaidOutFromTheRight)
{
    auto& e = openEditor();

    // The header buttons are 34 pixels square and touch within a group, with 12 pixels between
    // groups: next ends at 660 and slot A starts at 672, slot B ends at 740 and advanced starts at
    // 752, advanced ends at 786 and bypass starts at 798, and bypass ends at 848, 48 short of the
    // right edge. The preset display runs from 206 to 626 between prev and next. The dim overlay
    // covers everything below the 64-pixel header, since 64 + 320 = 384.
    const struct { juce::Component& c; juce::Rectangle<int> bounds; } expected[] {
        { e.prevPresetButton, { 172, 15, 34, 34 } },
        { e.presetDisplayButton, { 206, 15, 420, 34 } },
        { e.nextPresetButton, { 626, 15, 34, 34 } },
        { e.slotAButton, { 672, 15, 34, 34 } },
        { e.slotBButton, { 706, 15, 34, 34 } },
        { e.advancedButton, { 752, 15, 34, 34 } },
        { e.bypassButton, { 798, 15, 50, 34 } },
        { e.bypassDimOverlay, { 0, 64, 896, 320 } },
        { e.ratioValueLabel, { 409, 330, 48, 18 } },
        { e.devPage, { 456, 72, 432, 240 } },
    };

    for (const auto& x : expected)
        EXPECT_EQ (x.c.getBounds(), x.bounds) << x.c.getName();
}

TEST_F (EditorWindow, OpensShowingBypassVintageAndTheAdvancedPageAtOnce)
{
    // These settings are made before the editor exists, so the editor has to show them as it is
    // built: the overlay is at its full 0.8 alpha with no fade timer, and the vintage background
    // is fully opaque.
    set (Ids::bypass, 1.0f);
    set (Ids::vintage, 1.0f);
    processor->setUiAdvPanelOpen (true);
    auto& e = openEditor();

    EXPECT_TRUE (e.bypassDimOverlay.isVisible());
    EXPECT_FLOAT_EQ (e.bypassDimOverlay.getAlpha(), 0.8f);
    EXPECT_FALSE (e.bypassDimOverlay.isTimerRunning()) << "no fade at opening";

    EXPECT_TRUE (e.modBackground.isVisible());
    EXPECT_FLOAT_EQ (e.modBackground.getOpacity(), 1.0f);
    EXPECT_EQ (e.modButton.getButtonText(), "VINTAGE");

    EXPECT_TRUE (e.advancedPanel.isVisible());
    EXPECT_FLOAT_EQ (e.advancedPanel.getAlpha(), 1.0f);
    EXPECT_TRUE (e.advancedButton.getToggleState());
    EXPECT_EQ (e.advancedButton.getButtonText(), "-");
}

TEST_F (EditorWindow, OpensQuietWithEverythingOff)
{
    // A fresh processor with only the default preset loaded, checked as the opposite of the test
    // above.
    auto& e = openEditor();

    EXPECT_FALSE (e.bypassDimOverlay.isVisible());
    EXPECT_FLOAT_EQ (e.bypassDimOverlay.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (e.modBackground.getOpacity(), 0.0f);
    EXPECT_EQ (e.modButton.getButtonText(), "CLASSIC");
    EXPECT_FALSE (e.advancedPanel.isVisible());
    EXPECT_EQ (e.advancedButton.getButtonText(), "+");
    EXPECT_FALSE (e.infoPanel.isVisible());
    EXPECT_FALSE (e.devPage.isVisible());
    EXPECT_EQ (e.dualMonoButton.getButtonText(), "STEREO");
    EXPECT_TRUE (e.slotAButton.isSelected());
    EXPECT_FALSE (e.slotBButton.isSelected());
}

TEST_F (EditorWindow, SafeButtonShowsTheLimiterMode)
{
    const struct { float mode; const char* text; } cases[] { { 0.0f, "OFF" }, { 1.0f, "SAFE" }, { 2.0f, "AGGRO" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        set (Ids::safeLimiterMode, c.mode);
        // openEditor closes the previous editor first, so each case builds a new button from the
        // mode just set; modeIndex follows the mode as an int, while role stays "clip" in all
        // three modes.
        auto& e = openEditor();

        EXPECT_EQ (e.safeModeButton.getButtonText(), c.text);
        EXPECT_EQ ((int) e.safeModeButton.getProperties()["modeIndex"], (int) c.mode);
        EXPECT_EQ (e.safeModeButton.getProperties()["role"].toString(), "clip");
    }
}

TEST_F (EditorWindow, EveryEditorResetsTheDeveloperSettingsButKeepsV3)
{
    // The three percentages and release mode are set away from what opening gives, so the resets
    // are visible: all three percentages read 50 and release mode reads off afterwards, while V3
    // stays on and its button stays enabled.
    processor->setDevPercentages (10.0f, 90.0f, 0.0f);
    processor->setDevReleaseMode (true);
    processor->setDevV3 (true);

    auto& e = openEditor();

    EXPECT_FLOAT_EQ (processor->devSpeedPercent.load(), 50.0f);
    EXPECT_FLOAT_EQ (processor->devTailPercent.load(), 50.0f);
    EXPECT_FLOAT_EQ (processor->devDcPercent.load(), 50.0f);
    EXPECT_FALSE (processor->devReleaseMode.load());
    EXPECT_TRUE (processor->devV3.load());

    EXPECT_TRUE (e.v3Button.getToggleState());
    EXPECT_TRUE (e.v3Button.isEnabled());
    EXPECT_FALSE (e.relAltButton.getToggleState());
    // With release mode reset to off, the alternate release button is both unchecked and disabled.
    EXPECT_FALSE (e.relAltButton.isEnabled());

    for (auto* knob : { &e.devSpeedKnob, &e.devTailKnob, &e.devDcKnob })
        EXPECT_DOUBLE_EQ (knob->getValue(), 50.0);
}

TEST_F (EditorWindow, MonoLayoutShowsMonoAndDisablesTheChannelModeButton)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // With mono buses, the channel mode button reads MONO and cannot be pressed.
    ASSERT_TRUE (processor->setBusesLayout (mono));

    auto& e = openEditor();
    EXPECT_EQ (e.dualMonoButton.getButtonText(), "MONO");
    EXPECT_FALSE (e.dualMonoButton.isEnabled());

    // The host switches to stereo: the next timer tick follows.
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor->setBusesLayout (stereo));
    set (Ids::dualMono, 1.0f);

    // Nothing is pumped by hand here; pumpUntil turns the message loop until a timer tick has seen
    // the stereo layout, and the text then follows the dualMono value set to 1.
    EXPECT_TRUE (tarno::test::pumpUntil ([&] { return e.dualMonoButton.isEnabled(); }));
    EXPECT_EQ (e.dualMonoButton.getButtonText(), "DUAL MONO");
}

TEST_F (EditorWindow, PaintsTheBackgroundImageOrADarkenedFillWithoutIt)
{
    auto& e = openEditor();

    // The image fills the window at half its pixel size.
    auto withImage = tarno::test::blankImage (896, 384);
    {
        juce::Graphics g (withImage);
        e.paint (g);
    }
    // The centre pixel of the blank image is fully opaque after painting.
    EXPECT_EQ (withImage.getPixelAt (448, 200).getAlpha(), 255);

    e.backgroundImage = {};
    auto withoutImage = tarno::test::blankImage (896, 384);
    {
        juce::Graphics g (withoutImage);
        e.paint (g);
    }

    const auto base = e.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    const auto pixel = withoutImage.getPixelAt (400, 200);
    // Without the image, each channel of the fill is the look-and-feel background colour times
    // 5/9, truncated by the cast: a red of 90 gives 50.
    EXPECT_EQ (pixel.getRed(), (juce::uint8) (base.getRed() * 5.0f / 9.0f));
    EXPECT_EQ (pixel.getGreen(), (juce::uint8) (base.getGreen() * 5.0f / 9.0f));
    EXPECT_EQ (pixel.getBlue(), (juce::uint8) (base.getBlue() * 5.0f / 9.0f));
}

TEST_F (EditorWindow, WhileADialogIsOpenOnlyItIsLaidOut)
{
    auto& e = openEditor();
    auto dialog = std::make_unique<juce::Component>();
    auto* d = dialog.get();
    e.addOverlay (std::move (dialog));
    ASSERT_EQ (e.openOverlayCount.load(), 1);

    // The knob and the dialog get stray bounds first, so the test can see that resized() moved
    // only the dialog, to the full local bounds.
    e.inGainKnob.setBounds (1, 2, 3, 4);
    d->setBounds (10, 10, 10, 10);
    e.resized();

    EXPECT_EQ (d->getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.inGainKnob.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (e.getIndexOfChildComponent (d), e.getNumChildComponents() - 1) << "the dialog is in front";
}

//==============================================================================
// Closing the window while things are still moving.

TEST_F (EditorWindow, ClosingOneEditorLeavesAnotherEditorsAnimationsRunning)
{
    // A second processor and editor stay open next to the fixture's; both fade their advanced
    // pages on the one Desktop animator, so closing one editor must leave the other's fade running
    // until it reaches alpha 1.
    TarnoAudioProcessor otherProcessor;
    otherProcessor.loadDefaultPresetOnce();
    std::unique_ptr<juce::AudioProcessorEditor> otherHolder (otherProcessor.createEditor());
    auto& other = dynamic_cast<TarnoAudioProcessorEditor&> (*otherHolder);

    auto& e = openEditor();
    tarno::test::click (e.advancedButton);      // this editor's page fades in
    tarno::test::click (other.advancedButton);  // and so does the other's

    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (animator.isAnimating (&other.advancedPanel));

    closeEditor();
    EXPECT_TRUE (animator.isAnimating (&other.advancedPanel));

    EXPECT_TRUE (tarno::test::pumpUntil ([&] { return ! animator.isAnimating (&other.advancedPanel); }));
    EXPECT_FLOAT_EQ (other.advancedPanel.getAlpha(), 1.0f) << "the other page finished its fade";
}

TEST_F (EditorWindow, ClosesSafelyWithAQueuedUpdateAndParametersMovingOnAnotherThread)
{
    auto& e = openEditor();
    set (Ids::bypass, 1.0f);
    set (Ids::vintage, 1.0f);
    // Setting two parameters after opening leaves an update queued that closing has to deal with.
    ASSERT_TRUE (e.isUpdatePending());

    std::atomic<bool> stop { false };
    // Each pass moves four parameters: vintage alternates 0 and 1, the limiter mode cycles 0 to 2,
    // attack runs 1 to 50, and bypass changes every second pass since (i >> 1) & 1 gives 0, 0, 1,
    // 1.
    std::thread automation ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            set (Ids::vintage, (float) (i & 1));
            set (Ids::safeLimiterMode, (float) (i % 3));
            set (Ids::attack, (float) (1 + i % 50));
            set (Ids::bypass, (float) ((i >> 1) & 1));
        }
    });

    pumpMessages (50);
    closeEditor();
    pumpMessages (50);
    stop = true;
    automation.join();
    pumpMessages (20);
    // Nothing is asserted; the test passes when closing, pumping and joining finish without a
    // crash.
    SUCCEED();
}

} // namespace
