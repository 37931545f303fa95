#include "processor/state/XmlCharacters.h"

#include <cstring>

namespace tarno
{
bool isXmlText (const char* utf8, size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (utf8);

    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i++];
        juce::uint32 code = lead;

        if (lead >= 0x80)
        {
            // The lead byte tells the length and the range of the code point (RFC 3629), so an
            // overlong form, a surrogate or a code point past U+10FFFF shows as being outside
            // that range once decoded.
            int extra = 0;
            juce::uint32 minimum = 0;

            if (lead >= 0xc2 && lead <= 0xdf)       { extra = 1; minimum = 0x80;    code = lead & 0x1fu; }
            else if (lead >= 0xe0 && lead <= 0xef)  { extra = 2; minimum = 0x800;   code = lead & 0x0fu; }
            else if (lead >= 0xf0 && lead <= 0xf4)  { extra = 3; minimum = 0x10000; code = lead & 0x07u; }
            else                                    return false;   // a stray continuation byte or no lead byte at all

            if (numBytes - i < (size_t) extra)
                return false;

            for (int k = 0; k < extra; ++k)
            {
                const auto next = bytes[i++];

                if ((next & 0xc0) != 0x80)
                    return false;

                code = (code << 6) | (next & 0x3fu);
            }

            if (code < minimum)
                return false;
        }

        if (! isXmlCharacter ((juce::juce_wchar) code))
            return false;
    }

    return true;
}

bool containsOnlyXmlCharacters (const juce::String& text) noexcept
{
    // The bytes as they are stored: getNumBytesAsUTF8() counts what a broken sequence decodes to.
    const auto* utf8 = text.toRawUTF8();
    return isXmlText (utf8, std::strlen (utf8));
}

} // namespace tarno
