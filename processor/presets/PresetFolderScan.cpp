#include "processor/presets/PresetFolderScan.h"

#include "processor/presets/FileSystemPath.h"
#include "processor/presets/PresetNames.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_set>

namespace tarno
{
namespace
{
    namespace fs = std::filesystem;

   #if JUCE_WINDOWS
    constexpr bool isWindows = true;
   #else
    constexpr bool isWindows = false;
   #endif

    /** A folder waiting to be read. */
    struct PendingFolder
    {
        fs::path path;              // as reached from the root, through any links
        fs::path identity;          // the real path without links; empty until known
        juce::String relativePath;  // from the root, '/'-separated, ending in '/' (empty for the root)
        int depth = 0;
    };

    /** The order in which folders are read: every folder of one queue before any of the next. */
    enum Queue
    {
        foldersNamedFirst,   // the named sub-folders of the root and their own sub-folders
        ownFolders,          // the root and its other folders, reached without a link
        linkedFolders,       // whatever was reached through a link
        numQueues
    };
} // namespace

PresetScanResult scanPresetFolder (const juce::File& root, const PresetScanLimits& limits,
                                   const juce::StringArray& foldersReadFirst)
{
    PresetScanResult result;

    if (root.getFullPathName().isEmpty())
        return result;

    std::array<std::deque<PendingFolder>, numQueues> queues;
    std::unordered_set<fs::path::string_type> visited;

    // Met again in the root's own listing, these are then known as read and skipped. Their real
    // paths are looked up when they are read, as they may be links.
    if (limits.maximumDepth >= 1)
        for (const auto& name : foldersReadFirst)
            queues[foldersNamedFirst].push_back ({ toFileSystemPath (root.getChildFile (name)), {}, name + "/", 1 });

    queues[ownFolders].push_back ({ toFileSystemPath (root), {}, {}, 0 });

    for (;;)
    {
        const auto next = std::find_if (queues.begin(), queues.end(), [] (const auto& q) { return ! q.empty(); });

        if (next == queues.end())
            break;

        const auto queueRead = (Queue) std::distance (queues.begin(), next);
        const auto folder = std::move (next->front());
        next->pop_front();

        std::error_code error;
        const auto identity = folder.identity.empty() ? fs::canonical (folder.path, error) : folder.identity;

        if (error || ! visited.insert (identity.native()).second)
            continue;

        for (fs::directory_iterator it (folder.path, fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end; it.increment (error))
        {
            if (result.entriesVisited >= limits.maximumEntries)
            {
                result.complete = false;
                result.entryLimitReached = true;
                return result;
            }

            ++result.entriesVisited;

            // The type of an entry that is no link comes with the folder listing, without a
            // call per entry; only links need a look at what they lead to.
            std::error_code typeError;
            const auto isLink = it->is_symlink (typeError);
            const auto type = isLink ? it->status (typeError).type()
                                     : it->is_directory (typeError) ? fs::file_type::directory
                                     : it->is_regular_file (typeError) ? fs::file_type::regular
                                     : fs::file_type::unknown;

            if (typeError)
                continue;   // a dangling link, or one that cannot be followed

            const auto isFile = type == fs::file_type::regular;
            const auto isFolder = type == fs::file_type::directory;

            const auto name = fileNameOf (it->path());

            // A name that no preset key can hold (fileNameOf()) is passed over, and so is
            // whatever lies below a folder of such a name.
            if (name.isEmpty())
                continue;

            if (isFile)
            {
                if (hasPresetExtension (name))
                    result.relativePaths.add (folder.relativePath + name);
            }
            else if (isFolder)
            {
                if (folder.depth >= limits.maximumDepth)
                {
                    result.complete = false;
                    continue;
                }

                // A plain sub-folder's real path follows from its parent's; a link's is looked up
                // when it is read. So is every folder's on Windows, where a junction is a link
                // that std::filesystem does not report as one.
                const auto knownIdentity = ! isLink && ! isWindows;
                PendingFolder child { it->path(), knownIdentity ? identity / it->path().filename() : fs::path(),
                                      folder.relativePath + name + "/", folder.depth + 1 };
                queues[isLink ? linkedFolders : queueRead].push_back (std::move (child));
            }
        }
    }

    return result;
}

} // namespace tarno
