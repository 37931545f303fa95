#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarno::gui
{
/** The plug-in's colour table, shared by every painter of the toolkit and the editor. */
struct Theme
{
    static inline const juce::Colour controlFill      { 0xFF2D2D2D };  // idle control fill
    static inline const juce::Colour controlFillHover { 0xFF4C4C4C };  // hovered idle control, dialog background
    static inline const juce::Colour accentHover      { 0xFFB84444 };  // hovered active control
    static inline const juce::Colour rowSelected      { 0xFF1C1C1C };  // current preset row
    static inline const juce::Colour accent           { 0xFFBE1E2C };  // active control
    static inline const juce::Colour rowHover         { 0xFF8E8E8E };  // hovered preset row
    static inline const juce::Colour white            { 0xFFFFFFFF };
    static inline const juce::Colour black            { 0xFF000000 };
    static inline const juce::Colour ledOff           { 0xFF404143 };  // unlit LED cell
};

} // namespace tarno::gui
