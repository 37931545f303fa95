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
        // XOpenDisplay(nullptr) opens the display named by $DISPLAY; on failure display is null,
        // which every caller checks first.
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

    // A zero or negative size returns an empty result before any X request is made.
    if (connection.display == nullptr || width <= 0 || height <= 0)
        return {};

    auto* display = connection.display;
    const auto screen = DefaultScreen (display);

    // The whole area must lie on the screen; e.g. x 1900 with width 100 on a 1920-pixel-wide
    // screen reaches 2000 and returns empty.
    if (x < 0 || y < 0 || x + width > DisplayWidth (display, screen) || y + height > DisplayHeight (display, screen))
        return {};

    // XSync makes the server handle this connection's pending requests before the image is read.
    XSync (display, False);
    auto* image = XGetImage (display, RootWindow (display, screen), x, y, (unsigned int) width, (unsigned int) height,
                             AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    // The product is taken in size_t, so a large width times height cannot overflow int.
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
    // A source window of 0 moves the pointer wherever it is; the root as destination makes x and y
    // screen coordinates.
    XWarpPointer (display, 0, RootWindow (display, DefaultScreen (display)), 0, 0, 0, 0, x, y);
    XSync (display, False);
}

void clickAt (int x, int y)
{
    DisplayConnection connection;

    if (connection.display == nullptr)
        return;

    auto* display = connection.display;
    const auto root = RootWindow (display, DefaultScreen (display));
    XWarpPointer (display, 0, root, 0, 0, 0, 0, x, y);
    // The sync lets the queries below see the pointer at its new position.
    XSync (display, False);

    // The innermost window under the pointer, and the position in it.
    Window target = root;

    // Each query gives the child of target that holds the pointer; the descent stops when there is
    // none, leaving the innermost window.
    for (;;)
    {
        Window rootReturn = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;

        if (! XQueryPointer (display, target, &rootReturn, &child, &rootX, &rootY, &windowX, &windowY, &mask) || child == 0)
            break;

        target = child;
    }

    int localX = 0, localY = 0;
    Window child = 0;
    XTranslateCoordinates (display, root, target, x, y, &localX, &localY, &child);

    // Press goes before release; the release carries Button1Mask because the button is down at
    // that moment.
    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = type;
        button.display = display;
        button.window = target;
        button.root = root;
        button.time = CurrentTime;
        button.x = localX;
        button.y = localY;
        button.x_root = x;
        button.y_root = y;
        button.state = type == ButtonRelease ? Button1Mask : 0;
        button.button = Button1;
        button.same_screen = True;
        XSendEvent (display, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }

    // The sync sends both events to the server before the call returns.
    XSync (display, False);
}

} // namespace tarno::test
