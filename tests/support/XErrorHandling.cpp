// Compiled into every display test program (tarno_add_display_test_program): makes X errors
// non-fatal for the whole run, as JUCE does for its own standalone apps. Needed on a bare
// virtual display: without a window manager some of the atoms JUCE sets on a new window do not
// exist, and Xlib's default handler would end the process.
//
// Kept apart from the tests: Xlib's macros (KeyPress, None, Status...) clash with JUCE names.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

/** Installs the handler once, before the first test runs. */
struct IgnoreXErrors : ::testing::Environment
{
    void SetUp() override { XSetErrorHandler (ignoreError); }
};

[[maybe_unused]] auto* const ignoreXErrors = ::testing::AddGlobalTestEnvironment (new IgnoreXErrors);

} // namespace
