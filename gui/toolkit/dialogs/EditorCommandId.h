#pragma once

namespace tarno::gui
{
/** The commands the keyboard shortcuts send to the editor's handleCommandMessage(). The ids
    42950 to 42953 are reserved and do nothing. */
namespace EditorCommandId
{
    constexpr int toggleAdvancedPanel = 42945;  // I: the "+" button
    constexpr int switchSlot          = 42946;  // A: switch to the other A/B slot
    constexpr int toggleBypass        = 42947;  // B
    constexpr int copySlotToOther     = 42948;  // C: copy the active slot to the other one
    constexpr int toggleMod           = 42949;  // M: vintage mode
    constexpr int showPresetMenu      = 42954;  // P: open or close the preset menu
    constexpr int nextPreset          = 42955;  // Shift + right arrow
    constexpr int previousPreset      = 42956;  // Shift + left arrow
} // namespace EditorCommandId

} // namespace tarno::gui
