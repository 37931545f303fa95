#include "processor/presets/PresetFileLookup.h"

#include "processor/presets/FileSystemPath.h"
#include "processor/presets/PresetNames.h"

#include <vector>

namespace tarno
{
namespace
{
    namespace fs = std::filesystem;

    /** Entries read from one folder while looking for a name; far more than a preset folder
        holds, and still only milliseconds of work. */
    constexpr int maximumEntriesPerFolder = 20000;

    /** Folders read by one lookup. Each folder of a key can have a few spellings that differ
        only in letter case; a tree with more than this is not one anybody made by hand. */
    constexpr int maximumFoldersRead = 64;

    bool existsWithoutFollowing (const juce::File& file)
    {
        std::error_code error;
        return fs::exists (fs::symlink_status (toFileSystemPath (file), error));
    }

    /** Calls visit (name, entry) for the entries of a folder whose name equals name ignoring
        case, up to the bound on entries read, until visit returns false. */
    template <typename Visit>
    void forEachSpellingOf (const juce::File& folder, const juce::String& name, Visit&& visit)
    {
        std::error_code error;
        int entries = 0;

        for (fs::directory_iterator it (toFileSystemPath (folder), fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end && entries < maximumEntriesPerFolder; it.increment (error), ++entries)
        {
            // An entry whose name no key can hold has an empty name here and matches nothing.
            if (const auto entryName = fileNameOf (it->path()); entryName.isNotEmpty() && entryName.equalsIgnoreCase (name))
                if (! visit (entryName, *it))
                    return;
        }
    }

    /** Whether an entry is of the kind a key's part names: a folder (links followed) for the
        folder parts, a regular preset file for the last one. */
    bool isWantedKind (const fs::directory_entry& entry, const juce::String& entryName, bool wantFolder)
    {
        std::error_code error;
        const auto status = entry.status (error);

        if (error)
            return false;

        return wantFolder ? fs::is_directory (status)
                          : fs::is_regular_file (status) && hasPresetExtension (entryName);
    }

    /** The sub-folder of folder that a part of a key names: the entry spelled exactly like it
        (whatever it is), else the only folder spelled like it ignoring case; an empty juce::File
        when there is none, or several. */
    juce::File findFolderSpelling (const juce::File& folder, const juce::String& name)
    {
        juce::File found;
        int folders = 0;

        forEachSpellingOf (folder, name, [&] (const juce::String& entryName, const fs::directory_entry& entry)
        {
            if (entryName == name)
            {
                found = fileBelow (folder, entryName);
                folders = 1;
                return false;
            }

            if (isWantedKind (entry, entryName, true) && ++folders == 1)
                found = fileBelow (folder, entryName);

            return true;
        });

        return folders == 1 ? found : juce::File();
    }

    /** See PresetFileCandidates::newFile. */
    juce::File newFileFor (const juce::File& folder, const juce::StringArray& parts)
    {
        auto file = folder;
        auto matching = true;   // false once a folder has no single match: the rest is used as typed

        for (int i = 0; i < parts.size(); ++i)
        {
            if (i == parts.size() - 1)
                return fileBelow (file, parts[i] + presetExtension);

            const auto exact = fileBelow (file, parts[i]);

            if (matching && parts[i].isNotEmpty()
                && ! (juce::File::areFileNamesCaseSensitive() && existsWithoutFollowing (exact)))
            {
                if (const auto found = findFolderSpelling (file, parts[i]); found != juce::File())
                {
                    file = found;
                    continue;
                }

                matching = false;
            }

            file = exact;
        }

        return file;
    }
} // namespace

PresetFileCandidates findPresetFileCandidates (const juce::File& folder, const juce::String& relativeKey)
{
    const auto parts = juce::StringArray::fromTokens (relativeKey, "/", {});
    const auto typed = fileBelow (folder, relativeKey + presetExtension);
    PresetFileCandidates result;

    if (parts.isEmpty())
    {
        result.newFile = folder;
        return result;
    }

    if (juce::File::areFileNamesCaseSensitive() && existsWithoutFollowing (typed))
    {
        result.exact = result.newFile = typed;
        return result;
    }

    // Every path that spells the key ignoring case, one part at a time. Where names are not
    // case-sensitive this finds the one spelling on disk, which may be the exact one.
    std::vector<juce::File> matches { folder };
    int foldersRead = 0;
    auto cutShort = false;

    for (int i = 0; i < parts.size() && ! matches.empty() && ! cutShort; ++i)
    {
        const auto isLast = i == parts.size() - 1;
        const auto name = isLast ? parts[i] + presetExtension : parts[i];
        std::vector<juce::File> next;

        for (const auto& parent : matches)
        {
            if (++foldersRead > maximumFoldersRead)
            {
                cutShort = true;
                break;
            }

            forEachSpellingOf (parent, name, [&] (const juce::String& entryName, const fs::directory_entry& entry)
            {
                if (isWantedKind (entry, entryName, ! isLast))
                    next.push_back (fileBelow (parent, entryName));

                return true;
            });
        }

        matches = std::move (next);
    }

    if (! cutShort)
    {
        for (const auto& file : matches)
            if (file.getFullPathName() == typed.getFullPathName())
            {
                result.exact = result.newFile = file;
                return result;
            }
    }

    // A search cut short counts as several: more may match than were found.
    result.otherCaseCount = cutShort ? 2 : juce::jmin (2, (int) matches.size());

    if (result.otherCaseCount == 1)
        result.otherCase = matches.front();

    result.newFile = newFileFor (folder, parts);
    return result;
}

PresetFileMatch choosePresetFile (std::initializer_list<PresetFileCandidates> places)
{
    int otherCaseCount = 0;
    juce::File otherCase, newFile;

    for (const auto& place : places)
    {
        if (place.exact != juce::File())
            return { place.exact, false };

        otherCaseCount += place.otherCaseCount;
        newFile = place.newFile;

        if (place.otherCaseCount == 1)
            otherCase = place.otherCase;
    }

    if (otherCaseCount == 1)
        return { otherCase, false };

    return { newFile, otherCaseCount > 1 };
}

} // namespace tarno
