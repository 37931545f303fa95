// The XML reader that every document from outside goes through (readXmlTree), on the shapes
// that cost it most per byte while keeping to its limits, beside a plain long value. Every shape
// should read at a rate of the same order (bytes_per_second): no shape may make a state of a
// given size cost much more than any other.
//
// longValue: one attribute of 16 MB.
// longAlikeAttributeNames: 256 elements of 64 attributes whose 1,500-character names differ only
// in their last characters, so that any comparison of names character by character costs.
// shortAttributesAtTheLimit: 1,024 elements of 64 attributes with five-character names (65,536 in
// all).
// elementsAtTheLimit: 65,535 empty elements.
// nestingAtTheLimit: 64 levels, again and again.
// cdataSectionsAtTheLimit: 65,535 empty CDATA sections.
// references: text made of character references.
// utf16LongValue: longValue saved as UTF-16 with its byte-order mark, read through
// parseXmlBytes, which turns it into UTF-8 first.

#include "processor/state/SafeXml.h"
#include "support/Utf16Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string repeated (const std::string& piece, size_t times)
{
    std::string text;
    text.reserve (piece.size() * times);

    for (size_t i = 0; i < times; ++i)
        text += piece;

    return text;
}

void readDocument (benchmark::State& state, const std::string& text, bool asBytesFromOutside = false)
{
    for (auto _ : state)
    {
        auto tree = asBytesFromOutside ? tarno::parseXmlBytes (text.data(), text.size())
                                       : tarno::readXmlTree (text.data(), text.size());

        if (tree == nullptr)
        {
            state.SkipWithError ("the document was refused");
            break;
        }

        benchmark::DoNotOptimize (tree.get());
    }

    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (text.size()));
}

std::string attributes (int count, const std::string& stem)
{
    std::string text;

    for (int i = 0; i < count; ++i)
        text += " " + stem + std::to_string (1000 + i) + "=\"1\"";

    return text;
}

void longValue (benchmark::State& state)
{
    readDocument (state, "<R a=\"" + std::string (16u << 20, 'v') + "\"/>");
}

void longAlikeAttributeNames (benchmark::State& state)
{
    readDocument (state, "<R>" + repeated ("<e" + attributes (64, std::string (1500, 'n')) + "/>", 256) + "</R>");
}

void shortAttributesAtTheLimit (benchmark::State& state)
{
    readDocument (state, "<R>" + repeated ("<e" + attributes (64, "a") + "/>", 1024) + "</R>");
}

void elementsAtTheLimit (benchmark::State& state)
{
    readDocument (state, "<R>" + repeated ("<e/>", 65535) + "</R>");
}

void nestingAtTheLimit (benchmark::State& state)
{
    readDocument (state, "<R>" + repeated (repeated ("<e>", 63) + repeated ("</e>", 63), 1000) + "</R>");
}

void cdataSectionsAtTheLimit (benchmark::State& state)
{
    readDocument (state, "<R>" + repeated ("<![CDATA[]]>", 65535) + "</R>");
}

void references (benchmark::State& state)
{
    readDocument (state, "<R>" + repeated ("&#x1F3B5;&amp;", 1u << 20) + "</R>");
}

void utf16LongValue (benchmark::State& state)
{
    readDocument (state, tarno::test::utf16FileFromUtf8 ("<R a=\"" + std::string (16u << 20, 'v') + "\"/>", false), true);
}
} // namespace

BENCHMARK (longValue)->Unit (benchmark::kMillisecond);
BENCHMARK (longAlikeAttributeNames)->Unit (benchmark::kMillisecond);
BENCHMARK (shortAttributesAtTheLimit)->Unit (benchmark::kMillisecond);
BENCHMARK (elementsAtTheLimit)->Unit (benchmark::kMillisecond);
BENCHMARK (nestingAtTheLimit)->Unit (benchmark::kMillisecond);
BENCHMARK (cdataSectionsAtTheLimit)->Unit (benchmark::kMillisecond);
BENCHMARK (references)->Unit (benchmark::kMillisecond);
BENCHMARK (utf16LongValue)->Unit (benchmark::kMillisecond);
