/*
 * Wraps the generated BinaryData lookup, turning null, empty and unknown names and empty resources
 * into nullptr.
 */
#include "processor/presets/ResourceTable.h"

#include <BinaryData.h>

namespace tarno
{
const char* namedResourceLookup (const char* resourceNameUtf8, int& sizeInBytes)
{
    // Zeroed first, so every refusal leaves it 0.
    sizeInBytes = 0;

    if (resourceNameUtf8 == nullptr || *resourceNameUtf8 == 0)
        return nullptr;

    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameUtf8, size);

    if (data == nullptr || size <= 0)
        return nullptr;

    sizeInBytes = size;
    return data;
}

} // namespace tarno
