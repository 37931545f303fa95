#include "processor/presets/FileSystemPath.h"

#include "processor/state/XmlCharacters.h"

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
    // From UTF-16: a lone surrogate comes across as a surrogate code point, which the check
    // refuses like any other character a document cannot carry.
    juce::String name (path.filename().c_str());
    return containsOnlyXmlCharacters (name) ? name : juce::String();
   #else
    // The bytes are checked before JUCE sees them: it takes bytes that are not UTF-8 as they
    // are and reads them as other characters ("Caf\xe9" as "Caf" and a tab).
    const auto name = path.filename();
    const auto& bytes = name.native();
    return isXmlText (bytes.data(), bytes.size()) ? juce::String::fromUTF8 (bytes.data(), (int) bytes.size())
                                                  : juce::String();
   #endif
}

} // namespace tarno
