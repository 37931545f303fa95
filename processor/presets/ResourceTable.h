#pragma once

namespace tarno
{
/** Finds one of the plug-in's embedded files by its resource name ("Default_qel",
    "TARNO_BG_png", ...; see makeResourceName() for how a file name becomes a resource name).

    The lookup compares a 32-bit hash of the name (hash = 31 * hash + each byte, bytes read as
    signed), as the generated binary-data table does; the resource names all hash differently.

    @param resourceNameUtf8  the resource name as UTF-8 text; may be null
    @param sizeInBytes       receives the resource's size, or 0 when nothing is found
    @returns the resource's bytes, or nullptr for a null, empty or unknown name

    Any thread; the data lives as long as the module is loaded.
*/
const char* namedResourceLookup (const char* resourceNameUtf8, int& sizeInBytes);

} // namespace tarno
