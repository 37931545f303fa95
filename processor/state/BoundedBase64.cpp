#include "processor/state/BoundedBase64.h"

namespace tarno
{
bool decodeBase64Bounded (const juce::String& text, juce::MemoryBlock& out)
{
    const auto dot = text.indexOfChar ('.');

    if (dot <= 0)
        return false;

    const auto declared = text.substring (0, dot);

    if (! declared.containsOnly ("0123456789") || declared.length() > 10)
        return false;

    const auto declaredSize = declared.getLargeIntValue();

    // JUCE's decoder takes six bits from every character between '+' and 'z' and skips the rest.
    juce::int64 payloadChars = 0;
    for (auto p = text.getCharPointer() + dot + 1; ! p.isEmpty(); ++p)
        if (*p >= '+' && *p <= 'z')
            ++payloadChars;

    if (declaredSize > payloadChars * 6 / 8)
        return false;

    juce::MemoryBlock decoded;
    if (! decoded.fromBase64Encoding (text))
        return false;

    out = std::move (decoded);
    return true;
}

} // namespace tarno
