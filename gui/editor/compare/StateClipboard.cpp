/*
 * Hands out the one process-wide clipboard, built on first call.
 */
#include "gui/editor/compare/StateClipboard.h"

namespace tarno::gui
{
StateClipboard& getStateClipboard()
{
    static StateClipboard clipboard;
    return clipboard;
}

} // namespace tarno::gui
