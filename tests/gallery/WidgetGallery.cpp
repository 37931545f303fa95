// Renders every toolkit widget in its main states into one PNG, so that the look can be
// reviewed at a glance. Usage: TarnoWidgetGallery [output.png]

#include "gui/toolkit/AdvancedPanel.h"
#include "gui/toolkit/BarButton.h"
#include "gui/toolkit/CardPainter.h"
#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/EphemeralOverlay.h"
#include "gui/toolkit/GRLedBar.h"
#include "gui/toolkit/HoverListBox.h"
#include "gui/toolkit/InteractiveSlider.h"
#include "gui/toolkit/ModBackgroundLayer.h"
#include "gui/toolkit/PeakLedBar.h"
#include "gui/toolkit/QelKnobLookAndFeel.h"
#include "gui/toolkit/ScFilterControl.h"
#include "gui/toolkit/Theme.h"
#include "processor/TarnoAudioProcessor.h"
#include "support/TestHome.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{
using namespace tarno::gui;

// The canvas and the image it is painted into share this size, and the width also sets where the
// rows of buttons wrap and how wide the backdrop strip is.
constexpr int galleryWidth = 1180;
constexpr int galleryHeight = 900;

/** The canvas: a dark background with a caption over each widget. */
struct Canvas : juce::Component
{
    // One piece of text drawn by the canvas itself; heading switches colour, font and
    // justification together.
    struct Caption
    {
        juce::String text;
        juce::Rectangle<int> area;
        bool heading;
    };

    // Painted in layers: the plain fill, then the editor backdrop clipped to its strip, the fader
    // slots, the captions and last the two cards; child widgets are painted after this, so they
    // lie over all of it.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF161618));

        // the editor's background behind the cards, so their translucency and shadows show
        g.saveState();
        g.reduceClipRegion (backdropArea);
        // The backdrop image is drawn at half its size, moved to the strip's top-left corner, and
        // clipped to the strip's 125-pixel height.
        g.drawImageTransformed (backdrop, juce::AffineTransform::scale (0.5f).translated (backdropArea.toFloat().getPosition()));
        g.restoreState();

        // the fader's slots are part of the editor's background image
        g.setColour (juce::Colour (0xFF0B0B0C));
        // Each slot is 4 pixels wide at a fader's x + 23, so it sits centred in the 50-pixel fader
        // (pixels 23 to 27).
        for (const auto& slot : faderSlots)
            g.fillRoundedRectangle (slot.toFloat(), 2.0f);

        for (const auto& c : captions)
        {
            g.setColour (c.heading ? Theme::white : Theme::rowHover);
            g.setFont (juce::Font (c.heading ? makeJostBlackFont (18.0f) : makeMontserratLightFont (11.0f)));
            g.drawText (c.text, c.area, c.heading ? juce::Justification::centredLeft : juce::Justification::centred, true);
        }

        // cardArea and tintedArea stay empty rectangles until main sets them, so before then these
        // two calls draw in an empty area.
        auto tinted = makeTintedCardStyle (Theme::controlFillHover);
        drawCard (g, cardArea.toFloat(), makeDefaultCardStyle());
        drawCard (g, tintedArea.toFloat(), tinted);
    }

    // A heading gets a fixed 400 by 24 box whose top-left corner is at x, y.
    void heading (const juce::String& text, int x, int y) { captions.push_back ({ text, { x, y, 400, 24 }, true }); }

    // The caption box reaches 20 pixels past the widget on each side and sits 2 pixels below it; a
    // knob at { 30, 40, 72, 72 } gets { 10, 114, 112, 14 }.
    void caption (const juce::String& text, juce::Rectangle<int> under)
    {
        captions.push_back ({ text, { under.getX() - 20, under.getBottom() + 2, under.getWidth() + 40, 14 }, false });
    }

    std::vector<Caption> captions;
    juce::Rectangle<int> cardArea, tintedArea, backdropArea;
    std::vector<juce::Rectangle<int>> faderSlots;
    juce::Image backdrop;
};

/** Two rows of presets, the second hovered. */
struct PresetRows : juce::ListBoxModel
{
    // The count must match the four names below, since row is used straight as an index into them.
    int getNumRows() override { return 4; }

    // A selected row takes the selected colour even when hovered; hover is only painted once list
    // has been set.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (selected)
            g.fillAll (Theme::rowSelected);
        else if (list != nullptr && row == list->hoveredRow)
            g.fillAll (Theme::rowHover.withAlpha ((juce::uint8) 0xD9));

        g.setColour (Theme::white);
        g.setFont (juce::Font (makeMontserratMediumFont (13.0f)));
        const char* names[] = { "Factory/Default", "Factory/Drum Parallel", "Factory/Vox Push", "User/My Bass" };
        g.drawText (names[row], 10, 0, width - 20, height, juce::Justification::centredLeft, true);
    }

    // Set by main after the HoverListBox is made, since the box needs this model at construction.
    HoverListBox* list = nullptr;
};

// A shared fake time for every button's clock, so the hover animations do not depend on real time.
juce::uint32 galleryNow = 100000;

/** Lets a button's hover animation finish at the given amount. */
void setHover (BarButton& b, float amount)
{
    b.clock = [] { return galleryNow; };
    b.animateHighlightTo (amount);
    galleryNow += 1000;
    b.timerCallback();
}

} // namespace

int main (int argc, char** argv)
{
    // Deleted only after the JUCE scope below has closed and everything in it has been destroyed.
    const auto home = tarno::test::useTemporaryHome();  // the processor installs its presets there
    // The output name is taken relative to the current working directory; with no argument it is
    // widget-gallery.png there.
    const juce::File output (argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                      : juce::File::getCurrentWorkingDirectory().getChildFile ("widget-gallery.png"));
    auto written = false;

    {
        // Every component, the processor and the images live inside this scope, so they are gone
        // before JUCE shuts down at its end.
        juce::ScopedJuceInitialiser_GUI juce;
        QelKnobLookAndFeel knobLook;
        Canvas canvas;
        // Children take the canvas's look and feel, so every knob and fader is drawn by knobLook;
        // it is detached again before the scope ends.
        canvas.setLookAndFeel (&knobLook);
        canvas.setSize (galleryWidth, galleryHeight);

        // widgets owns the children; the canvas only points at them, and they are removed from it
        // before this vector deletes them.
        std::vector<std::unique_ptr<juce::Component>> widgets;
        // Takes ownership of a freshly made widget, places and shows it, adds a caption only when
        // one is given, and hands back a reference of the widget's own type so that the caller can
        // set it up.
        auto place = [&] (auto* widget, juce::Rectangle<int> bounds, const juce::String& caption) -> auto&
        {
            widgets.emplace_back (widget);
            widget->setBounds (bounds);
            canvas.addAndMakeVisible (widget);
            if (caption.isNotEmpty())
                canvas.caption (caption, bounds);
            return *widget;
        };

        // knobs at three values, and the fader
        canvas.heading ("Knobs", 20, 10);
        // Three types at three values, 90 pixels apart from x = 30, end with x = 840, where the
        // readout knob goes.
        int x = 30;
        for (const auto* type : { "red", "orange", "black" })
        {
            for (const auto value : { 0.0, 0.5, 1.0 })
            {
                auto& knob = place (new InteractiveSlider(), { x, 40, 72, 72 },
                                    juce::String (type) + " " + juce::String (juce::roundToInt (value * 100)) + "%");
                knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
                knob.setRotaryParameters (juce::degreesToRadians (-135.0f), juce::degreesToRadians (135.0f), true);
                knob.setRange (0.0, 1.0);
                knob.setValue (value, juce::dontSendNotification);
                // The property tells QelKnobLookAndFeel which of its knob kinds to draw.
                knob.getProperties().set (QelKnobLookAndFeel::knobTypeProperty, type);
                x += 90;
            }
        }

        auto& readout = place (new InteractiveSlider(), { x, 40, 72, 72 }, "readout");
        readout.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        readout.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        readout.setRange (-24.0, 24.0);
        readout.setValue (4.5, juce::dontSendNotification);
        readout.setColour (juce::Slider::textBoxTextColourId, Theme::white);
        readout.getProperties().set (QelKnobLookAndFeel::knobTypeProperty, "black");
        // Range -24 to 24 at 4.5, with its value text shown, to show the readout state.
        readout.showValueText();

        canvas.heading ("Fader", 960, 10);
        x = 960;
        // Faders at x = 960, 1030 and 1100; the last ends at 1150, inside the 1180-pixel width.
        for (const auto value : { 0.0, 0.5, 1.0 })
        {
            auto& fader = place (new InteractiveSlider(), { x, 40, 50, 150 }, juce::String (juce::roundToInt (value * 100)) + "%");
            canvas.faderSlots.push_back ({ x + 23, 50, 4, 130 });
            fader.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            fader.setRange (0.0, 1.0);
            fader.setValue (value, juce::dontSendNotification);
            fader.getProperties().set (QelKnobLookAndFeel::knobTypeProperty, "slider");
            x += 70;
        }

        // every button role and mode
        canvas.heading ("Bar buttons", 20, 200);
        const auto buttonFont = juce::Font (makeMontserratBoldFont (13.0f));
        struct ButtonCase
        {
            const char* text;
            bool styled;
            const char* role;
            // With -1 no modeIndex property is set at all, rather than a value of -1.
            int mode;          // -1: no modeIndex
            bool on, selected, enabled;
            float hover;
            const char* caption;
        };
        const ButtonCase buttonCases[] = {
            { "PRESET", false, "", -1, false, false, true, 0.0f, "plain" },
            { "PRESET", false, "", -1, true, false, true, 0.0f, "plain on" },
            { "PRESET", false, "", -1, false, false, true, 1.0f, "plain hover" },
            { "PRESET", false, "", -1, true, false, false, 1.0f, "plain disabled" },
            { "ADV", true, "", -1, false, false, true, 0.0f, "styled off" },
            { "ADV", true, "", -1, true, false, true, 0.0f, "styled on" },
            { "ADV", true, "", -1, false, false, true, 1.0f, "off hover" },
            { "ADV", true, "", -1, true, false, true, 1.0f, "on hover" },
            { "CLIP", true, "clip", 0, false, false, true, 0.0f, "clip mode 0" },
            { "CLIP", true, "clip", 1, false, false, true, 0.0f, "clip mode 1" },
            { "CLIP", true, "clip", 2, false, false, true, 0.0f, "clip mode 2" },
            { "CLEAN", true, "clean", 1, false, false, true, 1.0f, "clean 1 hover" },
            { "CLEAN", true, "clean", 2, false, false, true, 1.0f, "clean 2 hover" },
            { "WEBSITE", true, "website", -1, false, false, true, 0.0f, "website off" },
            { "WEBSITE", true, "website", -1, false, true, true, 0.0f, "website selected" },
            { "MANUAL", true, "manual", -1, true, false, true, 1.0f, "manual on hover" },
            { "SHORTCUTS", true, "shortcut", -1, false, false, true, 1.0f, "shortcut hover" },
            { "SAFE", true, "", -1, true, false, false, 1.0f, "styled disabled" },
        };

        // Buttons step 126 pixels and wrap once x passes 930, so eight fit a row: 30 up to 912,
        // then 1038 wraps; the 18 cases fill rows at y = 230, 282 and 334, leaving x = 282 for the
        // accent button.
        x = 30;
        auto y = 230;
        for (const auto& c : buttonCases)
        {
            auto& b = place (new BarButton (c.text, buttonFont), { x, y, 110, 28 }, c.caption);
            b.styled = c.styled;
            // Role and mode are only attached when given, so the plain buttons carry neither
            // property.
            if (juce::String (c.role).isNotEmpty())
                b.getProperties().set (BarButton::roleProperty, c.role);
            if (c.mode >= 0)
                b.getProperties().set (BarButton::modeIndexProperty, c.mode);
            b.setToggleState (c.on, juce::dontSendNotification);
            b.setSelected (c.selected);
            b.setEnabled (c.enabled);
            // Called for a hover of 0 too, so every button's animation is run through the fake
            // clock.
            setHover (b, c.hover);

            x += 126;
            if (x > galleryWidth - 250)
            {
                x = 30;
                y += 52;
            }
        }

        auto& accent = place (new BarButton ("ACCENT", buttonFont), { x, y, 110, 28 }, "accentHover");
        accent.styled = true;
        accent.accentHover = true;
        setHover (accent, 1.0f);
        x += 126;

        auto& tab = place (new BarButton ("A", buttonFont), { x, y, 110, 28 }, "radii 12, 12, 0, 0");
        tab.styled = true;
        tab.setToggleState (true, juce::dontSendNotification);
        tab.setCornerRadii (12.0f, 12.0f, 0.0f, 0.0f);
        x += 126;

        auto& presetName = place (new BarButton ("Factory/Overhead Heaven Extended", buttonFont), { x, y, 170, 28 }, "preset display");
        presetName.getProperties().set (BarButton::isPresetDisplayProperty, true);
        presetName.lightText = true;
        presetName.textIndent = 8;

        // both meters at several levels
        canvas.heading ("LED meters", 20, 400);
        // The meters read their levels from this processor; settle writes its fields directly
        // instead of processing audio.
        TarnoAudioProcessor processor;
        auto settle = [&] (LedBar& meter, float grL, float grR, float peakL, float peakR)
        {
            // Sixty manual ticks, each bumping meterUpdateCounter and then running the meter's
            // timerCallback, with the levels held fixed.
            for (int tick = 0; tick < 60; ++tick)
            {
                processor.gainReductionDb[0] = grL;
                processor.gainReductionDb[1] = grR;
                processor.outputPeakDb[0] = peakL;
                processor.outputPeakDb[1] = peakR;
                ++processor.meterUpdateCounter;
                meter.timerCallback();
            }
        };

        x = 30;
        // Five gain-reduction meters from x = 30, each with the right channel at 0.6 of the left
        // and the peaks held at -100 dB; afterwards x is 380.
        for (const auto gr : { 0.0f, -1.5f, -4.0f, -11.0f, -20.0f })
        {
            auto& meter = place (new GRLedBar (processor),  { x, 430, 30, 150 }, "GR " + juce::String (gr, 1) + " dB");
            // The timer is stopped so that only the manual ticks in settle move the meter.
            meter.stopTimer();
            settle (meter, gr, gr * 0.6f, -100.0f, -100.0f);
            x += 70;
        }

        x += 30;
        // After a 30-pixel gap, six peak meters run from x = 410 to 760, each with the right
        // channel 4 dB under the left.
        for (const auto peak : { -100.0f, -32.0f, -16.0f, -8.0f, -1.0f, 2.0f })
        {
            auto& meter = place (new PeakLedBar (processor),  { x, 430, 30, 150 }, "peak " + juce::String (peak, 0) + " dB");
            meter.stopTimer();
            settle (meter, 0.0f, 0.0f, peak, peak - 4.0f);
            x += 70;
        }

        // overlays, cards and panels
        canvas.heading ("Overlays, cards, panels", 20, 610);
        // The backdrop strip covers the full width from y = 640 to 765, behind every widget of
        // this section.
        canvas.backdrop = juce::ImageCache::getFromMemory (BinaryData::TARNO_BG_png, BinaryData::TARNO_BG_pngSize);
        canvas.backdropArea = { 0, 640, galleryWidth, 125 };

        auto& vintage = place (new ModBackgroundLayer(), { 970, 645, 190, 110 }, "vintage layer 50%");
        vintage.setImage (juce::ImageCache::getFromMemory (BinaryData::Tarno_BG_MOD_png, BinaryData::Tarno_BG_MOD_pngSize));
        vintage.setOpacity (0.5f);
        auto& flashed = place (new BarButton ("FLASHED", buttonFont), { 30, 665, 110, 28 }, "flash at its peak");
        flashed.styled = true;
        // Placed with empty bounds and no caption; flash is handed the button it covers.
        auto& flash = place (new EphemeralOverlay(), {}, {});
        flash.flash (flashed, Theme::white, 6.0f, 6.0f, 6.0f, 6.0f, 0.6f, 1);
        // Ticked four times by hand and then stopped, so the picture keeps the frame those ticks
        // reach.
        for (int tick = 0; tick < 4; ++tick)
            flash.timerCallback();
        flash.stopTimer();

        auto& slot = place (new BarButton ("B", buttonFont), { 160, 665, 60, 28 }, "A/B toast");
        slot.styled = true;
        slot.setCornerRadii (0.0f, 12.0f, 0.0f, 12.0f);
        auto& toast = place (new EphemeralOverlay(), {}, {});
        // The corner radii passed here are the same as the B button's, 0, 12, 0 and 12.
        toast.flash (slot, juce::Colour (0xFFB84444), 0.0f, 12.0f, 0.0f, 12.0f, 0.4f, 2);
        for (int tick = 0; tick < 4; ++tick)
            toast.timerCallback();
        toast.stopTimer();

        // Shown as a card by setting alpha and visibility directly, with no flash running.
        auto& backdrop = place (new EphemeralOverlay(), { 250, 650, 160, 90 }, "overlay as card");
        backdrop.drawAsCard = true;
        backdrop.setCornerRadius (16.0f);
        backdrop.setAlpha (1.0f);
        backdrop.setVisible (true);

        // The two cards are painted by the canvas itself, not by child widgets, so their captions
        // are added directly.
        canvas.cardArea = { 430, 650, 160, 90 };
        canvas.caption ("default card", canvas.cardArea);
        canvas.tintedArea = { 610, 650, 160, 90 };
        canvas.caption ("tinted card", canvas.tintedArea);

        place (new AdvancedPanel(), { 790, 650, 160, 90 }, "advanced panel");

        // the sidechain controls
        canvas.heading ("Sidechain filters", 20, 770);
        // Two high-pass and two low-pass controls, from x = 30 in steps of 170; each reads its
        // frequency from a fixed lambda, and the setter and the other callbacks do nothing.
        struct ScCase { bool lowPass; float frequency; };
        x = 30;
        for (const auto& c : { ScCase { false, 120.0f }, ScCase { false, 0.0f }, ScCase { true, 5500.0f }, ScCase { true, 0.0f } })
        {
            auto& sc = place (new ScFilterControl(), { x, 800, 150, 30 }, {});
            sc.name = c.lowPass ? "SC LPF" : "SC HPF";
            // Only the low-pass controls change their range to 1000 to 20000 in steps of 100, with
            // offAboveMaximum and showKilohertz set.
            if (c.lowPass)
            {
                sc.minimum = 1000.0f;
                sc.maximum = 20000.0f;
                sc.step = 100.0f;
                sc.offAboveMaximum = true;
                sc.showKilohertz = true;
            }
            const auto frequency = c.frequency;
            sc.configure ([frequency] { return frequency; }, [] (float) {}, [] {}, [] {});
            // Stopped so that nothing updates the control between setup and painting.
            sc.stopTimer();
            x += 170;
        }

        // the hover list
        PresetRows rows;
        auto& list = place (new HoverListBox ("PresetList", &rows), { 740, 780, 200, 100 }, {});
        // The model can only read hoveredRow once this pointer is set.
        rows.list = &list;
        list.setRowHeight (24);
        list.setColour (juce::ListBox::backgroundColourId, Theme::controlFillHover);
        list.updateContent();
        list.selectRow (0);
        // A made-up mouse move at y = 36 with 24-pixel rows lands in row 1 (pixels 24 to 47), so
        // the second row is hovered while row 0 stays selected.
        list.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 50.0f, 36.0f }, {},
                                          1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &list, &list, juce::Time(), { 50.0f, 36.0f },
                                          juce::Time(), 1, false));

        // The image starts cleared; paintEntireComponent draws the canvas and all its children
        // into it without the canvas being on screen.
        juce::Image image (juce::Image::ARGB, galleryWidth, galleryHeight, true);
        {
            juce::Graphics g (image);
            canvas.paintEntireComponent (g, false);
        }

        // JUCE's FileOutputStream writes at the end of a file that already exists, so an old
        // gallery is deleted first.
        output.deleteFile();
        juce::FileOutputStream stream (output);
        juce::PNGImageFormat png;
        // false if the file could not be opened or the PNG could not be written; this is reported
        // only after the scope has closed.
        written = stream.openedOk() && png.writeImageToStream (image, stream);

        // The children are taken off the canvas before widgets deletes them at the end of the
        // scope.
        for (auto& w : widgets)
            canvas.removeChildComponent (w.get());
        canvas.setLookAndFeel (nullptr);
    }

    home.deleteRecursively();

    // A failed write gives exit code 1 and a message naming the path; on success the path goes to
    // standard output.
    if (! written)
    {
        std::cerr << "could not write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << "\n";
    return 0;
}
