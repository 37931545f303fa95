// A user preset named in a script the embedded typefaces cannot draw (Hebrew, Japanese, emoji):
// every place that shows the name draws its characters from a system typeface instead of
// "missing glyph" boxes. Skipped for a script no installed font covers.

#include "gui/editor/presets/PresetCalloutContent.h"
#include "gui/editor/presets/PresetFlowsTestSupport.h"
#include "gui/toolkit/TextDirection.h"
#include "support/ComponentTestSupport.h"
#include "support/ScriptSamples.h"
#include "tests/gui/toolkit/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace tarno::test
{
namespace
{
using gui::PresetCalloutContent;
using gui::QelDialog::ConfirmContent;
using gui::QelDialog::PresetNameContent;

/** Paints what shows the name three times: with the name, with as many characters that no
    typeface has (drawn as the same "missing glyph" box each), and with no name. The name's
    glyphs are drawn when the first picture differs from the two others. */
void expectNameDrawn (const char* place, const juce::String& name,
                      const std::function<void (const juce::String&)>& showName,
                      const std::function<juce::Image()>& paint)
{
    showName (name);
    const auto drawn = paint();
    showName (withMissingCharacters (name));
    const auto boxes = paint();
    showName ({});
    const auto nothing = paint();

    EXPECT_FALSE (sameImages (drawn, boxes)) << place << ": the name is drawn as missing-glyph boxes";
    EXPECT_FALSE (sameImages (drawn, nothing)) << place << ": the name is not drawn at all";
}

class PresetNameScripts : public PresetFlows,
                          public ::testing::WithParamInterface<ScriptSample>
{
};

TEST_P (PresetNameScripts, DisplayMenuRowNameFieldAndQuestionDrawTheName)
{
    const auto& sample = GetParam();
    const auto name = sample.text();

    if (! systemTypefaceDraws (name))
        GTEST_SKIP() << "no installed font has glyphs for the " << sample.script << " sample; install the Debian package "
                     << sample.debianFontPackage << " (scripts/install-deps.sh does)";

    writePreset (user.getChildFile (name + ".qel"), { { "Attack", 1.5 } });
    auto& e = openEditor();
    e.loadPresetByName ("User/" + name);
    pumpMessages (30);

    const auto displayed = [] (const juce::String& shown) { return " " + gui::isolateTextDirection (shown) + " "; };
    ASSERT_EQ (display(), displayed (name));
    expectNameDrawn ("preset display", name,
                     [&] (const juce::String& shown) { e.presetDisplayButton.setText (displayed (shown)); },
                     [&e] { return paintToImage (e.presetDisplayButton); });
    e.refreshPresetDisplay();

    // the menu's row of the preset (painted at once: off the desktop the menu closes itself)
    e.showPresetMenu();
    auto* box = e.presetMenuBox.getComponent();
    ASSERT_NE (box, nullptr);
    auto* menu = dynamic_cast<PresetCalloutContent*> (box->getChildComponent (0));
    ASSERT_NE (menu, nullptr);
    const auto rowIt = std::find_if (menu->visibleRows.begin(), menu->visibleRows.end(),
                                     [&name] (const auto& row) { return row.key == "User/" + name; });
    ASSERT_NE (rowIt, menu->visibleRows.end()) << "the preset's row shows";
    const auto row = (int) std::distance (menu->visibleRows.begin(), rowIt);
    expectNameDrawn ("menu row", name,
                     [&] (const juce::String& shown) { menu->visibleRows[(size_t) row].name = shown; },
                     [&]
                     {
                         auto image = blankImage (PresetCalloutContent::menuWidth, PresetCalloutContent::rowHeight);
                         juce::Graphics g (image);
                         menu->paintListBoxItem (row, g, image.getWidth(), image.getHeight(), false);
                         return image;
                     });
    menu->visibleRows[(size_t) row].name = name;
    box->dismiss();
    pumpMessages (30);

    // "Save Preset" proposes the loaded user preset's name in its field
    e.requestSavePreset();
    auto* nameDialog = waitForDialog<PresetNameContent>();
    ASSERT_NE (nameDialog, nullptr);
    auto& field = nameDialog->textEditor;
    ASSERT_EQ (field.getText(), name);
    expectNameDrawn ("name field", name,
                     [&field] (const juce::String& shown)
                     {
                         field.clear();   // the same field every time: text replaced, nothing selected
                         field.setText (shown, false);
                     },
                     [&field] { return paintToImage (field); });

    // confirming the name of an existing preset asks whether to overwrite it
    field.setText (name, false);
    nameDialog->confirmButton.triggerClick();
    auto* question = waitForDialog<ConfirmContent> (nameDialog);
    ASSERT_NE (question, nullptr);
    const auto questionFor = [] (const juce::String& shown)
    {
        return "\"" + gui::isolateTextDirection (shown) + "\" already exists. Overwrite it?";
    };
    auto& message = question->messageLabel;
    ASSERT_EQ (message.getText(), questionFor (name));
    expectNameDrawn ("overwrite question", name,
                     [&] (const juce::String& shown) { message.setText (questionFor (shown), juce::dontSendNotification); },
                     [&message] { return paintToImage (message); });
}

INSTANTIATE_TEST_SUITE_P (Scripts, PresetNameScripts, ::testing::ValuesIn (scriptSamples()),
                          [] (const auto& testParam) { return std::string (testParam.param.script); });

} // namespace
} // namespace tarno::test
