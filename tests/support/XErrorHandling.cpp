// Kept apart from the tests: Xlib's macros (KeyPress, None, Status...) clash with JUCE names.

#include "support/XErrorHandling.h"

#include <X11/Xlib.h>

namespace tarno::test
{
static int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

void ignoreXErrors()
{
    XSetErrorHandler (ignoreError);
}

} // namespace tarno::test
