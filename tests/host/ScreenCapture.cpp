// Reads the virtual display's pixels through Xlib. Kept apart from the tests: Xlib's macros
// (KeyPress, None, Status...) clash with JUCE names.

#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarno::test
{
namespace
{
    /** One connection to the display named by $DISPLAY for the lifetime of a call. */
    struct DisplayConnection
    {
        DisplayConnection() : display (XOpenDisplay (nullptr)) {}
        ~DisplayConnection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Display* display;
    };
} // namespace

std::vector<std::uint32_t> captureScreenArea (int x, int y, int width, int height)
{
    DisplayConnection connection;

    if (connection.display == nullptr || width <= 0 || height <= 0)
        return {};

    auto* display = connection.display;
    const auto screen = DefaultScreen (display);

    if (x < 0 || y < 0 || x + width > DisplayWidth (display, screen) || y + height > DisplayHeight (display, screen))
        return {};

    XSync (display, False);
    auto* image = XGetImage (display, RootWindow (display, screen), x, y, (unsigned int) width, (unsigned int) height,
                             AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) width * (size_t) height);

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back ((std::uint32_t) XGetPixel (image, column, row) & 0xffffffu);

    XDestroyImage (image);
    return pixels;
}

void moveMousePointerTo (int x, int y)
{
    DisplayConnection connection;

    if (connection.display == nullptr)
        return;

    auto* display = connection.display;
    XWarpPointer (display, 0, RootWindow (display, DefaultScreen (display)), 0, 0, 0, 0, x, y);
    XSync (display, False);
}

} // namespace tarno::test
