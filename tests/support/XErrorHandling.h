#pragma once

namespace tarno::test
{
/** Makes X errors non-fatal for the rest of the process, as JUCE does for its own standalone
    apps. Needed on a bare virtual display: without a window manager some of the atoms JUCE
    sets on a new window do not exist, and Xlib's default handler would end the process. */
void ignoreXErrors();

} // namespace tarno::test
