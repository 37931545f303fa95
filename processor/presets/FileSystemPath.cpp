#include "processor/presets/FileSystemPath.h"

namespace tarno
{
std::filesystem::path toFileSystemPath (const juce::File& file)
{
   #if JUCE_WINDOWS
    return std::filesystem::path (file.getFullPathName().toWideCharPointer());
   #else
    return std::filesystem::path (file.getFullPathName().toStdString());
   #endif
}

juce::File fileBelow (const juce::File& folder, const juce::String& relativePath)
{
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName())
                       + relativePath.replaceCharacter ('/', juce::File::getSeparatorChar()));
}

juce::String fileNameOf (const std::filesystem::path& path)
{
   #if JUCE_WINDOWS
    return juce::String (path.filename().c_str());   // wchar_t, UTF-16
   #else
    return juce::String::fromUTF8 (path.filename().c_str());
   #endif
}

} // namespace tarno
