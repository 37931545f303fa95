#include "PresetTestSupport.h"

#include "processor/presets/ResourceTable.h"

namespace tarno::test
{
juce::String presetText (const juce::String& rootAttributes,
                         std::initializer_list<std::pair<const char*, const char*>> params)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMETERS_V2 " + rootAttributes + ">\n");

    for (const auto& [id, value] : params)
        text << "  <PARAM id=\"" << id << "\" value=\"" << value << "\"/>\n";

    return text + "</PARAMETERS_V2>\n";
}

juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\n");
    return file;
}

juce::MemoryBlock resourceBytes (const juce::String& resourceName)
{
    int size = 0;
    const auto* data = namedResourceLookup (resourceName.toRawUTF8(), size);
    return data != nullptr ? juce::MemoryBlock (data, static_cast<size_t> (size)) : juce::MemoryBlock();
}

} // namespace tarno::test
