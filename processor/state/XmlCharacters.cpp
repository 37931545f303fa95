#include "processor/state/XmlCharacters.h"

#include "processor/state/SafeXml.h"

#include <cstring>

namespace tarno
{
bool isXmlText (const char* utf8, size_t numBytes) noexcept
{
    // A zero byte is U+0000, no XML character (and the end of the text for isValidUtf8()).
    if (std::memchr (utf8, 0, numBytes) != nullptr || ! isValidUtf8 (utf8, numBytes))
        return false;

    // Well-formed, so it decodes safely; surrogates and anything past U+10FFFF are already out.
    for (juce::CharPointer_UTF8 p (utf8), end (utf8 + numBytes); p < end;)
        if (! isXmlCharacter (p.getAndAdvance()))
            return false;

    return true;
}

bool containsOnlyXmlCharacters (const juce::String& text) noexcept
{
    // The bytes as they are stored: getNumBytesAsUTF8() counts what a broken sequence decodes to.
    const auto* utf8 = text.toRawUTF8();
    return isXmlText (utf8, std::strlen (utf8));
}

} // namespace tarno
