/*
 * Test helpers that write preset files, symbolic links and FIFOs, and fetch embedded resources. On
 * Linux and macOS, FifoWithWriter makes a FIFO in its constructor and starts a thread that polls
 * for a reader, writes the text once and closes. Its destructor stops and joins that thread, then
 * deletes the FIFO.
 */
#include "PresetTestSupport.h"

#include "processor/presets/ResourceTable.h"

#if JUCE_LINUX || JUCE_MAC
 #include <chrono>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace tarno::test
{
juce::String presetText (const juce::String& rootAttributes,
                         std::initializer_list<std::pair<const char*, const char*>> params)
{
    // The root attributes and the PARAM ids and values are pasted in as given, so callers supply
    // any quoting. For example, presetText ("a=\"1\"", {{"Drive", "0.5"}}) yields the declaration,
    // a root with a="1", one PARAM line and the closing tag.
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMETERS_V2 " + rootAttributes + ">\n");

    for (const auto& [id, value] : params)
        text << "  <PARAM id=\"" << id << "\" value=\"" << value << "\"/>\n";

    return text + "</PARAMETERS_V2>\n";
}

juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    // The text is written as UTF-8 without a byte order mark, with "\n" line endings.
    file.replaceWithText (text, false, false, "\n");
    return file;
}

juce::MemoryBlock resourceBytes (const juce::String& resourceName)
{
    int size = 0;
    const auto* data = namedResourceLookup (resourceName.toRawUTF8(), size);
    // A name the table does not know gives a null pointer, and so an empty block.
    return data != nullptr ? juce::MemoryBlock (data, static_cast<size_t> (size)) : juce::MemoryBlock();
}

juce::File makeLink (const juce::File& link, const juce::String& target)
{
    link.getParentDirectory().createDirectory();
    link.deleteFile();   // a dangling link does not "exist" for juce::File, so it is removed first
    juce::File::createSymbolicLink (link, target, true);
    return link;
}

#if JUCE_LINUX || JUCE_MAC
FifoWithWriter::FifoWithWriter (const juce::File& fifo, const juce::String& text) : file (fifo)
{
    file.getParentDirectory().createDirectory();
    // mkfifo fails if anything already exists at the path. In that case the thread is never
    // started, and wasCreated reports the failure.
    created = ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;

    if (! created)
        return;

    // The thread captures plain copies of the path and the text, not the juce objects.
    writer = std::thread ([this, path = file.getFullPathName().toStdString(), bytes = text.toStdString()]
    {
        while (! stop)
        {
            // Without a reader this fails at once (ENXIO) instead of waiting for one.
            const auto out = ::open (path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

            if (out >= 0)
            {
                // A single write followed by close gives the reader the text and then end-of-file.
                answered = ::write (out, bytes.data(), bytes.size()) >= 0;
                ::close (out);
                return;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });
}

FifoWithWriter::~FifoWithWriter()
{
    // This is set before the join, so a thread still waiting for a reader leaves within one 5 ms
    // sleep.
    stop = true;

    if (writer.joinable())
        writer.join();

    file.deleteFile();
}
#endif

} // namespace tarno::test
