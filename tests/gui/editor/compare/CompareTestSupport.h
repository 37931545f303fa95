#pragma once

#include "gui/editor/compare/StateClipboard.h"
#include "gui/toolkit/dialogs/QelStateMenu.h"
#include "support/ButtonClicks.h"
#include "tests/gui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
/** Empties the process's state clipboard, as a freshly loaded library has it. */
inline void clearStateClipboard()
{
    auto& clipboard = gui::getStateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.contents = {};
}

/** The state menu the editor shows now, or null. */
inline gui::QelDialog::QelStateMenu* openStateMenu (TarnoAudioProcessorEditor& editor)
{
    if (auto* box = editor.stateMenuBox.getComponent())
        for (auto* child : box->getChildren())
            if (auto* menu = dynamic_cast<gui::QelDialog::QelStateMenu*> (child))
                return menu;

    return nullptr;
}

/** Right-clicks "A" (slot 0) or "B" (slot 1) and returns the menu that opened. */
inline gui::QelDialog::QelStateMenu* rightClickSlot (TarnoAudioProcessorEditor& editor, int slot)
{
    rightClick (slot == 0 ? editor.slotAButton : editor.slotBButton);
    return openStateMenu (editor);
}

/** Runs a flash overlay's remaining fades tick by tick and counts how often it reached its
    peak. */
inline int countPulses (gui::EphemeralOverlay& overlay)
{
    overlay.stopTimer();
    int pulses = 0;
    bool atPeak = false;

    for (int tick = 0; tick < 1000 && overlay.isVisible(); ++tick)
    {
        overlay.timerCallback();
        const auto peak = overlay.getAlpha() >= overlay.peakAlpha - 0.01f;

        if (peak && ! atPeak)
            ++pulses;

        atPeak = peak;
    }

    return pulses;
}

/** Expects the red double pulse over the button of the slot. */
inline void expectSlotPulse (TarnoAudioProcessorEditor& e, int slot)
{
    auto& button = slot == 0 ? e.slotAButton : e.slotBButton;
    auto& flash = e.slotFlashOverlay;
    EXPECT_TRUE (flash.isVisible());
    EXPECT_EQ (flash.getBounds(), button.getBounds());
    EXPECT_EQ (flash.fillColour, juce::Colour (0xFFB84444));
    EXPECT_FLOAT_EQ (flash.peakAlpha, 0.4f);
    EXPECT_FLOAT_EQ (flash.topLeft, button.getCornerRadii().topLeft);
    EXPECT_FLOAT_EQ (flash.topRight, button.getCornerRadii().topRight);
    EXPECT_FLOAT_EQ (flash.bottomLeft, button.getCornerRadii().bottomLeft);
    EXPECT_FLOAT_EQ (flash.bottomRight, button.getCornerRadii().bottomRight);
    EXPECT_EQ (countPulses (flash), 2);
}

inline void expectNoSlotPulse (TarnoAudioProcessorEditor& e)
{
    EXPECT_FALSE (e.slotFlashOverlay.isVisible());
}

/** The editor with a fresh, empty state clipboard.

    Without a display the editor is not showing, and JUCE ends the modal state of a call-out
    box inside it at the next change of visibility: a menu opened here may vanish once messages
    are pumped. Tests that keep a menu open across the message loop use a display. */
class CompareTest : public EditorTest
{
protected:
    CompareTest() { clearStateClipboard(); }
};

} // namespace tarno::test
