#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

namespace tarno
{
/** The files that a preset key may name below one folder.

    Where file names are case-sensitive, "Kick", "kick" and "KICK" can all be there at once. A
    key names the file spelled exactly like it; a file that differs from it only in letter case
    stands in for it only when it is the one such file, so that loading, saving and deleting
    never act on one of several files picked by chance. */
struct PresetFileCandidates
{
    /** The entry spelled exactly like the key, whatever it is (it need not be a preset file);
        an empty juce::File when there is none. */
    juce::File exact;

    /** The regular preset file whose path equals the key's only when letter case is ignored,
        when there is exactly one; otherwise an empty juce::File. */
    juce::File otherCase;

    /** How many such files there are: 0, 1, or 2 for two or more. A search cut short by its
        bounds counts as two, as it cannot tell. */
    int otherCaseCount = 0;

    /** Where a new preset of the key goes: each folder of the key as an existing folder spelled
        exactly like it, or as the only folder spelled like it ignoring case, else as typed (so
        are the folders after it); the file name as typed. */
    juce::File newFile;
};

/** Finds what a preset key names below a folder (see PresetFileCandidates).

    The exact spelling is looked up directly. Otherwise every folder on the way is matched
    ignoring case: folders are read at most a bounded number of entries each, and only a
    bounded number of folders are read, so a lookup stays cheap.

    @param folder       the folder the key is relative to
    @param relativeKey  a normalised key below it without the extension, e.g. "Drums/Kick";
                        parts that are "." or ".." must have been refused already
    Message thread. */
PresetFileCandidates findPresetFileCandidates (const juce::File& folder, const juce::String& relativeKey);

/** The file that a key names, as found by choosePresetFile(). */
struct PresetFileMatch
{
    /** The preset file the key names; when it names none (or several), the file a new preset
        of the key would be, which need not exist. Empty for a refused key. */
    juce::File file;

    /** True when no file is spelled exactly like the key and several differ from it only in
        letter case: file is then none of them. */
    bool ambiguous = false;
};

/** Chooses the file that a key names from what it names in one or more folders, given in order
    of preference: the first exact entry; else the one file that differs only in letter case,
    when there is exactly one across all the folders; else none, and file is the last folder's
    newFile. */
PresetFileMatch choosePresetFile (std::initializer_list<PresetFileCandidates> places);

} // namespace tarno
