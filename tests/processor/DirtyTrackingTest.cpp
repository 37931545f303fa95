/*
 * Tests the processor's per-slot dirty tracking. A parameter change sets that parameter's bit in
 * the slot's mask only when its displayed text differs from the slot's baseline. The state change
 * counter steps only when a slot turns from clean to dirty or back, or when a preset key really
 * changes. Slot switches, a suppression pause, Bypass and NaN sent by the host set no bits.
 * captureBaseline takes the current values as the slot's new reference.
 */
#include "support/MessagePump.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace tarno;
using namespace tarno::test;

// Mask bits for Attack (1 << 2 = 4) and Drive (1 << 5 = 32), so both together read 36.
constexpr int attackBit = 1 << 2;
constexpr int driveBit = 1 << 5;

TEST (DirtyTracking, MaskFlagAndCounterAtDisplayPrecision)
{
    TarnoAudioProcessor processor;
    const auto start = processor.getStateChangeCounter();

    // Attack's default is 5.0 and 5.04 displays as 5.0, so no bit is set and the counter stays.
    setPlain (processor, ParamIds::attack, 5.04f);   // still shows 5.0
    EXPECT_EQ (processor.getDirtyMask (0), 0);
    EXPECT_EQ (processor.getStateChangeCounter(), start);

    setPlain (processor, ParamIds::attack, 5.1f);
    EXPECT_EQ (processor.getDirtyMask (0), attackBit);
    EXPECT_TRUE (processor.isSlotDirty (0));
    // The counter steps once, as the slot turns from clean to dirty.
    EXPECT_EQ (processor.getStateChangeCounter(), start + 1);

    setPlain (processor, ParamIds::drive, 0.5f);
    EXPECT_EQ (processor.getDirtyMask (0), attackBit | driveBit);
    // A second dirty bit leaves the counter alone because the slot was already dirty.
    EXPECT_EQ (processor.getStateChangeCounter(), start + 1);

    setPlain (processor, ParamIds::attack, 5.0f);
    setPlain (processor, ParamIds::drive, 0.0f);
    EXPECT_EQ (processor.getDirtyMask (0), 0);
    EXPECT_FALSE (processor.isSlotDirty (0));
    // With both values back at the baseline, the mask empties and the slot turns clean, which is
    // the second step of the counter.
    EXPECT_EQ (processor.getStateChangeCounter(), start + 2);

    setPlain (processor, ParamIds::bypass, 1.0f);
    // Bypass changes from 0 to 1, yet it sets no bit and does not move the counter.
    EXPECT_EQ (processor.getDirtyMask (0), 0);
    EXPECT_EQ (processor.getStateChangeCounter(), start + 2);
}

TEST (DirtyTracking, SwitchesDoNotMarkButLaterChangesDo)
{
    TarnoAudioProcessor processor;
    processor.switchToSlotB();
    setPlain (processor, ParamIds::mix, 0.4f);
    // Bit 9 (512) is Mix, marked in slot B's mask only.
    EXPECT_EQ (processor.getDirtyMask (1), 1 << 9);

    // Applying A's state changes Mix back under the pause: neither mask moves.
    processor.switchToSlotA();
    EXPECT_EQ (processor.getDirtyMask (0), 0);
    EXPECT_EQ (processor.getDirtyMask (1), 1 << 9);

    // The same 0.4 on slot A still marks A, because A's baseline holds a different Mix.
    setPlain (processor, ParamIds::mix, 0.4f);
    EXPECT_EQ (processor.getDirtyMask (0), 1 << 9);
}

TEST (DirtyTracking, PauseAndItsEnd)
{
    TarnoAudioProcessor processor;
    constexpr int anHourMs = 60 * 60 * 1000;   // longer than any stall of a busy machine
    // 3,600,000 ms, so the pause cannot run out during the test.
    processor.suppressDirtyFor (anHourMs);
    EXPECT_TRUE (processor.isDirtySuppressed());
    setPlain (processor, ParamIds::depth, 3.0f);
    EXPECT_EQ (processor.getDirtyMask (0), 0);

    processor.clearDirtySuppression();
    EXPECT_FALSE (processor.isDirtySuppressed());
    setPlain (processor, ParamIds::depth, 4.0f);
    EXPECT_EQ (processor.getDirtyMask (0), 1 << 7);

    // A negative duration starts no pause.
    processor.suppressDirtyFor (-5);
    EXPECT_FALSE (processor.isDirtySuppressed());
}

TEST (DirtyTracking, PresetKeyNotifiesOnlyOnChange)
{
    TarnoAudioProcessor processor;
    processor.setPresetKey (0, "User/Kick");
    const auto counter = processor.getStateChangeCounter();

    processor.setPresetKey (0, "User/Kick");
    EXPECT_EQ (processor.getStateChangeCounter(), counter);

    // Keys are compared case-sensitively, so a change of case alone counts as a new key.
    processor.setPresetKey (0, "user/kick");
    EXPECT_EQ (processor.getStateChangeCounter(), counter + 1);

    processor.clearPresetKey (0);
    EXPECT_TRUE (processor.getPresetKey (0).isEmpty());
}

TEST (DirtyTracking, CaptureBaselineMakesTheSlotClean)
{
    TarnoAudioProcessor processor;
    setPlain (processor, ParamIds::ratio, 20.0f);
    ASSERT_TRUE (processor.isSlotDirty (0));

    processor.captureBaseline (0);
    EXPECT_FALSE (processor.isSlotDirty (0));

    std::vector<float> values;
    processor.getBaselineValues (0, values);
    // The baseline holds 17 normalised values, and Ratio's sits at index 4.
    ASSERT_EQ (values.size(), 17u);
    EXPECT_FLOAT_EQ (values[4], processor.apvts.getParameter (ParamIds::ratio)->getValue());

    setPlain (processor, ParamIds::ratio, 4.0f);
    EXPECT_TRUE (processor.isSlotDirty (0));
}

TEST (DirtyTracking, NaNFromTheHostMarksNothing)
{
    // The parameter keeps its value and sends it again later: the slot stays as it was, clean
    // or dirty, with or without JUCE's own message first.
    TarnoAudioProcessor processor;
    // Sends NaN both with and without the host notification, then pumps messages so any kept value
    // sent again on the message thread arrives before the checks.
    const auto sendNaNToEveryParameter = [&processor]
    {
        for (auto* p : processor.getParameters())
        {
            p->setValue (std::numeric_limits<float>::quiet_NaN());
            p->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        }

        pumpMessages();
    };

    const auto counter = processor.getStateChangeCounter();
    sendNaNToEveryParameter();
    EXPECT_FALSE (processor.isSlotDirty (0));
    EXPECT_EQ (processor.getDirtyMask (0), 0);
    EXPECT_EQ (processor.getStateChangeCounter(), counter);

    setPlain (processor, ParamIds::attack, 3.0f);
    setPlain (processor, ParamIds::drive, 0.5f);
    ASSERT_EQ (processor.getDirtyMask (0), attackBit | driveBit);

    sendNaNToEveryParameter();
    EXPECT_EQ (processor.getDirtyMask (0), attackBit | driveBit);
    // The only step is the one from the first change to Attack; the NaN rounds added none.
    EXPECT_EQ (processor.getStateChangeCounter(), counter + 1);
    EXPECT_EQ (processor.getDirtyMask (1), 0);
}

} // namespace
