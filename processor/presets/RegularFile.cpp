#include "processor/presets/RegularFile.h"

#include "processor/presets/FileSystemPath.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace tarno
{
bool isRegularFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::status (toFileSystemPath (file), error));
}

#if JUCE_WINDOWS

bool readRegularFile (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();

    if (! isRegularFile (file))
        return false;

    juce::FileInputStream in (file);
    const auto size = in.getTotalLength();

    if (! in.openedOk() || size < 0 || (juce::uint64) size > maximumBytes)
        return false;

    // A file that changed size since it was measured is refused rather than read in part.
    bytes.setSize ((size_t) size);
    char extra = 0;

    if (in.read (bytes.getData(), (int) size) != (int) size || in.read (&extra, 1) != 0)
    {
        bytes.reset();
        return false;
    }

    return true;
}

#else

namespace
{
    /** Closes a file descriptor when it goes out of scope. */
    struct ScopedDescriptor
    {
        explicit ScopedDescriptor (int d) : descriptor (d) {}
        ~ScopedDescriptor() { if (descriptor >= 0) ::close (descriptor); }
        ScopedDescriptor (const ScopedDescriptor&) = delete;
        ScopedDescriptor& operator= (const ScopedDescriptor&) = delete;

        const int descriptor;
    };

    bool isRegularWithin (const struct stat& info, size_t maximumBytes)
    {
        return S_ISREG (info.st_mode) && info.st_size >= 0 && (juce::uint64) info.st_size <= maximumBytes;
    }
} // namespace

bool readRegularFile (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();

    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return false;

    // Checked before opening, so a FIFO or a device is never opened at all ...
    struct stat info {};

    if (::stat (path.toRawUTF8(), &info) != 0 || ! isRegularWithin (info, maximumBytes))
        return false;

    // ... and again on what was opened. O_NONBLOCK makes opening a FIFO that appeared in
    // between return at once instead of waiting for a writer; it changes nothing for a
    // regular file. O_NOCTTY keeps a terminal from becoming the host's controlling terminal.
    const ScopedDescriptor in (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (in.descriptor < 0 || ::fstat (in.descriptor, &info) != 0 || ! isRegularWithin (info, maximumBytes))
        return false;

    // One byte more than the measured size is asked for: a file that grew since fstat is
    // being written and is refused rather than read in part.
    const auto size = (size_t) info.st_size;
    juce::HeapBlock<char> buffer (size + 1);
    size_t total = 0;

    while (total <= size)
    {
        const auto got = ::read (in.descriptor, buffer.get() + total, size + 1 - total);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return false;

        if (got == 0)
            break;

        total += (size_t) got;
    }

    if (total > size)
        return false;

    bytes.replaceAll (buffer.get(), total);
    return true;
}

#endif

} // namespace tarno
