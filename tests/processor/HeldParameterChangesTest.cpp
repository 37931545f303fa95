/*
 * Tests HeldParameterChanges. Each set() writes the value to the parameter at once, but the host
 * hears nothing until send(). send() tells each parameter once, in the order it was first set,
 * with the value it holds at that moment, and wraps setInGesture() entries in gesture begin and
 * end. HostLog records what the host is told as readable strings.
 */
#include "processor/HeldParameterChanges.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarno;
using namespace tarno::test;

/** What the host hears, in order: "Attack=0.50", "Bypass gesture", "Bypass=1.00", "Bypass end". */
struct HostLog : juce::AudioProcessorListener
{
    // HostLog registers in its constructor and removes itself in its destructor, so it must not
    // outlive the processor.
    explicit HostLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // The value is written with two decimals, so 0.25 becomes "Drive=0.25".
        events.add (name (index) + "=" + juce::String (value, 2));
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add (name (index) + " gesture"); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override   { events.add (name (index) + " end"); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override          {}

    // The parameter name is truncated to at most 32 characters.
    juce::String name (int index) const { return processor.getParameters()[index]->getName (32); }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};

TEST (HeldParameterChanges, ValuesChangeAtOnceAndAreToldInOrderWhenSent)
{
    TarnoAudioProcessor processor;
    auto& attack = *processor.apvts.getParameter (ParamIds::attack);
    auto& drive = *processor.apvts.getParameter (ParamIds::drive);
    auto& bypass = *processor.apvts.getParameter (ParamIds::bypass);
    // These start values are set before HostLog listens, so they stay out of the log.
    attack.setValueNotifyingHost (0.2f);
    drive.setValueNotifyingHost (0.4f);
    bypass.setValueNotifyingHost (0.0f);

    HostLog host (processor);
    HeldParameterChanges held;
    held.set (drive, 0.75f);
    held.set (attack, 0.5f);
    held.set (drive, 0.25f);                  // told once, at its first place
    auto& depth = *processor.apvts.getParameter (ParamIds::depth);
    // An unchanged value is still told on send().
    held.set (depth, depth.getValue());       // told too, though it stays the same
    held.setInGesture (bypass, 1.0f);

    EXPECT_EQ (drive.getValue(), 0.25f) << "the value is there at once";
    EXPECT_EQ (attack.getValue(), 0.5f);
    EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (", ");
    // The plain value read by getPlain does not follow until send().
    EXPECT_NE (getPlain (processor, ParamIds::drive), drive.convertFrom0to1 (0.25f)) << "the audio hears of it only when told";

    // A change from elsewhere before the send: the newer value is the one told.
    attack.setValue (0.6f);
    // Attack is told as 0.60, the value it holds at send time, not the 0.5 that was held.
    held.send();

    EXPECT_EQ (host.events.joinIntoString (", "), "Drive=0.25, Attack=0.60, Depth=" + juce::String (depth.getValue(), 2) + ", Bypass gesture, Bypass=1.00, Bypass end");
    EXPECT_FLOAT_EQ (getPlain (processor, ParamIds::drive), drive.convertFrom0to1 (0.25f));
    EXPECT_TRUE (held.isEmpty());

    // A switch left in between is set exactly, and told.
    auto& dualMono = *processor.apvts.getParameter (ParamIds::dualMono);
    // 0.3 lies between the switch's positions; the held 0.0 lands exactly and is told once.
    dualMono.setValueNotifyingHost (0.3f);
    host.events.clear();
    held.set (dualMono, 0.0f);
    held.send();
    EXPECT_EQ (dualMono.getValue(), 0.0f);
    EXPECT_EQ (host.events.joinIntoString (", "), "Dual Mono=0.00");
}

} // namespace
