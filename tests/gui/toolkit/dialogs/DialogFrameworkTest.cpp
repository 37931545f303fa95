// The in-window dialogs on a real editor, driven headlessly: results, layout, the scrim,
// stacking, and what is left after a dialog closes.

#include "gui/editor/EditorTestSupport.h"
#include "gui/toolkit/EmbeddedFonts.h"
#include "gui/toolkit/TextElision.h"
#include "gui/toolkit/dialogs/ConfirmContent.h"
#include "gui/toolkit/dialogs/DialogLaunchers.h"
#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"
#include "gui/toolkit/dialogs/PresetNameContent.h"
#include "gui/toolkit/dialogs/TextInputContent.h"
#include "support/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tarno::gui::QelDialog
{
namespace
{
using test::pumpMessages;

// Kept at namespace scope so the case tables below can capture them in lambdas that take no
// captures. Ctrl+Return has no text character, only the key code and the modifier.
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
const juce::KeyPress ctrlReturnKey (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);

// Each test starts with a freshly opened editor. The dialogs' callbacks write into `results` and
// `namedResults`, so a test checks how often and with what a dialog reported.
class DialogFramework : public test::EditorTest
{
protected:
    DialogFramework() { openEditor(); }

    // The host that the test helper finds on the editor. Tests compare it across calls to see
    // which dialog is current.
    EmbeddedDialogHost* host() { return test::shownDialogHost (editor()); }

    template <typename Content>
    Content* content() { return test::shownDialog<Content> (editor()); }

    // An empty cancelText gives a notice with the confirm button alone, as the layout cases below
    // show. Each report appends its int to `results`.
    void showConfirm (const juce::String& confirmText = "Overwrite", const juce::String& cancelText = "Cancel")
    {
        showConfirmDialog (&editor(), "Overwrite Preset", "\"Kick\" already exists. Overwrite it?",
                           confirmText, cancelText, [this] (int r) { results.push_back (r); });
    }

    // Records each report as a pair of result and field text, so tests can check both the code and
    // the text at the moment of closing.
    void showPresetName (const juce::String& initialText = "Kick")
    {
        showPresetNameDialog (&editor(), "Save Preset", "Enter a name for the new preset", initialText,
                              [this] (int r, const juce::String& text) { namedResults.emplace_back (r, text); });
    }

    /** The dialog is gone: uncounted, no longer owned, its host and content deleted. */
    void expectClosed (const juce::Component::SafePointer<juce::Component>& shownHost,
                       const juce::Component::SafePointer<juce::Component>& shownContent)
    {
        // All five checks are needed because closing touches the count, the owned list, the
        // current pointer and the deletion of both components separately.
        EXPECT_EQ (editor().openOverlayCount.load(), 0);
        EXPECT_TRUE (editor().ownedOverlays.empty());
        EXPECT_EQ (editor().currentOverlay.getComponent(), nullptr);
        // SafePointers go null once their component is deleted, so deletion can be checked without
        // touching freed memory.
        EXPECT_EQ (shownHost.getComponent(), nullptr);
        EXPECT_EQ (shownContent.getComponent(), nullptr);
    }

    std::vector<int> results;
    std::vector<std::pair<int, juce::String>> namedResults;
};

//==============================================================================
TEST_F (DialogFramework, ConfirmDialogReportsOnceAndGoesAway)
{
    // One way to close the confirm dialog, and the result it must give.
    struct Case
    {
        const char* how;
        juce::String cancelText;
        std::function<void (ConfirmContent&, EmbeddedDialogHost&)> close;
        int expected;
    };

    // Return and Ctrl+Return confirm with 1 and Escape cancels with 0. A notice, with no cancel
    // button, still takes Escape as cancel with 0.
    const Case cases[] {
        { "confirm button", "Cancel", [] (ConfirmContent& c, EmbeddedDialogHost&) { c.confirmButton.triggerClick(); }, 1 },
        { "cancel button", "Cancel", [] (ConfirmContent& c, EmbeddedDialogHost&) { c.cancelButton.triggerClick(); }, 0 },
        { "Return", "Cancel", [] (ConfirmContent&, EmbeddedDialogHost& h) { EXPECT_TRUE (h.keyPressed (returnKey)); }, 1 },
        { "Escape", "Cancel", [] (ConfirmContent&, EmbeddedDialogHost& h) { EXPECT_TRUE (h.keyPressed (escapeKey)); }, 0 },
        { "Ctrl+Return", "Cancel", [] (ConfirmContent&, EmbeddedDialogHost& h) { EXPECT_TRUE (h.keyPressed (ctrlReturnKey)); }, 1 },
        { "notice, OK button", {}, [] (ConfirmContent& c, EmbeddedDialogHost&) { c.confirmButton.triggerClick(); }, 1 },
        { "notice, Return", {}, [] (ConfirmContent&, EmbeddedDialogHost& h) { EXPECT_TRUE (h.keyPressed (returnKey)); }, 1 },
        { "notice, Escape", {}, [] (ConfirmContent&, EmbeddedDialogHost& h) { EXPECT_TRUE (h.keyPressed (escapeKey)); }, 0 },
    };

    // `results` is cleared per case, so the equality check below proves exactly one report per way
    // of closing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        results.clear();
        showConfirm ("Overwrite", c.cancelText);

        ASSERT_NE (content<ConfirmContent>(), nullptr);
        EXPECT_EQ (editor().openOverlayCount.load(), 1);
        // The host draws with the content's own look and feel. The last standalone test checks
        // that it lets go of it before the content is deleted.
        EXPECT_EQ (&host()->getLookAndFeel(), &content<ConfirmContent>()->dialogLookAndFeel);

        const juce::Component::SafePointer<juce::Component> shownHost (host());
        const juce::Component::SafePointer<juce::Component> shownContent (content<ConfirmContent>());

        // `content<>()` and `host()` are read before the call, because the close can delete them.
        c.close (*content<ConfirmContent>(), *host());
        // Posted closes only run once the message loop turns.
        pumpMessages (20);

        EXPECT_EQ (results, std::vector<int> { c.expected });
        expectClosed (shownHost, shownContent);
    }
}

TEST_F (DialogFramework, ConfirmDialogButtonsAndLayout)
{
    // Button texts, what the confirm button shows, whether cancel is visible, and where confirm
    // sits inside the 480 x 180 card.
    struct Case
    {
        juce::String confirmText, cancelText;
        const char* confirmShown;
        bool cancelShown;
        juce::Point<int> confirmAt;
    };

    // The two buttons are 128 wide with a 20 gap. 102 + 128 + 20 = 250 and 250 + 128 = 378, so
    // their span is centred on 240, half of 480. A lone button sits at (480 - 128) / 2 = 176. The
    // y of 136 is 180 - 32 - 12. An empty confirm text shows "OK".
    const Case cases[] {
        { "Overwrite", "Cancel", "OVERWRITE", true, { 102, 136 } },
        { "Delete", "No thanks", "DELETE", true, { 102, 136 } },
        { {}, "Cancel", "OK", true, { 102, 136 } },
        { "OK", {}, "OK", false, { 176, 136 } },  // a notice: one button, centred
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.confirmShown);
        showConfirm (c.confirmText, c.cancelText);
        auto* dialog = content<ConfirmContent>();
        ASSERT_NE (dialog, nullptr);

        // The host covers the whole editor, so the dialog's bounds are also in editor coordinates.
        // (896 - 480) / 2 = 208 and (384 - 180) / 2 = 102.
        EXPECT_EQ (host()->getBounds(), editor().getLocalBounds());
        EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (208, 102, 480, 180)) << "centred on the window";

        EXPECT_EQ (dialog->confirmButton.getButtonText(), c.confirmShown);
        EXPECT_EQ (dialog->confirmButton.getBounds(), juce::Rectangle<int> (c.confirmAt.x, c.confirmAt.y, 128, 32));
        EXPECT_EQ (dialog->cancelButton.isVisible(), c.cancelShown);

        if (c.cancelShown)
        {
            // Button texts are shown in upper case, whatever case the caller passed.
            EXPECT_EQ (dialog->cancelButton.getButtonText(), c.cancelText.toUpperCase());
            EXPECT_EQ (dialog->cancelButton.getBounds(), juce::Rectangle<int> (250, 136, 128, 32));
        }

        EXPECT_EQ (dialog->brandLabel.getText(), "queLIX  |");
        EXPECT_EQ (dialog->titleLabel.getText(), "Overwrite Preset");
        EXPECT_EQ (dialog->titleLabel.getX(), dialog->brandLabel.getRight()) << "the title follows the brand";
        // The brand label must be at least as wide as its text in the bold 16-point font, or the
        // title placed at its right edge would overlap it.
        EXPECT_GE ((float) dialog->brandLabel.getWidth(),
                   measureTextWidth ("queLIX  |", juce::Font (makeMontserratBoldFont (16.0f))));
        // 452 = 480 - 2 × 14, so the message keeps a 14-pixel margin on each side.
        EXPECT_EQ (dialog->messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 68));

        // Closes this case's dialog so the next case starts with none open.
        host()->keyPressed (escapeKey);
    }
}

TEST_F (DialogFramework, TextContentsLayOutAtTheirSizes)
{
    // Built standalone, without a host or editor, to check each content's own size and layout.
    const TextInputContent text ("Notes", "Anything", "", false);
    const PresetNameContent name ("Save Preset", "Enter a name for the new preset", "Kick");

    // The PresetNameContent converts to a TextInputContent pointer here, so the same table covers
    // both. Fields: content, content bounds, message, text field, button row y. Buttons sit at 182
    // and 330: 182 + 128 + 20 = 330, and the span 182 to 458 is centred on 320, half of 640.
    // Button y is height - 44 (384 - 44 = 340, 224 - 44 = 180).
    const std::tuple<const TextInputContent*, juce::Rectangle<int>, juce::Rectangle<int>, juce::Rectangle<int>, int> cases[] {
        { &text, { 0, 0, 640, 384 }, { 12, 54, 616, 28 }, { 24, 94, 592, 212 }, 340 },
        { &name, { 0, 0, 640, 224 }, { 12, 86, 616, 16 }, { 24, 116, 592, 32 }, 180 },
    };

    for (const auto& [content, bounds, message, field, buttonsY] : cases)
    {
        EXPECT_EQ (content->getBounds(), bounds);
        EXPECT_EQ (content->messageLabel.getBounds(), message);
        EXPECT_EQ (content->textEditor.getBounds(), field);
        EXPECT_EQ (content->confirmButton.getBounds(), juce::Rectangle<int> (182, buttonsY, 128, 32));
        EXPECT_EQ (content->cancelButton.getBounds(), juce::Rectangle<int> (330, buttonsY, 128, 32));
        EXPECT_EQ (content->confirmButton.getButtonText(), "CONFIRM");
        EXPECT_EQ (content->cancelButton.getButtonText(), "CANCEL");
    }

    // The single-line name field lets Return confirm. The multi-line text field keeps Return for
    // new lines.
    EXPECT_FALSE (name.textEditor.isMultiLine());
    EXPECT_TRUE (name.returnKeyConfirms());
    EXPECT_TRUE (text.textEditor.isMultiLine());
    EXPECT_FALSE (text.returnKeyConfirms());
    EXPECT_EQ (name.messageLabel.getFont().getHeight(), 15.0f);
    EXPECT_EQ (text.messageLabel.getFont().getHeight(), 16.0f);
}

//==============================================================================
TEST_F (DialogFramework, PresetNameDialogReturnsTheFieldText)
{
    // Return in the field: the dialog closes once the field's key handling has returned.
    showPresetName ("Kick");
    // The dialog must exist before its text is edited.
    auto* dialog = content<PresetNameContent>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->textEditor.getText(), "Kick");
    EXPECT_FALSE (dialog->textEditor.isReadOnly());

    const juce::Component::SafePointer<juce::Component> shownHost (host());
    const juce::Component::SafePointer<juce::Component> shownContent (dialog);

    dialog->textEditor.setText ("Snare");
    // The field handles the key and returns true, but the close is posted, so nothing is reported
    // until messages are pumped.
    EXPECT_TRUE (dialog->textEditor.keyPressed (returnKey));
    EXPECT_NE (shownContent.getComponent(), nullptr) << "still open while the key is being handled";
    EXPECT_TRUE (namedResults.empty());

    pumpMessages (20);
    ASSERT_EQ (namedResults.size(), 1u);
    EXPECT_EQ (namedResults[0], std::make_pair (1, juce::String ("Snare")));
    expectClosed (shownHost, shownContent);

    // Cancel gives 0 with the text as it is.
    namedResults.clear();
    // Cancel reports 0 together with whatever text the field holds, not the initial text.
    showPresetName ("Kick");
    content<PresetNameContent>()->textEditor.setText ("Half typed");
    content<PresetNameContent>()->cancelButton.triggerClick();
    pumpMessages (20);
    ASSERT_EQ (namedResults.size(), 1u);
    EXPECT_EQ (namedResults[0], std::make_pair (0, juce::String ("Half typed")));

    // The field keeps Escape for itself: the dialog stays open.
    namedResults.clear();
    showPresetName ("Kick");
    // The field consumes Escape, so it never reaches the host and the dialog stays open.
    // Confirming afterwards returns the untouched "Kick".
    EXPECT_TRUE (content<PresetNameContent>()->textEditor.keyPressed (escapeKey));
    pumpMessages (20);
    EXPECT_TRUE (namedResults.empty());
    ASSERT_NE (content<PresetNameContent>(), nullptr);
    content<PresetNameContent>()->confirmButton.triggerClick();
    pumpMessages (20);
    ASSERT_EQ (namedResults.size(), 1u);
    EXPECT_EQ (namedResults[0], std::make_pair (1, juce::String ("Kick")));
}

// Two posted confirms and an immediate Escape race to close one dialog. Only the Escape's 0 may be
// delivered, and the count must end at 0, not below.
TEST_F (DialogFramework, ReturnPendingWhileTheDialogClosesAnotherWayDeliversOnce)
{
    showPresetName ("Kick");
    auto* dialog = content<PresetNameContent>();
    ASSERT_NE (dialog, nullptr);

    // Two Returns are posted, then Escape reaches the host before the messages do.
    dialog->textEditor.keyPressed (returnKey);
    dialog->textEditor.keyPressed (returnKey);
    host()->keyPressed (escapeKey);
    pumpMessages (30);

    ASSERT_EQ (namedResults.size(), 1u);
    EXPECT_EQ (namedResults[0].first, 0);
    EXPECT_EQ (editor().openOverlayCount.load(), 0);
}

TEST_F (DialogFramework, MultiLineTextNeedsCtrlReturnToConfirm)
{
    int result = -1;
    // Created directly, without an editor, so key handling is tested on the host alone. The
    // callback receives only the result code.
    auto host = EmbeddedDialogHost::create (new TextInputContent ("Notes", {}, "one", false),
                                            [&result] (int r) { result = r; });
    auto* text = dynamic_cast<TextInputContent*> (host->getContent());
    ASSERT_NE (text, nullptr);

    // Caret at the end of "one", so Return appends a newline there.
    text->textEditor.setCaretPosition (3);
    EXPECT_TRUE (text->textEditor.keyPressed (returnKey));
    EXPECT_EQ (text->textEditor.getText(), "one\n") << "Return starts a new line";

    // For multi-line content the host declines a plain Return and leaves it to its parent.
    EXPECT_FALSE (host->keyPressed (returnKey)) << "left to the parent";
    EXPECT_EQ (result, -1);
    // Ctrl+Return confirms at once: the result is already 1 with no messages pumped.
    EXPECT_TRUE (host->keyPressed (ctrlReturnKey));
    EXPECT_EQ (result, 1);

    // A host with null content has nothing to confirm and declines every key.
    auto bare = EmbeddedDialogHost::create (nullptr, [&result] (int r) { result = r; });
    result = -1;
    EXPECT_FALSE (bare->keyPressed (returnKey)) << "nothing to confirm";
    EXPECT_FALSE (bare->keyPressed (juce::KeyPress ('a'))) << "other keys go to the parent";
    EXPECT_EQ (result, -1);
}

//==============================================================================
TEST_F (DialogFramework, ScrimPressesCancelOnlyWhereAllowed)
{
    // Where the mouse goes down on the host, and whether that must cancel.
    struct Case
    {
        const char* where;
        bool closeOnScrimClick;
        juce::Point<float> at;   // in the host; the dialog covers (208, 102) to (688, 282)
        bool closes;
    };

    // The card's area takes in its top and left edges but not its right and bottom edges. A press
    // at x 688 or y 282 is therefore on the scrim and cancels, while the top-left corner is inside
    // the card. Without the property, a scrim press does nothing.
    const Case cases[] {
        { "scrim, property unset", false, { 20.0f, 20.0f }, false },
        { "scrim, property set", true, { 20.0f, 20.0f }, true },
        { "inside the card", true, { 300.0f, 150.0f }, false },
        { "on the right edge", true, { 688.0f, 150.0f }, true },
        { "on the bottom edge", true, { 300.0f, 282.0f }, true },
        { "top-left corner", true, { 208.0f, 102.0f }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        results.clear();
        showConfirm();
        auto* h = host();
        ASSERT_NE (h, nullptr);

        if (c.closeOnScrimClick)
            h->getProperties().set (EmbeddedDialogHost::closeOnScrimClickProperty, true);

        h->mouseDown (test::makeMouseEvent (*h, c.at));
        pumpMessages (10);

        EXPECT_EQ (results, c.closes ? std::vector<int> { 0 } : std::vector<int> {});
        EXPECT_EQ (editor().openOverlayCount.load(), c.closes ? 0 : 1);

        // A dialog left open by a non-closing case is shut before the next case.
        if (auto* still = host())
            still->keyPressed (escapeKey);
    }
}

TEST_F (DialogFramework, AParentThatIsNotTheEditorShowsNothing)
{
    juce::Component other;
    other.setSize (896, 384);
    auto called = 0;

    // A plain component, a null parent and a child panel of the editor: none of these may show a
    // dialog or call back.
    for (auto* parent : { &other, static_cast<juce::Component*> (nullptr), static_cast<juce::Component*> (&editor().advancedPanel) })
    {
        showConfirmDialog (parent, "Delete Preset", "Gone?", "Delete", "Cancel", [&called] (int) { ++called; });
        showPresetNameDialog (parent, "Save Preset", "Name?", "Kick", [&called] (int, const juce::String&) { ++called; });
    }

    pumpMessages (20);
    EXPECT_EQ (called, 0);
    // Nothing was added to the plain component either, so a refused parent gets no stray children.
    EXPECT_EQ (other.getNumChildComponents(), 0);
    EXPECT_TRUE (editor().ownedOverlays.empty());
    EXPECT_EQ (editor().openOverlayCount.load(), 0);
}

TEST_F (DialogFramework, StackedDialogsCloseInAnyOrder)
{
    auto& e = editor();
    // Moves modBackground to the front to disturb the layer order. `layersRestored` detects when
    // the editor has put it back at index 0.
    const auto modBackgroundOnTop = [&e] { e.modBackground.toFront (false); };
    const auto layersRestored = [&e] { return e.getIndexOfChildComponent (&e.modBackground) == 0; };

    // The newer dialog closes first: the older one takes over, and the layers are put back
    // in order only when the last one has gone.
    showConfirm ("First");
    auto* first = host();
    showConfirm ("Second");
    auto* second = host();
    ASSERT_NE (first, second);
    EXPECT_EQ (e.openOverlayCount.load(), 2);
    // A newly shown dialog is the front-most child of the editor.
    EXPECT_EQ (e.getIndexOfChildComponent (second), e.getNumChildComponents() - 1);

    modBackgroundOnTop();
    second->keyPressed (escapeKey);
    EXPECT_EQ (e.openOverlayCount.load(), 1);
    EXPECT_EQ (e.currentOverlay.getComponent(), first);
    EXPECT_EQ (e.getIndexOfChildComponent (first), e.getNumChildComponents() - 1) << "the remaining dialog is in front";
    EXPECT_FALSE (layersRestored()) << "the layers are left alone while a dialog is open";

    first->keyPressed (returnKey);
    EXPECT_EQ (e.openOverlayCount.load(), 0);
    EXPECT_TRUE (layersRestored());
    // The second dialog cancelled with 0 first, then the first confirmed with 1.
    EXPECT_EQ (results, (std::vector<int> { 0, 1 }));

    // The older dialog closes first: the newer one stays current.
    results.clear();
    showConfirm ("First");
    first = host();
    showConfirm ("Second");
    second = host();
    modBackgroundOnTop();

    // Closing the older dialog must not change which one is current.
    first->keyPressed (escapeKey);
    EXPECT_EQ (e.openOverlayCount.load(), 1);
    EXPECT_EQ (e.currentOverlay.getComponent(), second);
    EXPECT_FALSE (layersRestored());

    second->keyPressed (escapeKey);
    EXPECT_EQ (e.openOverlayCount.load(), 0);
    EXPECT_TRUE (layersRestored());
    EXPECT_EQ (results, (std::vector<int> { 0, 0 }));
}

TEST_F (DialogFramework, OverlayHostCountsOnlyWhatItOwns)
{
    auto& e = editor();
    showConfirm();
    auto* shown = host();

    juce::Component stranger;
    // Unknown and null overlays are ignored by both remove and add, so the count and current
    // overlay are unchanged.
    e.removeOverlay (&stranger);
    e.removeOverlay (nullptr);
    e.addOverlay (nullptr);
    EXPECT_EQ (e.openOverlayCount.load(), 1);
    EXPECT_EQ (e.currentOverlay.getComponent(), shown);

    e.removeOverlay (shown);
    // A repeated remove finds nothing it owns and leaves the count at 0.
    e.removeOverlay (shown);  // already gone: no second uncounting
    EXPECT_EQ (e.openOverlayCount.load(), 0);
    EXPECT_TRUE (e.ownedOverlays.empty());
}

TEST_F (DialogFramework, KeysOfTheEditorDoNothingWhileADialogIsOpen)
{
    showConfirm();
    // The host passes 'g' on. The editor then consumes it but, with a dialog open, leaves devPage
    // hidden.
    EXPECT_FALSE (host()->keyPressed (juce::KeyPress ('g', {}, 'g'))) << "the host passes the key on";
    EXPECT_TRUE (editor().keyPressed (juce::KeyPress ('g', {}, 'g')));
    EXPECT_FALSE (editor().devPage.isVisible());

    host()->keyPressed (escapeKey);
    // With the dialog gone, the same key shows devPage, proving the block came from the open
    // dialog.
    editor().keyPressed (juce::KeyPress ('g', {}, 'g'));
    EXPECT_TRUE (editor().devPage.isVisible());
}

//==============================================================================
TEST_F (DialogFramework, ClosingTheEditorWithDialogsOpenCallsNoOne)
{
    showConfirm();
    showPresetName ("Kick");
    // The Return posts a close that is still pending when the editor goes.
    content<PresetNameContent>()->textEditor.keyPressed (returnKey);  // its close is posted

    const juce::Component::SafePointer<juce::Component> shownHost (host());
    closeEditor();
    // The pending close runs here. It must find its dialog gone and call nothing.
    pumpMessages (30);

    EXPECT_EQ (shownHost.getComponent(), nullptr);
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (namedResults.empty());
}

/** A content that notes, while it is being deleted, whether its host still uses its look. */
struct LookWatchingContent : ConfirmContent
{
    // Confirm and cancel texts are empty. `hostUsedIt` is written from the destructor.
    explicit LookWatchingContent (bool& hostUsedIt) : ConfirmContent ("t", "m", {}, {}), usedByHost (hostUsedIt) {}

    ~LookWatchingContent() override
    {
        // The check only runs while the content still has its host as parent. If it were removed
        // first, the flag would keep its starting true and the test would fail.
        if (auto* parent = getParentComponent())
            usedByHost = &parent->getLookAndFeel() == &dialogLookAndFeel;
    }

    bool& usedByHost;
};

TEST (EmbeddedDialogHost, DropsTheContentsLookBeforeDeletingIt)
{
    auto usedByHost = true;
    auto* content = new LookWatchingContent (usedByHost);
    // A null callback here; wireConfirmContent joins the content's buttons to the host with its
    // own callback.
    auto host = EmbeddedDialogHost::create (content, {});
    wireConfirmContent (content, host.get(), [] (int) {});
    ASSERT_EQ (&host->getLookAndFeel(), &content->dialogLookAndFeel);

    // Destroying the host deletes the content, which runs the destructor check above.
    host.reset();
    EXPECT_FALSE (usedByHost);
}

TEST (EmbeddedDialogHost, CentresItsContent)
{
    // Host bounds, content size and the expected content bounds. With 897 x 385, (897 - 480) / 2 =
    // 208.5 truncates to 208 and 102.5 to 102. Zero-size content takes 640 x 384, giving ((896 -
    // 640) / 2, 0) = (128, 0). A host smaller than the content gives negative offsets: (300 - 480)
    // / 2 = -90 and (100 - 180) / 2 = -40.
    const std::tuple<juce::Rectangle<int>, juce::Rectangle<int>, juce::Rectangle<int>> cases[] {
        { { 0, 0, 896, 384 }, { 0, 0, 480, 180 }, { 208, 102, 480, 180 } },
        { { 0, 0, 897, 385 }, { 0, 0, 480, 180 }, { 208, 102, 480, 180 } },   // halves truncate
        { { 0, 0, 896, 384 }, { 0, 0, 0, 0 }, { 128, 0, 640, 384 } },        // no size: 640 x 384
        { { 0, 0, 300, 100 }, { 0, 0, 480, 180 }, { -90, -40, 480, 180 } },
    };

    for (const auto& [hostBounds, contentSize, expected] : cases)
    {
        // The host takes the raw pointer and deletes the content with itself, as the previous test
        // shows.
        auto* content = new juce::Component();
        content->setBounds (contentSize);
        auto host = EmbeddedDialogHost::create (content, {});
        // Centring happens when the host's bounds are set, not only at creation.
        host->setBounds (hostBounds);
        EXPECT_EQ (content->getBounds(), expected);
        EXPECT_TRUE (content->isVisible());
    }
}

} // namespace
} // namespace tarno::gui::QelDialog
