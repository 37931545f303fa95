// The preset menu in an editor window on a (virtual) display with the keyboard focus, where the
// call-out box stays open as long as the process is in the foreground: the fade, the timer
// closing the menu when the state changes, the bar's highlight held while the menu shows and
// released after it closes unless the mouse is over a button, and closing the window with the
// menu open (run these under AddressSanitizer too).

#include "support/ComponentTestSupport.h"
#include "tests/gui/editor/DesktopEditorSupport.h"

namespace tarno::test
{
namespace
{
    using Editor = TarnoAudioProcessorEditor;

    /** The editor in a window on the desktop, in the foreground, with the mouse away from it. */
    struct PresetMenuDisplayTest : DesktopEditorTest
    {
        Editor& openWindow()
        {
            juce::Desktop::setMousePosition ({ 1100, 900 });
            return openOnDesktop();
        }

        static bool waitUntilClosed (Editor& e)
        {
            return runMessageLoopUntil ([&e] { return e.presetMenuBox == nullptr; });
        }

        static std::vector<Editor::BarButton*> presetBar (Editor& e)
        {
            return { &e.prevPresetButton, &e.presetDisplayButton, &e.nextPresetButton };
        }
    };
} // namespace

TEST_F (PresetMenuDisplayTest, MenuFadesInAndStaysOpen)
{
    auto& e = openWindow();
    e.showPresetMenu();
    juce::Component::SafePointer<juce::CallOutBox> box (e.presetMenuBox.getComponent());
    ASSERT_NE (box, nullptr);

    ASSERT_TRUE (runMessageLoopUntil ([&box] { return box != nullptr && box->getAlpha() >= 1.0f; }));
    ASSERT_TRUE (pumpUntilTimersDueWithin (400));

    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isShowing());
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (172, 55, 462, 316));
}

TEST_F (PresetMenuDisplayTest, StateChangeClosesTheMenu)
{
    auto& e = openWindow();
    e.showPresetMenu();
    ASSERT_TRUE (pumpUntilTimersDueWithin (300));
    ASSERT_NE (e.presetMenuBox, nullptr) << "nothing has changed yet";

    set (ParamIds::attack, 42.0f);   // the active slot becomes dirty
    EXPECT_TRUE (waitUntilClosed (e));
}

TEST_F (PresetMenuDisplayTest, BarKeepsItsHighlightWhileTheMenuShows)
{
    struct Case
    {
        const char* what;
        bool mouseOverDisplay;   // when the menu closes
    };

    for (const auto& c : { Case { "mouse elsewhere", false }, Case { "mouse over the preset display", true } })
    {
        auto& e = openWindow();
        e.showPresetMenu();
        ASSERT_NE (e.presetMenuBox, nullptr) << c.what;

        const auto bar = presetBar (e);
        const auto highlightOf = [&bar] (size_t i) { return bar[i]->getHighlight(); };
        ASSERT_TRUE (runMessageLoopUntil ([&] { return highlightOf (0) >= 1.0f && highlightOf (1) >= 1.0f && highlightOf (2) >= 1.0f; }))
            << c.what;

        // The mouse leaving the bar while the menu shows leaves the highlight on.
        e.prevPresetButton.mouseExit (makeMouseEvent (e.prevPresetButton, { -5.0f, 5.0f }));
        ASSERT_TRUE (pumpUntilTimersDueWithin (250));
        EXPECT_GE (highlightOf (0), 1.0f) << c.what;

        if (c.mouseOverDisplay)
            juce::Desktop::setMousePosition (e.presetDisplayButton.getScreenBounds().getCentre());

        // After the menu the bar fades out, apart from a button under the mouse.
        e.presetMenuBox->dismiss();
        ASSERT_TRUE (waitUntilClosed (e)) << c.what;
        EXPECT_TRUE (runMessageLoopUntil ([&]
        {
            return highlightOf (0) <= 0.0f && highlightOf (2) <= 0.0f && (c.mouseOverDisplay || highlightOf (1) <= 0.0f);
        })) << c.what;

        EXPECT_FLOAT_EQ (highlightOf (0), 0.0f) << c.what;
        EXPECT_FLOAT_EQ (highlightOf (1), c.mouseOverDisplay ? 1.0f : 0.0f) << c.what;
        EXPECT_FLOAT_EQ (highlightOf (2), 0.0f) << c.what;

        for (auto* button : bar)
            EXPECT_FALSE ((bool) button->getProperties()[Editor::BarButton::menuHoverLockProperty]) << c.what;

        juce::Desktop::setMousePosition ({ 1100, 900 });
    }
}

TEST_F (PresetMenuDisplayTest, ClosingTheWindowWithTheMenuOpenIsSafe)
{
    auto& e = openWindow();
    e.showPresetMenu();
    juce::Component::SafePointer<juce::CallOutBox> box (e.presetMenuBox.getComponent());
    ASSERT_TRUE (runMessageLoopUntil ([&box] { return box != nullptr && box->getAlpha() >= 1.0f; }));

    window.reset();
    closeEditor();
    EXPECT_TRUE (runMessageLoopUntil ([&box] { return box == nullptr; }));
    pumpMessages (50);
}

} // namespace tarno::test
