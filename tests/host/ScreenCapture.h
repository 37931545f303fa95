#pragma once

#include <cstdint>
#include <vector>

namespace tarno::test
{
/** The pixels (0xRRGGBB, row by row) of an area of the X display the test runs on, as the
    screen shows them, windows of other code (a plug-in's view) included. Empty when the
    display cannot be opened or the area is not on the screen. Linux only. */
std::vector<std::uint32_t> captureScreenArea (int x, int y, int width, int height);

/** Moves the mouse pointer of the X display to a screen position, so that no window under
    test shows a hover. Linux only. */
void moveMousePointerTo (int x, int y);

/** A left click at a screen position: the pointer moves there, and a press and a release go to
    the innermost window under it (a plug-in's view included), as the X server would send them.
    Linux only. */
void clickAt (int x, int y);

} // namespace tarno::test
