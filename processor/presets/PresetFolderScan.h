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

    /** True when the entry cap was reached (complete is then false as well). A scan left
        incomplete only by the depth limit leaves this false. */
    bool entryLimitReached = false;
};

/** Finds the preset files below a folder, at any depth, at a bounded cost.

    A preset file is a regular file, or a link that leads to one, whose name has the preset
    extension (hasPresetExtension()). FIFOs, devices, sockets and dangling links
    are skipped without being opened. So is an entry whose name a preset key cannot hold
    (fileNameOf()), a folder with everything below it. Links to folders are followed, so a
    shared folder linked into the library is listed under the link's name.

    The cost stays bounded whatever the folder holds: no folder is read twice (links that form
    a loop or lead back up are followed only once), the depth and the number of entries read
    are capped, and every failure (a missing root, an unreadable folder) just leaves things out.

    What the entry cap leaves out is read last. The order, each part level by level:
    1. the root's sub-folders named in foldersReadFirst (the library's "Factory" and "User"),
       whether or not they are links themselves, and what lies below them without a link;
    2. the root itself (the files directly in it and the names of its other folders), then
       those other folders and what lies below them without a link;
    3. everything reached through a link, in the order the links were found.
    So neither a big folder of the user's own beside them nor a link to a huge tree can hide
    the library's factory and user presets, and a folder that is linked as well is listed under
    its own path. Nothing is thrown. Any thread.

    @param foldersReadFirst  names of sub-folders of the root, as spelled on disk
*/
PresetScanResult scanPresetFolder (const juce::File& root, const PresetScanLimits& limits = {},
                                   const juce::StringArray& foldersReadFirst = {});

} // namespace tarno
