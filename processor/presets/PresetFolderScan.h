#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** How far a scan of the preset folder may go. */
struct PresetScanLimits
{
    /** Folder levels read below the root (the root's own sub-folders are level 1). Preset trees
        are a few levels deep; 16 leaves room for any sensible nesting. */
    int maximumDepth = 16;

    /** Folder entries read in all, files and folders alike. A preset library holds hundreds of
        entries; at this many the listing still costs only a few milliseconds. */
    int maximumEntries = 20000;
};

/** What a scan found. */
struct PresetScanResult
{
    /** The paths of the preset files relative to the root, '/'-separated, extension included,
        in no particular order. */
    juce::StringArray relativePaths;

    /** Folder entries read, at most PresetScanLimits::maximumEntries. */
    int entriesVisited = 0;

    /** False when a limit stopped the scan before it had read every folder. */
    bool complete = true;
};

/** Finds the preset files below a folder, at any depth, at a bounded cost.

    A preset file is a regular file, or a link that leads to one, whose name has the preset
    extension (hasPresetExtension()). FIFOs, devices, sockets and dangling links
    are skipped without being opened. Links to folders are followed, so a shared folder linked
    into the library is listed under the link's name.

    The cost stays bounded whatever the folder holds: no folder is read twice (links that form
    a loop or lead back up are followed only once), the depth and the number of entries read
    are capped, and every failure (a missing root, an unreadable folder) just leaves things out.
    The folders reached without going through a link are read first, level by level, and the
    ones reached through links after them, so a link to a huge tree can only use up the rest of
    the entry budget, never hide the library's own presets, and a folder that is linked as well
    is listed under its own path. Nothing is thrown. Any thread.
*/
PresetScanResult scanPresetFolder (const juce::File& root, const PresetScanLimits& limits = {});

} // namespace tarno
