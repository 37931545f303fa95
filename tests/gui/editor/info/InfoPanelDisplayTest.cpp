// The info panel in a window on a (virtual) display: presses go through JUCE's own mouse
// handling, so the auto-close listener sees them as it does in a host.

#include "tests/gui/editor/DesktopEditorSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
namespace
{
    using InfoPanelDisplayTest = DesktopEditorTest;
} // namespace

TEST_F (InfoPanelDisplayTest, HitAreaOpensAndClosesThePanelOnce)
{
    auto& e = openOnDesktop();

    clickOn (e.infoToggleButton);
    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return e.infoPanel.getAlpha() >= 1.0f; }));

    clickOn (e.infoToggleButton);
    EXPECT_FALSE (e.infoPanel.isVisible()) << "closed by its own click, not reopened";
}

TEST_F (InfoPanelDisplayTest, PressElsewhereClosesThePanelAndStillReachesItsTarget)
{
    auto& e = openOnDesktop();
    clickOn (e.infoToggleButton);
    ASSERT_TRUE (e.infoPanel.isVisible());

    const auto bypassBefore = get (ParamIds::bypass);
    clickOn (e.bypassButton);
    EXPECT_FALSE (e.infoPanel.isVisible());
    EXPECT_NE (get (ParamIds::bypass), bypassBefore) << "the press still did its work";

    clickOn (e.infoToggleButton);
    clickAt ({ 600, 360 });   // the empty window
    EXPECT_FALSE (e.infoPanel.isVisible());
}

TEST_F (InfoPanelDisplayTest, PressesInsideThePanelKeepItOpen)
{
    auto& e = openOnDesktop();
    clickOn (e.infoToggleButton);

    clickAt (e.infoPanel.getBounds().getTopLeft() + juce::Point<int> (20, 20));
    EXPECT_TRUE (e.infoPanel.isVisible());

    clickOn (e.shortcutsButton);
    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_FALSE (processor->getUiShortcutsEnabled()) << "SHORTCUTS did its work";
    EXPECT_FALSE (e.shortcutsButton.getToggleState());
}

TEST_F (InfoPanelDisplayTest, NothingClosesWhileADialogIsOpen)
{
    auto& e = openOnDesktop();
    clickOn (e.infoToggleButton);

    auto dialog = std::make_unique<juce::Component>();
    auto* open = dialog.get();
    e.addOverlay (std::move (dialog));

    clickAt ({ 600, 360 });
    clickOn (e.attackKnob);
    EXPECT_TRUE (e.infoPanel.isVisible());

    e.removeOverlay (open);
    clickAt ({ 600, 360 });
    EXPECT_FALSE (e.infoPanel.isVisible());
}

TEST_F (InfoPanelDisplayTest, ReopeningDuringTheFadeOutKeepsThePanel)
{
    auto& e = openOnDesktop();
    clickOn (e.infoToggleButton);
    ASSERT_TRUE (pumpUntil ([&] { return e.infoPanel.getAlpha() >= 1.0f; }));

    // Close and reopen at once: the fade-out's end must not hide the reopened panel.
    e.toggleInfoPanel();
    e.toggleInfoPanel();
    EXPECT_TRUE (pumpUntil ([&] { return ! e.infoPanelAnimator.isAnimating(); }));

    EXPECT_TRUE (e.infoPanel.isVisible());
    EXPECT_FLOAT_EQ (e.infoPanel.getAlpha(), 1.0f);
}

// For the sanitizers: the fade-out's proxy and the animator go with the editor.
TEST_F (InfoPanelDisplayTest, ClosingTheEditorDuringAFade)
{
    for (int pumpMs : { 0, 60 })
    {
        auto& e = openOnDesktop();
        clickOn (e.infoToggleButton);
        pumpMessages (pumpMs);
        e.toggleInfoPanel();
        closeEditor();
        EXPECT_TRUE (pumpUntilTimersDueWithin (300));
    }
}

} // namespace tarno::test
