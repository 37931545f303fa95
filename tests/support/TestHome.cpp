#include "support/TestHome.h"

#include <cstdlib>

namespace tarno::test
{
namespace
{
    juce::File& homeFolder()
    {
        static juce::File folder;
        return folder;
    }
} // namespace

juce::File useTemporaryHome()
{
    auto& folder = homeFolder();

    if (folder == juce::File())
    {
        // A random name: test programs run in parallel, and picking the next free name would
        // race between them.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tarno-test-home-" + juce::Uuid().toString());
        folder.createDirectory();
       #if JUCE_WINDOWS
        _putenv_s ("APPDATA", folder.getFullPathName().toRawUTF8());
       #else
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
       #endif
    }

    return folder;
}

juce::File temporaryHome() { return homeFolder(); }

} // namespace tarno::test
