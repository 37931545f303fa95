#include "processor/presets/PresetFileLookup.h"

#include "processor/presets/FileSystemPath.h"
#include "processor/presets/PresetNames.h"

namespace tarno
{
namespace
{
    namespace fs = std::filesystem;

    /** Entries read from one folder while looking for a name; far more than a preset folder
        holds, and still only milliseconds of work. */
    constexpr int maximumEntriesPerFolder = 20000;

    bool existsWithoutFollowing (const juce::File& file)
    {
        std::error_code error;
        return fs::exists (fs::symlink_status (toFileSystemPath (file), error));
    }

    /** The entry of the folder that is spelled like name, ignoring case, and is of the kind
        wanted; an entry spelled exactly like it wins. An empty juce::File when there is none. */
    juce::File findEntry (const juce::File& folder, const juce::String& name, bool wantFolder)
    {
        std::error_code error;
        juce::String best;
        int entries = 0;

        for (fs::directory_iterator it (toFileSystemPath (folder), fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end && entries < maximumEntriesPerFolder; it.increment (error), ++entries)
        {
            const auto entryName = fileNameOf (it->path());

            if (entryName == name)
                return fileBelow (folder, entryName);

            if (! entryName.equalsIgnoreCase (name) || (best.isNotEmpty() && entryName.compare (best) >= 0))
                continue;

            std::error_code typeError;
            const auto status = it->status (typeError);
            const auto wantedKind = wantFolder ? fs::is_directory (status)
                                               : fs::is_regular_file (status) && hasPresetExtension (entryName);

            if (! typeError && wantedKind)
                best = entryName;
        }

        return best.isNotEmpty() ? fileBelow (folder, best) : juce::File();
    }
} // namespace

juce::File lookUpPresetFile (const juce::File& folder, const juce::String& relativeKey)
{
    const auto parts = juce::StringArray::fromTokens (relativeKey, "/", {});
    auto file = folder;
    auto matching = true;   // false once a part has no entry: the rest is used as typed

    for (int i = 0; i < parts.size(); ++i)
    {
        const auto isLast = i == parts.size() - 1;
        const auto name = isLast ? parts[i] + presetExtension : parts[i];
        const auto exact = fileBelow (file, name);

        if (matching && parts[i].isNotEmpty()
            && ! (juce::File::areFileNamesCaseSensitive() && existsWithoutFollowing (exact)))
        {
            if (const auto found = findEntry (file, name, ! isLast); found != juce::File())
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

} // namespace tarno
