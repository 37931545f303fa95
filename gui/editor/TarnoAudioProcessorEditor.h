#pragma once

#include "gui/editor/info/InfoPanelToggleButton.h"
#include "gui/editor/presets/PresetMenuModel.h"
#include "gui/toolkit/AdvancedPanel.h"
#include "gui/toolkit/BarButton.h"
#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/EphemeralOverlay.h"
#include "gui/toolkit/GRLedBar.h"
#include "gui/toolkit/HalfScaleImage.h"
#include "gui/toolkit/InteractiveSlider.h"
#include "gui/toolkit/ModBackgroundLayer.h"
#include "gui/toolkit/PeakLedBar.h"
#include "gui/toolkit/QelKnobLookAndFeel.h"
#include "gui/toolkit/ScFilterControl.h"
#include "processor/TarnoAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace tarno::gui
{
class QueLIXHitboxLNF;

namespace QelDialog
{
    class InfoKeyListener;
}
} // namespace tarno::gui

/** The plug-in's window: a fixed 896 x 384 editor drawn over the embedded background, with the
    header row (preset browser, A/B slots, advanced page, bypass), the gain, attack, release,
    ratio, drive, detail and depth controls, two LED meters, the advanced page, the info panel,
    the developer page, flash overlays, the bypass dim and, while a dialog is open, one modal
    overlay in front of everything.

    Threads: everything runs on the message thread except parameterChanged(), which runs on
    whichever thread changes a parameter and only touches atomics. Every entry point that can
    still be reached during teardown returns at once once `closing` is set, which the destructor
    does first.

    The widgets and the state are public so that the dialog framework, the keyboard listener and
    the tests can reach them; the processor outlives the editor.
*/
class TarnoAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public juce::Button::Listener,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AsyncUpdater,
                                  public juce::Timer,
                                  public juce::ComponentListener
{
public:
    using ScFilterControl = tarno::gui::ScFilterControl;
    using ModBackgroundLayer = tarno::gui::ModBackgroundLayer;
    using BarButton = tarno::gui::BarButton;
    using InteractiveSlider = tarno::gui::InteractiveSlider;

    /** Closes the info panel when the mouse is pressed anywhere outside it and its toggle; the
        press still reaches the component under the mouse. */
    class InfoPanelAutoCloseListener : public juce::MouseListener
    {
    public:
        explicit InfoPanelAutoCloseListener (TarnoAudioProcessorEditor& e) : editor (&e) {}
        void mouseDown (const juce::MouseEvent&) override;

    private:
        TarnoAudioProcessorEditor* editor;
    };

    /** The window's fixed size. */
    static constexpr int editorWidth = 896;
    static constexpr int editorHeight = 384;

    /** Message thread; only the processor's createEditor() builds an editor. */
    explicit TarnoAudioProcessorEditor (TarnoAudioProcessor&);
    ~TarnoAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    void buttonClicked (juce::Button*) override;

    /** Any thread: only flags work for handleAsyncUpdate(). */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void handleAsyncUpdate() override;
    void timerCallback() override;

    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    //==============================================================================
    // Events and commands
    /** A short white pulse over a pressed button (level = peak alpha, 0..1). */
    void flashPressedButton (juce::Component& button, float level);
    /** True while a text field (or the ratio value entry) has the keyboard. */
    bool isTextEntryActive() const;
    /** Puts the layers back in order: background, controls, bypass dim, pages, header, flashes,
        menus, modal overlay. */
    void refreshOverlayOrder();
    /** "MONO" on a mono layout, else "STEREO" or "DUAL MONO"; enables the button on stereo. */
    void updateChannelModeText();
    /** After the host has replaced the whole state (setStateInformation, on any thread), the
        timer calls this to bring the A/B buttons, the slot caches, the Bypass dim, the advanced
        page and the SHORTCUTS setting up to date and to close an open A/B menu; its
        state-change refresh, which a restore always runs, then does the display and an open
        preset menu. */
    void followRestoredState();

    //==============================================================================
    // Overlay host of the in-window dialogs
    /** Takes a dialog host: full size, in front, with the keyboard focus; counted as open
        unless the editor is closing. Null does nothing. */
    void addOverlay (std::unique_ptr<juce::Component> overlay);
    /** Removes and deletes a dialog host; when the last one closes, refreshOverlayOrder(). */
    void removeOverlay (juce::Component* overlay);

    //==============================================================================
    // Preset list and menu
    /** Reads the preset folder into presetList (and missingPresetsNotice). The folder is read
        when the editor opens, when the preset menu opens, when "<" or ">" steps and after the
        editor's own save or delete, never on a mere state change, so a state change costs the
        same however many presets there are. */
    void refreshPresetList();
    tarno::gui::PresetMenuModel buildPresetMenuModel() const;
    /** Opens the preset menu below the preset bar, or closes an open one. */
    void showPresetMenu();
    void blockPresetMenuReopen();
    bool isPresetMenuReopenBlocked() const;
    void releaseMenuHoverLock();

    //==============================================================================
    // Preset flows
    /** What loadPresetByName() does with a preset it cannot load. */
    enum class UnloadablePreset
    {
        report,  ///< a missing preset falls back to the defaults; an unreadable one gets a notice
        skip     ///< nothing happens: no fallback, no notice, no change
    };

    /** Loads a preset into the active slot, with the fallbacks "Factory/Default" and "Default"
        for a preset that is missing; never changes Bypass. A preset file that is there but
        cannot be read changes nothing (parameters, key and display stay) and gets a notice.
        With UnloadablePreset::skip, a preset that is missing or cannot be read changes nothing
        at all, quietly. Returns true when a preset was loaded. */
    bool loadPresetByName (const juce::String& key, UnloadablePreset unloadable = UnloadablePreset::report);
    void showPresetReadNotice (const juce::String& key);
    void refreshPresetDisplay();
    void requestDisplayRefresh();
    void requestSavePreset();
    void promptSavePreset();
    void validateAndSavePreset (int result, const juce::String& text);

    /** Saves the live state as the user preset of a cleaned name: at once when no preset has
        that name, after a question when one has, never over one of several that differ from it
        only in letter case. agreedTarget is the file a question named and the user agreed to
        replace, and agreedName how the question named it: when the name leads elsewhere by now
        (a preset copied in meanwhile), or the question's name for the file would read
        differently now (a restore has loaded a preset that reads alike), nothing is written
        without a question of its own. */
    void saveUserPresetNamed (const juce::String& name, const juce::File& agreedTarget = {},
                              const juce::String& agreedName = {});

    /** The overwrite question about the file a name leads to; OVERWRITE goes back to
        saveUserPresetNamed() with that file and the name the question gave it agreed. */
    void askBeforeReplacing (const juce::String& name, const juce::File& target);

    /** How the overwrite question names a preset file: by its name alone when it is the preset
        the active slot shows, else in full, as the browser places it ("User/Kick"). */
    juce::String overwriteQuestionName (const juce::File& target) const;

    /** Writes the user preset of a key (PresetManager::findUserPresetTarget()) without asking. */
    void writeUserPreset (const juce::String& key);

    /** Writes the live state into a user preset file, then loads it; a failure gets a notice. */
    void writeUserPresetFile (const juce::File& target);
    void requestDeletePreset();
    void showNoPresetSelectedNotice();
    void showFactoryPresetDeleteNotice();
    void confirmDeletePreset (const juce::String& key);
    void handleDeleteConfirmed (int result, const juce::String& key);

    //==============================================================================
    // A/B compare menu and the slot caches
    void showStateMenu (int slot, juce::Component& button);
    void closeStateMenu();
    bool copySlotToClipboard (int slot);
    bool pasteStateIntoSlot (int slot);
    void refreshSlotFromProcessor (int slot);
    void flashSlotButton (int slot);
    void loadSlotSnapshot (int slot);
    void ensureSlotSnapshot (int slot);
    void cacheSlotKeysAndSnapshots();

    //==============================================================================
    // Info panel and developer page
    void toggleInfoPanel();
    void updateShortcutsButton();
    void pushDevSliderValues();

    //==============================================================================
    /** The active slot: 0 (A) or 1 (B). */
    int activeSlot() const noexcept { return processorRef.isSlotAActive() ? 0 : 1; }

    //==============================================================================
    // State
    int lastStateChangeCount = -1;
    int lastStateRestoreCount = 0;
    std::vector<std::unique_ptr<juce::Component>> ownedOverlays;
    TarnoAudioProcessor& processorRef;
    tarno::PresetManager* presetManager;
    bool presetListBuilt = false;
    std::atomic<bool> loadingPreset { false };
    juce::String slotKeyCache[2];
    std::vector<tarno::gui::PresetListEntry> presetList;
    /** Why presets are missing from presetList (a limit of the folder scan), shown as the preset
        menu's last row; empty when the whole folder was read. */
    juce::String missingPresetsNotice;
    std::map<juce::String, bool> presetFolderExpanded;
    juce::Component::SafePointer<juce::CallOutBox> presetMenuBox;
    juce::Component::SafePointer<juce::CallOutBox> stateMenuBox;
    /** Millisecond-counter value before which the preset menu does not reopen; compared with
        wrap-safe unsigned arithmetic. */
    juce::uint32 presetMenuReopenAfterMs = 0;
    InfoPanelAutoCloseListener infoPanelAutoCloseListener { *this };
    int lastInputChannels = -1;
    int lastOutputChannels = -1;
    juce::Image backgroundImage;
    juce::Image modBackgroundImage;
    ModBackgroundLayer modBackground;
    tarno::gui::QelKnobLookAndFeel knobLookAndFeel;
    juce::ComponentAnimator infoPanelAnimator;
    tarno::gui::EphemeralOverlay bypassDimOverlay;
    std::vector<juce::String> listenedParameterIds;
    std::map<int, std::map<juce::String, float>> snapshotCache;
    juce::SpinLock snapshotCacheLock;
    std::atomic<int> abBusyCount { 0 };

    //==============================================================================
    // Widgets
    InteractiveSlider inGainKnob, outGainKnob, attackKnob, releaseKnob, ratioFader, driveKnob,
                      releaseShapeKnob, mixKnob, detailKnob, depthKnob;
    juce::Label ratioValueLabel { {}, "ratio" };
    BarButton presetDisplayButton { "Default", juce::Font (tarno::gui::makeMontserratMediumFontWithFallback (17.0f)) };  // shows user names
    BarButton prevPresetButton { "<", juce::Font (tarno::gui::makeMontserratMediumFont (18.0f)) };
    BarButton nextPresetButton { ">", juce::Font (tarno::gui::makeMontserratMediumFont (18.0f)) };
    BarButton slotAButton { "A", juce::Font (tarno::gui::makeMontserratMediumFont (18.0f)) };
    BarButton slotBButton { "B", juce::Font (tarno::gui::makeMontserratMediumFont (18.0f)) };
    BarButton advancedButton { "+", juce::Font (tarno::gui::makeMontserratMediumFont (23.0f)) };
    BarButton bypassButton { "BYP", juce::Font (tarno::gui::makeMontserratMediumFont (18.0f)) };
    tarno::gui::AdvancedPanel advancedPanel;
    BarButton modButton { "MODERN", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    BarButton dualMonoButton { "DUAL MONO", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    BarButton safeModeButton { "SAFE", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    ScFilterControl scHpfControl, scLpfControl;
    BarButton trafoInButton { "TRAFO IN", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    BarButton trafoOutButton { "TRAFO OUT", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    juce::Label versionLabel;
    tarno::gui::AdvancedPanel infoPanel;
    tarno::gui::AdvancedPanel devPage;
    tarno::gui::InfoPanelToggleButton infoToggleButton { "InfoToggle" };
    std::unique_ptr<tarno::gui::QueLIXHitboxLNF> infoToggleLookAndFeel;
    BarButton manualButton { "MANUAL", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    BarButton websiteButton { "WEBSITE", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    BarButton shortcutsButton { "SHORTCUTS", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    BarButton relAltButton { "REL ALT", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    BarButton v3Button { "v3", juce::Font (tarno::gui::makeMontserratMediumFont (15.0f)) };
    InteractiveSlider devSpeedKnob, devTailKnob, devDcKnob;
    juce::Label devSpeedLabel, devTailLabel, devDcLabel;
    juce::Label releaseShapeLabel { {}, "dc" };
    juce::Label mixLabel { {}, "mix" };
    tarno::gui::EphemeralOverlay loadFlashOverlay;
    tarno::gui::EphemeralOverlay pressFlashOverlay;
    tarno::gui::EphemeralOverlay slotFlashOverlay;
    tarno::gui::PeakLedBar peakMeter { processorRef };
    tarno::gui::GRLedBar gainReductionMeter { processorRef };

    //==============================================================================
    // Attachments (empty when the parameter state has no parameter of the ID)
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> inGainAttachment, outGainAttachment, attackAttachment,
                                      releaseAttachment, ratioAttachment, driveAttachment,
                                      releaseShapeAttachment, mixAttachment, detailAttachment,
                                      depthAttachment;
    std::unique_ptr<ButtonAttachment> modAttachment, bypassAttachment, dualMonoAttachment,
                                      trafoInAttachment, trafoOutAttachment;

    //==============================================================================
    // Remaining state
    std::atomic<int> openOverlayCount { 0 };
    juce::Component::SafePointer<juce::Component> currentOverlay;
    std::atomic<bool> pendingBypassUpdate { false };
    std::atomic<bool> pendingModUpdate { false };
    std::atomic<bool> pendingSafeModeUpdate { false };
    std::atomic<bool> pendingDualMonoUpdate { false };
    std::atomic<bool> displayRefreshPending { false };
    std::atomic<bool> pendingParameterTouched { false };
    bool devPageVisible = false;
    std::unique_ptr<tarno::gui::QelDialog::InfoKeyListener> infoKeyListener;
    std::atomic<bool> bypassed { false };
    std::atomic<bool> modOn { false };
    std::atomic<bool> closing { false };

private:
    //==============================================================================
    // Control wiring
    void setupKnob (InteractiveSlider& knob, const juce::String& knobType);
    void addHeaderButton (BarButton& button, bool clickingTogglesState);
    void setupParameterToggle (BarButton& button, const juce::String& parameterId, const juce::String& text,
                               std::unique_ptr<ButtonAttachment>& attachment);
    void setupDevSlider (InteractiveSlider& knob, juce::Label& label, const juce::String& name);
    void setupRatioFader();
    void setupSidechainControls();
    void prepareRatioLabelEditor();
    void commitRatioLabelText();
    std::unique_ptr<SliderAttachment> attachSlider (const juce::String& parameterId, InteractiveSlider& slider);

    //==============================================================================
    // Events
    /** Switches to slot A (0) or B (1) with abBusyCount raised for the duration. */
    void switchToSlot (int target);
    /** "<" (-1) and ">" (+1): loads the next preset of the list in that direction, wrapping
        round; presets that cannot be read are passed over. Only when no other preset can be
        read does the neighbour's notice show, and nothing changes. */
    void stepPreset (int direction);
    void cycleSafeMode();
    void toggleAdvancedPageFromClick();
    /** Opens the advanced page with a fade, or fades it out, and shows "-" or "+" on its button,
        whose toggle state must already say so. */
    void showAdvancedPage (bool open);
    void toggleBooleanParameter (const juce::String& parameterId);
    /** The SAFE button's text and "modeIndex" for a limiter mode (0 OFF, 1 SAFE, else AGGRO). */
    void showSafeMode (int mode);
    /** The SafeLimiterMode parameter's raw value as an int, 0 without the parameter. */
    int currentSafeMode() const;
    /** The raw value of a parameter above 0.5; false without the parameter. */
    bool isParameterOn (const juce::String& parameterId) const;
    void updateBypassDim();
    void showModState();
    /** A menu's call-out box just launched: the editor follows it, it fades in, and the holder
        keeps it. */
    void presentMenuBox (juce::CallOutBox& box, juce::Component::SafePointer<juce::CallOutBox>& holder);
    /** Stops following the holder's box, dismisses it and forgets it. The box deletes itself a
        few message-loop turns later, when this editor may be gone, so it must not call back. */
    void letGoOfMenuBox (juce::Component::SafePointer<juce::CallOutBox>& holder);

    //==============================================================================
    // Construction steps
    void loadBackgroundImages();
    void buildKnobs();
    void buildHeader();
    void buildAdvancedPage();
    void buildInfoPanel();
    void buildDeveloperPage();
    /** A styled button of the info panel or the developer page, with its "role" colours. */
    void addPageButton (juce::Component& page, BarButton& button, const char* role, bool lightText);
    void resetDeveloperSettings();
    void registerParameterListeners();

    /** Draws backgroundImage at half scale, from a half-size copy where the display allows. */
    tarno::gui::HalfScaleImage backgroundPainter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnoAudioProcessorEditor)
};
