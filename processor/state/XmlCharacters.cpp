#include "processor/state/XmlCharacters.h"

namespace tarno
{
bool containsOnlyXmlCharacters (const juce::String& text) noexcept
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (! isXmlCharacter (p.getAndAdvance()))
            return false;

    return true;
}

} // namespace tarno
