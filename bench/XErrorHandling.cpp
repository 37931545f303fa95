// Linked into the benchmarks on Linux: X errors are not fatal, as in JUCE's own apps. On a bare
// virtual display some of the atoms JUCE sets on a new window do not exist, and Xlib's default
// handler would end the process when the idle benchmark puts the editor on the desktop.

#include <X11/Xlib.h>

namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

[[maybe_unused]] const auto previousHandler = XSetErrorHandler (ignoreError);

} // namespace
