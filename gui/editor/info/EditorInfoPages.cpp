// The info panel and the developer page.

#include "gui/editor/TarnoAudioProcessorEditor.h"

namespace
{
constexpr int infoPanelFadeMs = 150;
} // namespace

void TarnoAudioProcessorEditor::InfoPanelAutoCloseListener::mouseDown (const juce::MouseEvent& e)
{
    auto& ed = *editor;

    if (ed.closing || ed.openOverlayCount.load() > 0 || ! ed.infoPanel.isVisible())
        return;

    // Presses inside the panel act normally, and one on the toggle is left to its own click.
    const auto p = e.getScreenPosition();

    if (ed.infoPanel.getScreenBounds().contains (p) || ed.infoToggleButton.getScreenBounds().contains (p))
        return;

    ed.toggleInfoPanel();
}

void TarnoAudioProcessorEditor::toggleInfoPanel()
{
    if (closing)
        return;

    if (! infoPanel.isVisible())
    {
        // Always from alpha 0: fadeIn() does nothing to a visible panel at alpha 1, and it must
        // also take over from a fade-out still running, whose end would hide the panel again.
        infoPanel.toFront (false);
        infoPanel.setAlpha (0.0f);
        infoPanel.setVisible (true);
        infoPanelAnimator.fadeIn (&infoPanel, infoPanelFadeMs);
    }
    else
    {
        // A proxy image fades out while the panel itself is hidden at once.
        if (infoPanel.isShowing())
            infoPanelAnimator.animateComponent (&infoPanel, infoPanel.getBounds(), 0.0f, infoPanelFadeMs, true, 1.0, 1.0);

        infoPanel.setVisible (false);
    }

    // An open dialog stays on top.
    if (openOverlayCount.load() > 0)
        if (auto* overlay = currentOverlay.getComponent())
            overlay->toFront (true);
}

void TarnoAudioProcessorEditor::updateShortcutsButton()
{
    shortcutsButton.setToggleState (processorRef.getUiShortcutsEnabled(), juce::dontSendNotification);
    shortcutsButton.repaint();
}

void TarnoAudioProcessorEditor::pushDevSliderValues()
{
    processorRef.setDevPercentages ((float) devSpeedKnob.getValue(), (float) devTailKnob.getValue(),
                                    (float) devDcKnob.getValue());
}
