// JUCE only looks up, never creates, a few window-manager atoms (WM_PROTOCOLS among them) and
// then uses WM_PROTOCOLS unconditionally. A bare virtual X server without a window manager has
// never heard of them, and the first window fails with BadAtom. So before JUCE connects, this
// interns them and keeps its connection open for the life of the process (the server would
// otherwise reset, and forget them, when its last client leaves).

#include <X11/Xlib.h>

#include <cstdlib>
#include <initializer_list>

namespace
{
struct VirtualDisplayAtoms
{
    VirtualDisplayAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_WINDOW_TYPE" })
            XInternAtom (display, name, False);

        XSync (display, False);
    }

    ~VirtualDisplayAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display = nullptr;
};

const VirtualDisplayAtoms virtualDisplayAtoms;
} // namespace
