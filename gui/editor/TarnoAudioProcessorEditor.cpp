/*
 * Builds, lays out, paints and tears down the editor window. The constructor runs a numbered
 * sequence of steps, handing the knobs, header row, advanced page, info panel and developer page
 * to build helpers, then registers parameter listeners and starts the timer last. One list of
 * listened parameter IDs is filled once and drives both registration and removal in the
 * destructor. The destructor sets the closing flag first, so addOverlay and removeOverlay stop
 * counting while children, listeners and look-and-feels are detached. resized places fixed
 * rectangles, except while a dialog overlay is open, when it only resizes that overlay.
 */
#include "gui/editor/TarnoAudioProcessorEditor.h"

#include "gui/editor/ValueTexts.h"
#include "gui/editor/info/QueLIXHitboxLNF.h"
#include "gui/toolkit/Theme.h"
#include "gui/toolkit/dialogs/InfoKeyListener.h"
#include "processor/ParameterIds.h"

#include <BinaryData.h>

#include <thread>

using tarno::gui::Theme;
namespace ParamIds = tarno::ParamIds;

namespace
{
/** The fill of a window without its background image: the look-and-feel's background colour
    darkened to 5/9, alpha kept. */
juce::Colour darkenedFill (juce::Colour c)
{
    // Each RGB channel is scaled and truncated by the byte cast: a channel of 180 becomes 100 (180
    // * 5 / 9), and 200 becomes 111.
    constexpr float factor = 5.0f / 9.0f;
    return juce::Colour ((juce::uint8) (c.getRed() * factor),
                         (juce::uint8) (c.getGreen() * factor),
                         (juce::uint8) (c.getBlue() * factor),
                         c.getAlpha());
}

// Bounds of the main page's fixed children.
const juce::Rectangle<int> inGainBounds { 48, 160, 128, 128 };
const juce::Rectangle<int> outGainBounds { 192, 160, 128, 128 };
const juce::Rectangle<int> attackBounds { 336, 128, 64, 64 };
const juce::Rectangle<int> releaseBounds { 336, 256, 64, 64 };
const juce::Rectangle<int> ratioFaderBounds { 412, 112, 40, 227 };
const juce::Rectangle<int> driveBounds { 464, 128, 64, 64 };
const juce::Rectangle<int> detailBounds { 544, 128, 64, 64 };
const juce::Rectangle<int> depthBounds { 624, 128, 64, 64 };
const juce::Rectangle<int> gainReductionMeterBounds { 713, 116, 48, 192 };
const juce::Rectangle<int> peakMeterBounds { 793, 116, 48, 192 };
// The developer page reuses this rectangle (see resized), so the children of both pages are placed
// in coordinates relative to it.
const juce::Rectangle<int> advancedPanelBounds { 456, 72, 432, 240 };
// The MANUAL, WEBSITE and SHORTCUTS buttons are placed relative to this rectangle, not to the
// window.
const juce::Rectangle<int> infoPanelBounds { 8, 72, 240, 288 };
const juce::Rectangle<int> infoToggleBounds { 32, 0, 128, 64 };

constexpr int headerY = 15;
constexpr int headerButtonSize = 34;
// With 34 px buttons this leaves a 12 px space between neighbours; slot A and slot B are the
// exception and sit edge to edge.
constexpr int headerGap = 46;        // from one header button's left edge to the next one's
constexpr int bypassWidth = 50;
constexpr int bypassRightInset = 98; // the bypass button's left edge from the right edge
constexpr int presetBarLeft = 172;   // the "<" button
constexpr int mainPageTop = 64;      // the bypass dim leaves the header row free
} // namespace

//==============================================================================
TarnoAudioProcessorEditor::TarnoAudioProcessorEditor (TarnoAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      presetManager (p.getPresetManager())
{
    // 1. Look-and-feel, and the listener that closes the info panel on outside clicks.
    setLookAndFeel (&knobLookAndFeel);
    // Passing true makes the listener receive events from every nested child as well, so it sees a
    // click anywhere in the window.
    addMouseListener (&infoPanelAutoCloseListener, true);

    // 2. Preset keys and list.
    presetListBuilt = false;
    slotKeyCache[0] = processorRef.getPresetKey (0);
    slotKeyCache[1] = processorRef.getPresetKey (1);

    // Without a preset manager the list is not built and presetListBuilt keeps the false set just
    // above.
    if (presetManager != nullptr)
        refreshPresetList();

    // 3. Listened parameters, slot caches and the preset display.
    for (const auto* id : tarno::trackedParameterIds)
        listenedParameterIds.emplace_back (id);

    // Bypass is listened to besides the tracked IDs; this single list feeds both step 17 and the
    // removal loop in the destructor, so the two cannot drift apart.
    listenedParameterIds.emplace_back (ParamIds::bypass);
    cacheSlotKeysAndSnapshots();
    refreshPresetDisplay();

    // 4. Backgrounds, shared with other open editors through the image cache.
    loadBackgroundImages();

    // 5. The vintage layer, hidden behind everything.
    modBackground.setImage (modBackgroundImage);
    addAndMakeVisible (modBackground);
    // The layer never takes mouse clicks, so once shown it cannot block the controls above it.
    modBackground.setInterceptsMouseClicks (false, false);
    modBackground.setOpacity (0.0f);
    modBackground.setVisible (false);
    modBackground.toBack();

    // 6.-7. Knobs and fader, then the header row.
    buildKnobs();
    buildHeader();

    // 8. Flash overlays.
    addChildComponent (loadFlashOverlay);
    // Both flash overlays start hidden, since addChildComponent does not make them visible.
    loadFlashOverlay.setFillColour (Theme::white);
    loadFlashOverlay.setCornerRadius (0.0f);
    addChildComponent (slotFlashOverlay);
    slotFlashOverlay.setFillColour (juce::Colour::fromString ("FFb84444"));
    // The 12 px radius matches the corner radius given to the slot buttons in buildHeader.
    slotFlashOverlay.setCornerRadius (12.0f);

    // 9.-11. The advanced page and its controls.
    buildAdvancedPage();

    // 12.-13. The info panel and its hit area.
    buildInfoPanel();

    // 14.-15. The developer page, reset with every new editor.
    buildDeveloperPage();
    // Developer settings are reset rather than restored: each new editor forces the processor's
    // dev release mode off and pushes default slider values.
    resetDeveloperSettings();

    // 16. Version label.
    versionLabel.setText (juce::String ("TARNO v") + JucePlugin_VersionString, juce::dontSendNotification);
    versionLabel.setFont (juce::Font (tarno::gui::makeMontserratBoldFont (16.0f)));
    versionLabel.setColour (juce::Label::textColourId, Theme::accent);
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);
    // The label is a child of the advanced page, so its bounds in resized are relative to that
    // page.
    advancedPanel.addAndMakeVisible (versionLabel);

    // 17. Parameter listeners.
    registerParameterListeners();

    // 18. Meters.
    addAndMakeVisible (gainReductionMeter);
    addAndMakeVisible (peakMeter);
    // toBack puts the meters below the vintage layer for now; step 21 and resized send that layer
    // back again so it ends beneath them.
    gainReductionMeter.toBack();
    peakMeter.toBack();

    // 19. The bypass dim.
    addChildComponent (bypassDimOverlay);
    bypassDimOverlay.setInterceptsMouseClicks (false, false);
    bypassDimOverlay.setFillColour (Theme::black);
    bypassDimOverlay.setCornerRadius (0.0f);

    // 20. Fixed size.
    setResizable (false, false);
    // The size changes from empty here, so resized runs now and lays out every child built above.
    setSize (editorWidth, editorHeight);

    // 21. The vintage layer shows the MOD state at once.
    if (auto* mod = processorRef.apvts.getParameter (ParamIds::vintage))
    {
        modBackground.setVisible (true);
        // getValue is the normalised 0..1 value, so anything above half counts as on; the layer is
        // fully shown or fully transparent, with no fade, and made visible either way so opacity
        // alone hides it.
        modBackground.setOpacity (mod->getValue() > 0.5f ? 1.0f : 0.0f);
        modBackground.toBack();
    }

    // 22. Bypass dim without a fade.
    bypassed = isParameterOn (ParamIds::bypass);
    refreshOverlayOrder();

    if (bypassed)
    {
        bypassDimOverlay.setVisible (true);
        // The dim is set straight to 0.8 alpha when bypassed, and hidden at 0 otherwise, with no
        // fade at opening.
        bypassDimOverlay.setAlpha (0.8f);
    }
    else
    {
        bypassDimOverlay.setAlpha (0.0f);
        bypassDimOverlay.setVisible (false);
    }

    // 23. Keyboard.
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    // The listener holds a reference to this editor; the destructor removes and destroys it.
    infoKeyListener = std::make_unique<tarno::gui::QelDialog::InfoKeyListener> (*this);
    addKeyListener (infoKeyListener.get());

    // 24. The SAFE button's mode once more.
    if (processorRef.apvts.getParameter (ParamIds::safeLimiterMode) != nullptr)
    {
        // The button's mode property is filled from currentSafeMode and repainted so the stored
        // mode shows.
        safeModeButton.getProperties().set (BarButton::modeIndexProperty, currentSafeMode());
        safeModeButton.repaint();
    }

    // 25.-26. React only to later state changes; the timer comes last.
    lastStateChangeCount = processorRef.getStateChangeCounter();
    // Snapshotting both counters means the timer treats only increments after this point as state
    // changes, not whatever happened before the window opened.
    lastStateRestoreCount = processorRef.getStateRestoreCounter();
    // 100 ms gives ten callbacks a second.
    startTimer (100);
}

TarnoAudioProcessorEditor::~TarnoAudioProcessorEditor()
{
    // Set first: with closing true, addOverlay neither counts a new overlay nor makes it current,
    // and removeOverlay skips the count, refreshOverlayOrder and the focus handoff to an older
    // dialog.
    closing = true;
    closeStateMenu();

    // Stopped before anything is detached, so no later timer callback reaches this editor.
    stopTimer();
    removeMouseListener (&infoPanelAutoCloseListener);

    // Only this window's own animations: other editors in the host share the desktop animator.
    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
    // false leaves the panel where the animation has it now instead of moving it to the
    // animation's end.
    desktopAnimator.cancelAnimation (&advancedPanel, false);

    if (auto* box = presetMenuBox.getComponent())
        desktopAnimator.cancelAnimation (box, false);

    infoPanelAnimator.cancelAllAnimations (false);
    // Drops any queued asynchronous update, so handleAsyncUpdate cannot run for this editor
    // afterwards.
    cancelPendingUpdate();

    // The fader and the label's editor callbacks are cut apart before the members are destroyed,
    // so neither refers to the other during destruction.
    ratioFader.setValueLabel (nullptr);
    ratioValueLabel.onEditorShow = nullptr;
    ratioValueLabel.onEditorHide = nullptr;

    // Any open inline value editor is dismissed while its knob still exists.
    for (auto* knob : { &inGainKnob, &outGainKnob, &attackKnob, &releaseKnob, &ratioFader, &driveKnob,
                        &releaseShapeKnob, &mixKnob, &detailKnob, &depthKnob })
        knob->dismissInlineEditor();

    for (auto* button : { &prevPresetButton, &nextPresetButton, &presetDisplayButton, &slotAButton,
                          &slotBButton, &advancedButton, &bypassButton })
        button->removeListener (this);

    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;

    for (auto* button : { &modButton, &dualMonoButton, &safeModeButton, &trafoInButton, &trafoOutButton,
                          &manualButton, &websiteButton, &shortcutsButton })
        button->removeListener (this);

    // Removal runs for every listed ID, including any that had no parameter and so never got a
    // listener.
    for (const auto& id : listenedParameterIds)
        processorRef.apvts.removeParameterListener (id, this);

    // getComponent is null once the menu box is gone; a live box loses this editor as listener and
    // its look-and-feel before it is dismissed.
    if (auto* box = presetMenuBox.getComponent())
    {
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }

    // The dialog overlays are destroyed here, while the editor and its other children still exist.
    ownedOverlays.clear();

    // The button is detached before its look-and-feel object is destroyed, because a JUCE
    // LookAndFeel must not be deleted while a component still uses it.
    infoToggleButton.setLookAndFeel (nullptr);
    infoToggleLookAndFeel.reset();
    setLookAndFeel (nullptr);

    if (infoKeyListener != nullptr)
    {
        removeKeyListener (infoKeyListener.get());
        infoKeyListener.reset();
    }
}

//==============================================================================
void TarnoAudioProcessorEditor::paint (juce::Graphics& g)
{
    // With a valid background image the painter draws it and nothing else; otherwise the window is
    // filled with the darkened look-and-feel colour.
    if (backgroundImage.isValid())
    {
        backgroundPainter.draw (g, backgroundImage);
        return;
    }

    g.fillAll (darkenedFill (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId)));
}

void TarnoAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // While a dialog overlay is open, only it is resized and raised; every other child keeps its
    // previous bounds until a resize with no overlay open.
    if (openOverlayCount.load() > 0 && currentOverlay != nullptr)
    {
        currentOverlay->setBounds (0, 0, w, h);
        currentOverlay->toFront (true);
        return;
    }

    // The header row, laid out from the right.
    prevPresetButton.setBounds (presetBarLeft, headerY, headerButtonSize, headerButtonSize);
    // Laid out leftward from the right edge: with w = 900, bypass sits at 802, advanced at 756,
    // slot B at 710, slot A at 676 and next at 630.
    bypassButton.setBounds (w - bypassRightInset, headerY, bypassWidth, headerButtonSize);
    advancedButton.setBounds (bypassButton.getX() - headerGap, headerY, headerButtonSize, headerButtonSize);
    slotBButton.setBounds (advancedButton.getX() - headerGap, headerY, headerButtonSize, headerButtonSize);
    // Slot A is offset by the button size alone, so it touches slot B and the pair reads as one
    // split button with the mirrored corners set in buildHeader.
    slotAButton.setBounds (slotBButton.getX() - headerButtonSize, headerY, headerButtonSize, headerButtonSize);
    nextPresetButton.setBounds (slotAButton.getX() - headerGap, headerY, headerButtonSize, headerButtonSize);
    const auto displayLeft = prevPresetButton.getRight();
    // The display fills the space from prev's right edge (172 + 34 = 206) to next's left edge;
    // with w = 900 that is 630 - 206 = 424 px.
    presetDisplayButton.setBounds (displayLeft, headerY, nextPresetButton.getX() - displayLeft, headerButtonSize);

    // The main page.
    inGainKnob.setBounds (inGainBounds);
    outGainKnob.setBounds (outGainBounds);
    attackKnob.setBounds (attackBounds);
    releaseKnob.setBounds (releaseBounds);
    ratioFader.setBounds (ratioFaderBounds);
    // The value label starts 3 px left of the fader and is 8 px wider, overhanging 5 px on the
    // right: with the fader at 412 and 40 wide it spans 409 to 457 at y 330.
    ratioValueLabel.setBounds (ratioFader.getX() - 3, 330, ratioFader.getWidth() + 8, 18);
    driveKnob.setBounds (driveBounds);
    detailKnob.setBounds (detailBounds);
    depthKnob.setBounds (depthBounds);
    gainReductionMeter.setBounds (gainReductionMeterBounds);
    peakMeter.setBounds (peakMeterBounds);
    // jmax keeps the dim's height at zero rather than negative for a window shorter than 64 px.
    bypassDimOverlay.setBounds (0, mainPageTop, w, juce::jmax (0, h - mainPageTop));
    refreshOverlayOrder();

    modBackground.setBounds (0, 0, w, h);
    modBackground.toBack();

    // The advanced page.
    advancedPanel.setBounds (advancedPanelBounds);
    modButton.setBounds (48, 24, 128, 32);
    dualMonoButton.setBounds (48, 64, 128, 32);
    safeModeButton.setBounds (48, 104, 128, 32);
    scHpfControl.setBounds (48, 144, 128, 32);
    scLpfControl.setBounds (48, 184, 128, 32);
    trafoInButton.setBounds (256, 24, 128, 32);
    trafoOutButton.setBounds (256, 64, 128, 32);
    releaseShapeKnob.setBounds (240, 112, 64, 64);
    mixKnob.setBounds (336, 112, 64, 64);
    releaseShapeLabel.setBounds (240, 184, 64, 20);
    mixLabel.setBounds (336, 184, 64, 20);
    versionLabel.setBounds (224, 200, 192, 32);

    // The info panel and its hit area.
    infoToggleButton.setBounds (infoToggleBounds);
    infoPanel.setBounds (infoPanelBounds);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);

    // The developer page shares the advanced page's rectangle.
    devPage.setBounds (advancedPanel.getBounds());
    relAltButton.setBounds (48, 24, 128, 32);
    v3Button.setBounds (208, 24, 80, 32);
    devSpeedKnob.setBounds (32, 112, 64, 64);
    devTailKnob.setBounds (144, 112, 64, 64);
    devDcKnob.setBounds (256, 112, 64, 64);
    devSpeedLabel.setBounds (32, 184, 64, 20);
    devTailLabel.setBounds (144, 184, 64, 20);
    devDcLabel.setBounds (256, 184, 64, 20);
}

//==============================================================================
void TarnoAudioProcessorEditor::loadBackgroundImages()
{
    // What juce::ImageCache::getFromMemory does for each picture, except that the vintage one,
    // when it is not cached yet, decodes on a helper thread while this thread decodes the main
    // one: decoding the two large pictures is most of the time an editor takes to open.
    const auto hashCodeOf = [] (const void* data) { return (juce::int64) (juce::pointer_sized_int) data; };
    // The hash code is the address of the embedded data, the same key getFromMemory uses, so a
    // lookup of either kind finds an image cached by the other, here or by another editor.
    const auto modHashCode = hashCodeOf (BinaryData::Tarno_BG_MOD_png);
    auto mod = juce::ImageCache::getFromHashCode (modHashCode);
    std::thread decoder;

    // A decoder thread starts only on a cache miss; on a hit decoder stays default-constructed and
    // not joinable.
    if (mod.isNull())
        decoder = std::thread ([&mod]
        {
            // The lambda writes mod through a reference; this thread reads it only after join,
            // which orders the write before the read.
            mod = juce::ImageFileFormat::loadFrom (BinaryData::Tarno_BG_MOD_png, (size_t) BinaryData::Tarno_BG_MOD_pngSize);
        });

    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::TARNO_BG_png, BinaryData::TARNO_BG_pngSize);

    // join must happen before the function returns, since destroying a joinable std::thread
    // terminates the program; with no thread started, the image already cached is not added again.
    if (decoder.joinable())
    {
        decoder.join();
        juce::ImageCache::addImageToCache (mod, modHashCode);
    }

    modBackgroundImage = mod;
}

//==============================================================================
void TarnoAudioProcessorEditor::buildKnobs()
{
    // Every knob gets a bold value font; the in and out gain knobs use jost at 26, the others
    // plain at 14.
    const auto setValueFont = [] (InteractiveSlider& knob, bool jost, float height)
    {
        knob.jostValueFont = jost;
        knob.boldValueFont = true;
        knob.valueFontHeight = height;
    };

    setupKnob (inGainKnob, "red");
    setValueFont (inGainKnob, true, 26.0f);
    inGainAttachment = attachSlider (ParamIds::inGain, inGainKnob);

    setupKnob (outGainKnob, "red");
    setValueFont (outGainKnob, true, 26.0f);
    outGainAttachment = attachSlider (ParamIds::outGain, outGainKnob);

    setupKnob (attackKnob, "black");
    setValueFont (attackKnob, false, 14.0f);
    attackKnob.textFromValue = tarno::gui::formatMillisecondsOneDecimal;
    attackAttachment = attachSlider (ParamIds::attack, attackKnob);

    setupKnob (releaseKnob, "black");
    setValueFont (releaseKnob, false, 14.0f);
    releaseKnob.textFromValue = tarno::gui::formatWholeMilliseconds;
    releaseAttachment = attachSlider (ParamIds::release, releaseKnob);

    setupRatioFader();

    // Drive, release shape and mix share this setup, with percent text in both directions plus the
    // attachment; detail and depth are set up by hand below.
    const auto setUpPercentKnob = [&] (InteractiveSlider& knob, const char* knobType, const char* parameterId,
                                       std::unique_ptr<SliderAttachment>& attachment)
    {
        setupKnob (knob, knobType);
        setValueFont (knob, false, 14.0f);
        knob.textFromValue = tarno::gui::formatPercent;
        knob.valueFromText = tarno::gui::parsePercentText;
        attachment = attachSlider (parameterId, knob);
    };

    setUpPercentKnob (driveKnob, "orange", ParamIds::drive, driveAttachment);

    setupKnob (detailKnob, "orange");
    setValueFont (detailKnob, false, 14.0f);
    detailAttachment = attachSlider (ParamIds::detail, detailKnob);
    {
        // The Detail texts are percentages of the range end, which the attachment has just set.
        const auto rangeEnd = detailKnob.getMaximum();
        // rangeEnd is captured by value, so a later change of the slider's range would not reach
        // these texts.
        detailKnob.textFromValue = [rangeEnd] (double v) { return tarno::gui::formatPercentOfEnd (rangeEnd, v); };
        detailKnob.valueFromText = [rangeEnd] (const juce::String& text, double current)
        {
            return tarno::gui::parsePercentOfEndText (rangeEnd, text, current);
        };
    }

    setupKnob (depthKnob, "orange");
    setValueFont (depthKnob, false, 14.0f);
    // Depth gets no textFromValue or valueFromText here.
    depthAttachment = attachSlider (ParamIds::depth, depthKnob);

    setUpPercentKnob (releaseShapeKnob, "black", ParamIds::releaseShape, releaseShapeAttachment);
    setUpPercentKnob (mixKnob, "black", ParamIds::mix, mixAttachment);
}

void TarnoAudioProcessorEditor::buildHeader()
{
    addHeaderButton (prevPresetButton, false);
    addHeaderButton (nextPresetButton, false);
    // JUCE buttons want focus by default; turning it off keeps clicks on prev and next from taking
    // focus away from the editor, which asks for it in step 23.
    prevPresetButton.setWantsKeyboardFocus (false);
    nextPresetButton.setWantsKeyboardFocus (false);

    addHeaderButton (presetDisplayButton, false);
    presetDisplayButton.textJustification = juce::Justification::centred;
    presetDisplayButton.lightText = true;
    // The display fires on mouse-down rather than on release.
    presetDisplayButton.setTriggeredOnMouseDown (true);
    presetDisplayButton.getProperties().set (BarButton::isPresetDisplayProperty, true);

    addHeaderButton (slotAButton, false);
    addHeaderButton (slotBButton, false);
    addHeaderButton (advancedButton, true);
    addHeaderButton (bypassButton, true);

    const auto slotAActive = processorRef.isSlotAActive();
    slotAButton.setSelected (slotAActive);
    slotBButton.setSelected (! slotAActive);

    // Right-clicks open the state menu for slot 0 or 1 next to the clicked button; the destructor
    // clears both callbacks.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (0, slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (1, slotBButton); };

    // The attachment is made only when the bypass parameter exists, so bypassAttachment may stay
    // empty.
    if (processorRef.apvts.getParameter (ParamIds::bypass) != nullptr)
        bypassAttachment = std::make_unique<ButtonAttachment> (processorRef.apvts, ParamIds::bypass, bypassButton);

    prevPresetButton.lightText = true;
    nextPresetButton.lightText = true;
    presetDisplayButton.lightText = true;

    // The display has square corners so it joins prev and next into one bar; each pair gets
    // mirrored radii.
    presetDisplayButton.setCornerRadius (0.0f);
    prevPresetButton.setCornerRadii (12.0f, 0.0f, 12.0f, 0.0f);
    nextPresetButton.setCornerRadii (0.0f, 12.0f, 0.0f, 12.0f);
    slotAButton.setCornerRadii (12.0f, 0.0f, 12.0f, 0.0f);
    slotBButton.setCornerRadii (0.0f, 12.0f, 0.0f, 12.0f);
    advancedButton.setCornerRadius (12.0f);
    bypassButton.setCornerRadius (12.0f);
}

void TarnoAudioProcessorEditor::buildAdvancedPage()
{
    // 9. The page keeps its open state in the processor.
    addChildComponent (advancedPanel);
    // The open state comes from the processor, so a reopened editor shows the page as it was left;
    // the button reads - when open and + when closed.
    const auto open = processorRef.getUiAdvPanelOpen();
    advancedButton.setToggleState (open, juce::dontSendNotification);
    advancedButton.setText (open ? "-" : "+");

    if (open)
    {
        advancedPanel.setVisible (true);
        advancedPanel.setAlpha (1.0f);
        // toFront (false) raises the page without taking keyboard focus.
        advancedPanel.toFront (false);
    }
    else
    {
        advancedPanel.setAlpha (0.0f);
        advancedPanel.setVisible (false);
    }

    // 10. Toggles, the SAFE button and the sidechain controls.
    setupParameterToggle (dualMonoButton, ParamIds::dualMono, "STEREO", dualMonoAttachment);
    setupParameterToggle (modButton, ParamIds::vintage, "MOD", modAttachment);

    // The caption follows the parameter when it exists; otherwise the default text given to
    // setupParameterToggle stays.
    if (processorRef.apvts.getParameter (ParamIds::dualMono) != nullptr)
        dualMonoButton.setText (isParameterOn (ParamIds::dualMono) ? "DUAL MONO" : "STEREO");

    updateChannelModeText();

    if (processorRef.apvts.getParameter (ParamIds::vintage) != nullptr)
        modButton.setText (isParameterOn (ParamIds::vintage) ? "VINTAGE" : "CLASSIC");

    advancedPanel.addAndMakeVisible (safeModeButton);
    safeModeButton.styled = true;
    safeModeButton.setCornerRadius (12.0f);
    safeModeButton.lightText = false;
    // A click does not flip the toggle state; the editor, added as listener, receives it, and the
    // shown mode comes from currentSafeMode.
    safeModeButton.setClickingTogglesState (false);
    safeModeButton.addListener (this);
    safeModeButton.getProperties().set (BarButton::roleProperty, "clip");
    safeModeButton.getProperties().set ("roleId", 1);
    showSafeMode (currentSafeMode());

    setupSidechainControls();

    setupParameterToggle (trafoInButton, ParamIds::inTrafo, "TRAFO IN", trafoInAttachment);
    setupParameterToggle (trafoOutButton, ParamIds::outTrafo, "TRAFO OUT", trafoOutAttachment);

    // 11. Release shape and mix live on the page, with their captions.
    advancedPanel.addAndMakeVisible (releaseShapeKnob);
    advancedPanel.addAndMakeVisible (mixKnob);

    for (auto* label : { &releaseShapeLabel, &mixLabel })
    {
        label->setFont (juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)));
        label->setColour (juce::Label::textColourId, Theme::white);
        label->setJustificationType (juce::Justification::centred);
        advancedPanel.addAndMakeVisible (*label);
    }
}

void TarnoAudioProcessorEditor::buildInfoPanel()
{
    // 12. Panel and hit area.
    addChildComponent (infoPanel);
    infoPanel.setOpaque (false);

    addAndMakeVisible (infoToggleButton);
    // All four colours are transparent, so none of them paints the hit area; its drawing is left
    // to its own look-and-feel.
    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                     juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        infoToggleButton.setColour (id, juce::Colours::transparentBlack);

    infoToggleButton.setWantsKeyboardFocus (false);
    // The editor owns this look-and-feel; the destructor detaches the button before resetting it.
    infoToggleLookAndFeel = std::make_unique<tarno::gui::QueLIXHitboxLNF>();
    infoToggleButton.setLookAndFeel (infoToggleLookAndFeel.get());
    infoToggleButton.onClick = [this] { toggleInfoPanel(); };
    // The hit area was just added at the top of the z-order; this raises the advanced button above
    // it again and gives it keyboard focus.
    advancedButton.toFront (true);

    // 13. MANUAL, WEBSITE, SHORTCUTS.
    const auto addInfoButton = [this] (BarButton& button, const char* role)
    {
        addPageButton (infoPanel, button, role, true);
    };

    addInfoButton (manualButton, "manual");
    addInfoButton (websiteButton, "website");
    addInfoButton (shortcutsButton, "shortcut");
    updateShortcutsButton();
}

void TarnoAudioProcessorEditor::addPageButton (juce::Component& page, BarButton& button, const char* role, bool lightText)
{
    // Shared setup for buttons on the info and developer pages: the editor listens to their clicks
    // and the role is stored as a component property.
    page.addAndMakeVisible (button);
    button.addListener (this);
    button.setCornerRadius (12.0f);
    button.styled = true;
    button.lightText = lightText;
    button.getProperties().set (BarButton::roleProperty, role);
}

void TarnoAudioProcessorEditor::buildDeveloperPage()
{
    addChildComponent (devPage);
    devPage.setOpaque (false);

    const auto addDevSwitch = [this] (BarButton& button, const char* role)
    {
        addPageButton (devPage, button, role, false);
        // Unlike the SAFE button, developer switches flip their own toggle state on each click.
        button.setClickingTogglesState (true);
    };

    addDevSwitch (relAltButton, "devReleaseMode");
    // Each click pushes the new toggle state straight into the processor.
    relAltButton.onClick = [this] { processorRef.setDevReleaseMode (relAltButton.getToggleState()); };

    addDevSwitch (v3Button, "devV3");
    v3Button.onClick = [this] { processorRef.setDevV3 (v3Button.getToggleState()); };

    setupDevSlider (devSpeedKnob, devSpeedLabel, "SPEED");
    setupDevSlider (devTailKnob, devTailLabel, "TAIL");
    setupDevSlider (devDcKnob, devDcLabel, "DC");

    // A change on any one slider pushes all three values through pushDevSliderValues.
    for (auto* knob : { &devSpeedKnob, &devTailKnob, &devDcKnob })
        knob->onValueChange = [this] { pushDevSliderValues(); };
}

void TarnoAudioProcessorEditor::resetDeveloperSettings()
{
    // Release mode is forced off and its switch disabled, matched by setDevReleaseMode (false)
    // below; v3 keeps the processor's current state and stays enabled.
    relAltButton.setToggleState (false, juce::dontSendNotification);
    relAltButton.setEnabled (false);
    v3Button.setToggleState (processorRef.getDevV3(), juce::dontSendNotification);
    v3Button.setEnabled (true);

    // dontSendNotification skips onValueChange, so the 50s reach the processor only through the
    // explicit push at the end.
    for (auto* knob : { &devSpeedKnob, &devTailKnob, &devDcKnob })
        knob->setValue (50.0, juce::dontSendNotification);

    processorRef.setDevReleaseMode (false);
    pushDevSliderValues();
}

void TarnoAudioProcessorEditor::registerParameterListeners()
{
    // An ID with no parameter in the tree gets no listener and is skipped without error.
    for (const auto& id : listenedParameterIds)
        if (processorRef.apvts.getParameter (id) != nullptr)
            processorRef.apvts.addParameterListener (id, this);
}
