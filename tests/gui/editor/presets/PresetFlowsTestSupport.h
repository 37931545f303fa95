#pragma once

#include "gui/editor/EditorTestSupport.h"
#include "gui/toolkit/dialogs/ConfirmContent.h"
#include "gui/toolkit/dialogs/EmbeddedDialogHost.h"
#include "gui/toolkit/dialogs/PresetNameContent.h"
#include "processor/presets/PresetManager.h"
#include "support/SlotBlobs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

namespace tarno::test
{
/** Writes a preset file with the given parameter values (the others keep their live values
    when it loads), creating its folder; returns the file. */
inline juce::File writePreset (const juce::File& file, std::initializer_list<std::pair<const char*, double>> params)
{
    file.getParentDirectory().createDirectory();
    makeParamTree (params).writeTo (file);
    return file;
}

/** The value a preset file holds for a parameter (NaN when it holds none). */
inline float presetValue (const juce::File& file, const char* id)
{
    if (const auto xml = juce::XmlDocument::parse (file))
        if (const auto* param = xml->getChildByAttribute ("id", id))
            return (float) param->getDoubleAttribute ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

/** A confirm dialog's texts; an empty cancelText means a notice without a cancel button. */
inline void expectDialogTexts (const gui::QelDialog::ConfirmContent& dialog, const juce::String& title,
                               const juce::String& message, const juce::String& confirmText,
                               const juce::String& cancelText)
{
    EXPECT_EQ (dialog.titleLabel.getText(), title);
    EXPECT_EQ (dialog.messageLabel.getText(), message);
    EXPECT_EQ (dialog.confirmButton.getButtonText(), confirmText);
    EXPECT_EQ (dialog.cancelButton.isVisible(), cancelText.isNotEmpty());

    if (cancelText.isNotEmpty())
    {
        EXPECT_EQ (dialog.cancelButton.getButtonText(), cancelText);
    }
}

/** The editor on a processor whose preset folders hold the factory presets and an empty user
    folder, put back after each test. */
class PresetFlows : public EditorTest
{
protected:
    PresetFlows() { resetPresetFolders(); }

    ~PresetFlows() override
    {
        closeEditor();
        pumpMessages (5);
        resetPresetFolders();
    }

    void resetPresetFolders()
    {
        // Only the user folder itself is ever made read-only. Not recursive: that would follow a
        // link left in the folder and change the permissions of whatever it leads to.
        user.setReadOnly (false);
        user.deleteRecursively();
        user.createDirectory();

        for (const auto& file : root.findChildFiles (juce::File::findFiles, false, "*.qel"))
            file.deleteFile();

        tarno::installEmbeddedPresets (factory);
    }

    /** The preset display's text. */
    juce::String display() { return editor().presetDisplayButton.getButtonText(); }

    bool listHolds (const juce::String& key)
    {
        for (const auto& entry : editor().presetList)
            if (entry.key == key)
                return true;

        return false;
    }

    gui::QelDialog::EmbeddedDialogHost* host() { return shownDialogHost (editor()); }

    /** Pumps the message loop until the newest dialog is of the given kind (and not the one
        given); null when none shows. */
    template <typename Content>
    Content* waitForDialog (const void* notThis = nullptr)
    {
        Content* found = nullptr;
        pumpUntil ([&]
        {
            found = shownDialog<Content> (editor());
            return found != nullptr && found != notThis;
        });
        return found != notThis ? found : nullptr;
    }

    /** "Save Preset" from the menu, the name typed into the field, then CONFIRM. */
    void saveAs (const juce::String& typed)
    {
        editor().requestSavePreset();
        auto* dialog = waitForDialog<gui::QelDialog::PresetNameContent>();
        ASSERT_NE (dialog, nullptr);
        dialog->textEditor.setText (typed);
        dialog->confirmButton.triggerClick();
        const juce::Component::SafePointer<juce::Component> shown (dialog);
        pumpUntil ([&shown] { return shown == nullptr; });
    }

    /** User/Kick written and loaded (then Attack moved when editedAttack is given), and
        "Delete Current Preset" chosen: the question, or null when it does not show. */
    gui::QelDialog::ConfirmContent* askToDeleteKick (std::optional<float> editedAttack = {})
    {
        kickFile = writePreset (user.getChildFile ("Kick.qel"), { { "Attack", 1.5f } });
        auto& e = openEditor();
        e.loadPresetByName ("User/Kick");

        if (editedAttack)
            set ("Attack", *editedAttack);

        pumpMessages (30);
        e.requestDeletePreset();
        return waitForDialog<gui::QelDialog::ConfirmContent>();
    }

    tarno::PresetManager& manager = *processor->getPresetManager();
    const juce::File root = manager.getRootFolder();
    const juce::File factory = manager.getFactoryFolder();
    const juce::File user = manager.getUserFolder();
    juce::File kickFile;  // written by askToDeleteKick()
};

} // namespace tarno::test
