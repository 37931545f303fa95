// The A/B state menu in a window on a (virtual) display, where its call-out box stays modal
// and open as in a host: presses go through JUCE's mouse handling.

#include "gui/toolkit/TransparentCalloutLaf.h"
#include "tests/gui/editor/DesktopEditorSupport.h"
#include "tests/gui/editor/compare/CompareTestSupport.h"

#include <gtest/gtest.h>

namespace tarno::test
{
namespace
{
    class StateMenuDisplayTest : public DesktopEditorTest
    {
    protected:
        // Empties the process-wide clipboard as CompareTest does, since this fixture derives from
        // DesktopEditorTest instead.
        StateMenuDisplayTest() { clearStateClipboard(); }

        /** The state menu that shows now, or null. */
        gui::QelDialog::QelStateMenu* shownMenu (TarnoAudioProcessorEditor& e)
        {
            auto* menu = openStateMenu (e);
            // openStateMenu also finds a menu whose box is still closing; only a showing menu
            // counts here.
            return menu != nullptr && menu->isShowing() ? menu : nullptr;
        }

        /** Right-presses "A" (0) or "B" (1) through the window and returns the menu shown. */
        gui::QelDialog::QelStateMenu* rightPressSlot (TarnoAudioProcessorEditor& e, int slot)
        {
            // The true argument makes clickOn a right-press, sent through the window so JUCE's own
            // mouse handling runs.
            clickOn (slot == 0 ? e.slotAButton : e.slotBButton, true);
            return shownMenu (e);
        }
    };

    // The number of modal components: one while a menu is open, zero once every box has gone.
    int modalCount() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }
} // namespace

TEST_F (StateMenuDisplayTest, RightPressOpensTheMenuBelowItsButtonAndFadesItIn)
{
    auto& e = openOnDesktop();

    auto* menu = rightPressSlot (e, 0);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->headerButton.getButtonText(), "Copy A to B");
    // The menu sits at the box's origin at 160 by 128, so the box adds no frame around it.
    EXPECT_EQ (menu->getBounds(), juce::Rectangle<int> (0, 0, 160, 128)) << "frameless: the box is the menu";

    auto* box = e.stateMenuBox.getComponent();
    EXPECT_EQ (box->getParentComponent(), &e);
    EXPECT_EQ (&box->getLookAndFeel(), &gui::QelDialog::getTransparentCalloutLaf());
    // The box's top edge is 12 px above the button's bottom edge, and the box is centred on the
    // button within 1 px.
    EXPECT_EQ (box->getY(), e.slotAButton.getBottom() - 12) << "hung from the button's area lifted by 12 px";
    EXPECT_NEAR (box->getBounds().getCentreX(), e.slotAButton.getBounds().getCentreX(), 1);
    // As the last child, the box is painted above all other children.
    EXPECT_EQ (e.getIndexOfChildComponent (box), e.getNumChildComponents() - 1) << "in front of everything";
    // An alpha below 1 straight after opening shows that the menu fades in rather than appearing
    // at full strength.
    EXPECT_LT (box->getAlpha(), 1.0f);
    EXPECT_TRUE (pumpUntil ([box] { return box->getAlpha() >= 1.0f; })) << "it fades in";
    EXPECT_NE (shownMenu (e), nullptr);
}

TEST_F (StateMenuDisplayTest, RightPressOnTheOtherSlotSwitchesMenus)
{
    auto& e = openOnDesktop();

    ASSERT_NE (rightPressSlot (e, 1), nullptr);
    juce::Component::SafePointer<juce::CallOutBox> menuB (e.stateMenuBox.getComponent());
    EXPECT_EQ (shownMenu (e)->headerButton.getButtonText(), "Copy B to A");

    auto* menuA = rightPressSlot (e, 0);
    // The right-press first ends B's modal state, and only then reaches A's button.
    ASSERT_NE (menuA, nullptr) << "the press reaches A once B's menu has gone";
    EXPECT_EQ (menuA->headerButton.getButtonText(), "Copy A to B");
    EXPECT_TRUE (pumpUntil ([&] { return menuB == nullptr; })) << "B's menu is deleted";
    // After the switch, A's box is the only modal component.
    EXPECT_EQ (modalCount(), 1);

    // Opened by a direct call, without the press that ends the modal state first.
    e.showStateMenu (1, e.slotBButton);
    EXPECT_TRUE (pumpUntil ([&] { return modalCount() == 1; }));
    EXPECT_EQ (shownMenu (e)->headerButton.getButtonText(), "Copy B to A");
}

TEST_F (StateMenuDisplayTest, StateMenuAndPresetMenuCloseEachOther)
{
    auto& e = openOnDesktop();
    e.showPresetMenu();
    juce::Component::SafePointer<juce::CallOutBox> presetMenu (e.presetMenuBox.getComponent());
    ASSERT_NE (presetMenu, nullptr);
    // Lets the preset menu settle open before the right-press.
    pumpMessages (50);

    ASSERT_NE (rightPressSlot (e, 0), nullptr);
    // Opening the state menu releases the editor's hold on the preset menu at once, while the box
    // itself is deleted later.
    EXPECT_EQ (e.presetMenuBox.getComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return presetMenu == nullptr; }));
    EXPECT_NE (shownMenu (e), nullptr);

    juce::Component::SafePointer<juce::CallOutBox> stateMenu (e.stateMenuBox.getComponent());
    e.showPresetMenu();
    EXPECT_EQ (e.stateMenuBox.getComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return stateMenu == nullptr; }));
    EXPECT_NE (e.presetMenuBox.getComponent(), nullptr);
    // Only the preset menu is left modal.
    EXPECT_EQ (modalCount(), 1);
}

TEST_F (StateMenuDisplayTest, PasteIsDisabledUntilAStateWasCopied)
{
    auto& e = openOnDesktop();
    // Gives A an attack value that a paste into B will later show.
    set (ParamIds::attack, 3.0f);

    auto* menu = rightPressSlot (e, 1);
    ASSERT_NE (menu, nullptr);
    EXPECT_FALSE (menu->pasteButton.isEnabled());

    // A click on the disabled item must neither pulse nor close the menu.
    clickOn (menu->pasteButton);
    pumpMessages (100);
    expectNoSlotPulse (e);
    EXPECT_NE (shownMenu (e), nullptr) << "a click on the disabled item leaves the menu open";

    // Copy A; then B's menu offers the paste.
    clickOn (rightPressSlot (e, 0)->copyButton);
    expectSlotPulse (e, 0);
    // Comparing with null waits until the box has been deleted.
    EXPECT_TRUE (pumpUntil ([&] { return e.stateMenuBox == nullptr; })) << "the item closed the menu";

    menu = rightPressSlot (e, 1);
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (menu->pasteButton.isEnabled());

    clickOn (menu->pasteButton);
    expectSlotPulse (e, 1);
    EXPECT_TRUE (pumpUntil ([&] { return e.stateMenuBox == nullptr; }));

    // Activating B shows the attack value copied from A.
    processor->switchToSlotB();
    EXPECT_FLOAT_EQ (get (ParamIds::attack), 3.0f);
}

TEST_F (StateMenuDisplayTest, ItemClickActsAndTheKeyboardReturnsToTheEditor)
{
    auto& e = openOnDesktop();
    set (ParamIds::attack, 8.0f);

    ASSERT_NE (rightPressSlot (e, 0), nullptr);
    // Waits for full alpha, so the click lands on a menu that has finished fading in.
    ASSERT_TRUE (pumpUntil ([&] { return e.stateMenuBox->getAlpha() >= 1.0f; }));

    clickOn (shownMenu (e)->headerButton);
    EXPECT_TRUE (pumpUntil ([&] { return e.stateMenuBox == nullptr; }));

    processor->switchToSlotB();
    EXPECT_FLOAT_EQ (get (ParamIds::attack), 8.0f) << "A was copied to B";
    processor->switchToSlotA();

    // The shortcuts work again: the keyboard is back with the editor.
    ASSERT_TRUE (pumpUntil ([&e] { return e.hasKeyboardFocus (true); }));
    const auto bypassBefore = get (ParamIds::bypass);
    // The key press goes through the window's peer, as a real key would, and must toggle bypass.
    window->getPeer()->handleKeyPress (juce::KeyPress ('B', {}, 'b'));
    EXPECT_NE (get (ParamIds::bypass), bypassBefore);
}

TEST_F (StateMenuDisplayTest, PressOutsideClosesTheMenuWithoutActing)
{
    auto& e = openOnDesktop();
    ASSERT_NE (rightPressSlot (e, 1), nullptr);
    const auto bypassBefore = get (ParamIds::bypass);

    // A press inside the editor but away from the menu closes it without running any item.
    clickAt ({ 100, 360 });
    EXPECT_TRUE (pumpUntil ([&] { return e.stateMenuBox == nullptr; }));
    EXPECT_EQ (get (ParamIds::bypass), bypassBefore);
    EXPECT_TRUE (gui::getStateClipboard().contents.state.isEmpty());
}

TEST_F (StateMenuDisplayTest, ClosingTheEditorWithTheMenuOpen)
{
    for (int pumpMs : { 0, 60, 300 })
    {
        auto& e = openOnDesktop();
        ASSERT_NE (rightPressSlot (e, 1), nullptr);
        juce::Component::SafePointer<gui::QelDialog::QelStateMenu> menu (openStateMenu (e));
        pumpMessages (pumpMs);

        closeEditor();
        ASSERT_NE (menu, nullptr) << "the box deletes itself later";
        // Clicks an item of a menu whose editor has already gone.
        click (menu->resetButton);   // the editor is gone: nothing happens
        // Waits both for the menu to be deleted and for its modal state to end.
        EXPECT_TRUE (pumpUntil ([&] { return menu == nullptr && modalCount() == 0; })) << pumpMs;
    }
}

} // namespace tarno::test
