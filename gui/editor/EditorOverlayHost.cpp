// The editor as the host of the in-window dialogs: it owns every open dialog host and counts
// them, so the rest of the editor knows when a modal dialog is open.

#include "gui/editor/TarnoAudioProcessorEditor.h"

#include <algorithm>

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
    const auto it = std::find_if (ownedOverlays.begin(), ownedOverlays.end(),
                                  [overlay] (const auto& owned) { return owned.get() == overlay; });

    // Only an overlay the editor holds is counted, so a second removal changes nothing.
    if (overlay == nullptr || it == ownedOverlays.end())
        return;

    auto wasCurrent = false;

    if (! closing)
    {
        if (openOverlayCount.load() > 0)
            --openOverlayCount;

        wasCurrent = currentOverlay.getComponent() == overlay;

        if (wasCurrent)
            currentOverlay = nullptr;

        if (openOverlayCount.load() < 1)
            refreshOverlayOrder();
    }

    if (overlay->getParentComponent() == this)
        removeChildComponent (overlay);

    ownedOverlays.erase (it);

    // The newest dialog closed while older ones stay open: the newest of those takes over, in
    // front and with the keyboard focus.
    if (wasCurrent && openOverlayCount.load() > 0 && ! ownedOverlays.empty())
    {
        currentOverlay = ownedOverlays.back().get();
        currentOverlay->setBounds (getLocalBounds());
        currentOverlay->toFront (true);
    }
}
