#pragma once

#include "gui/toolkit/LedCells.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TarnoAudioProcessor;

namespace tarno::gui
{
/** Shared body of the two LED meters: two columns (left and right channel) of ten round LEDs
    that follow one of the processor's meter feeds.

    A 16 ms timer on the message thread reads the feed with plain atomic loads, applies the
    meter's ballistics, moves the LED brightnesses towards their targets and repaints only when
    an LED changed visibly. When the feed's update counter has not moved for six ticks (the host
    stopped processing) the meter reads the feed's rest level instead. A processor with at most
    one output channel shows its left channel in both columns.

    Subclasses choose the feed, the thresholds, the colours, the ballistics and whether LED 0 is
    the top LED (gain reduction) or the bottom one (peak).
*/
class LedBar : public juce::Component,
               public juce::Timer
{
public:
    ~LedBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** One meter tick: read the feed, apply ballistics, update the LEDs. Runs every 16 ms. */
    void timerCallback() override;

    /** The level after ballistics in dB; channel 0 is the left column, any other the right. */
    float getDisplayLevel (int channel) const noexcept;

    /** The smoothed brightness (0..1) of LED 0..9 of the left (0) or right (other) column. */
    float getBrightness (int channel, int led) const noexcept;

    /** The cell of LED 0..9 of the left (0) or right (other) column, as of the last layout. */
    juce::Rectangle<float> getLedBounds (int channel, int led) const noexcept;

    /** The meter's fixed figures. */
    struct Design
    {
        float thresholds[numMeterLeds];   // dB, in LED order
        juce::Colour colours[numMeterLeds];
        float restLevel;                  // dB: the start level and the level of a stale feed
        bool ledZeroOnTop;                // gain reduction: true; thresholds fall from LED 0 on
    };

protected:
    /** Starts the 16 ms timer; reads the feed's current counter. */
    LedBar (TarnoAudioProcessor& processorToRead, const Design& design);

    /** The feed's value for channel 0 or 1, in dB. Message thread. */
    virtual float readFeed (int channel) const noexcept = 0;

    /** The next displayed level from the current one and the feed's value (may be non-finite). */
    virtual float nextDisplayLevel (float display, float value) const noexcept = 0;

    TarnoAudioProcessor& processor;

private:
    void updateLayout();

    const Design design;
    float displayL, displayR;
    juce::Rectangle<float> ledBounds[2][numMeterLeds];
    bool layoutValid = false;
    float brightnessL[numMeterLeds] {};
    float brightnessR[numMeterLeds] {};
    int lastCounter = 0;
    int staleTicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedBar)
};

} // namespace tarno::gui
