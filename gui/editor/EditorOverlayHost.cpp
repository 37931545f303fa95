// The editor as the host of the in-window dialogs: it owns every open dialog host and counts
// them, so the rest of the editor knows when a modal dialog is open.

#include "gui/editor/TarnoAudioProcessorEditor.h"

void TarnoAudioProcessorEditor::addOverlay (std::unique_ptr<juce::Component> overlay)
{
    if (overlay == nullptr)
        return;

    auto* o = overlay.get();
    ownedOverlays.push_back (std::move (overlay));
    addAndMakeVisible (o);
    o->setBounds (getLocalBounds());
    o->toFront (true);

    if (closing)
        return;

    currentOverlay = o;
    ++openOverlayCount;
    o->setBounds (getLocalBounds());
    o->toFront (true);
}

void TarnoAudioProcessorEditor::removeOverlay (juce::Component* overlay)
{
    if (overlay == nullptr)
        return;

    if (! closing)
    {
        if (openOverlayCount.load() > 0)
            --openOverlayCount;

        if (currentOverlay.getComponent() == overlay)
            currentOverlay = nullptr;

        if (openOverlayCount.load() < 1)
            refreshOverlayOrder();
    }

    if (overlay->getParentComponent() == this)
        removeChildComponent (overlay);

    const auto it = std::find_if (ownedOverlays.begin(), ownedOverlays.end(),
                                  [overlay] (const auto& owned) { return owned.get() == overlay; });

    if (it != ownedOverlays.end())
        ownedOverlays.erase (it);
}
