#include "processor/presets/AppDataFolder.h"

#if JUCE_WINDOWS
 #if JUCE_MSVC
  #pragma comment (lib, "shell32.lib")
 #endif

// Declared here rather than through the Windows headers, which this file does not need
// otherwise: BOOL SHGetSpecialFolderPathW (HWND, LPWSTR, int, BOOL) from shell32.
extern "C" __declspec (dllimport) int __stdcall SHGetSpecialFolderPathW (void* owner, wchar_t* path,
                                                                       int folderId, int create);
#endif

namespace tarno
{
namespace
{
    juce::File queryPlatformFolder()
    {
       #if JUCE_WINDOWS
        constexpr int roamingAppDataFolderId = 0x001a;  // CSIDL_APPDATA
        constexpr int maximumPathLength = 260;          // MAX_PATH, the buffer size the call expects

        wchar_t path[maximumPathLength + 1] {};

        if (SHGetSpecialFolderPathW (nullptr, path, roamingAppDataFolderId, 0) != 0)
            return juce::File (juce::String (path));

        return {};
       #else
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
       #endif
    }
} // namespace

juce::File getUserApplicationDataFolder()
{
    const auto folder = queryPlatformFolder();

    if (folder.getFullPathName().isNotEmpty() && juce::File::isAbsolutePath (folder.getFullPathName()))
        return folder;

    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

} // namespace tarno
