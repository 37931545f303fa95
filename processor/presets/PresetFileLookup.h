#pragma once

#include <juce_core/juce_core.h>

namespace tarno
{
/** The file of a preset key below a folder, found the way the preset list merges names: where
    a folder or file of the key's spelling does not exist, one that differs from it only in
    letter case is taken instead, so "drums/kick" finds Drums/Kick.qel. This keeps a save from
    creating a second "kick" beside "Kick" where file names are case-sensitive, and finds the
    spelling on disk where they are not.

    Each '/'-separated part of the key is matched in turn: an entry of exactly that name wins
    (whatever it is); otherwise the matching sub-folder (for the folder parts) or regular
    preset file (for the last part, extension added) that comes first in byte order; otherwise
    the rest of the key is used as typed. Each folder is read at most once and only up to a
    bounded number of entries, and exact names are looked up directly, so a lookup stays cheap.

    @param folder       the folder the key is relative to
    @param relativeKey  a normalised key below it without the extension, e.g. "Drums/Kick";
                        parts that are "." or ".." must have been refused already
    @returns the file, which need not exist. Message thread. */
juce::File lookUpPresetFile (const juce::File& folder, const juce::String& relativeKey);

} // namespace tarno
