#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>
#include <vector>

namespace tarno::test
{
/** Visits every element of a tree, text elements included, with its level (the root is 1),
    without recursion, so that it is safe on any tree a faulty reader might build. */
inline void forEachElement (const juce::XmlElement& root, const std::function<void (const juce::XmlElement&, int)>& visit)
{
    std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };

    while (! pending.empty())
    {
        const auto [element, level] = pending.back();
        pending.pop_back();
        visit (*element, level);

        for (const auto* child : element->getChildIterator())
            pending.emplace_back (child, level + 1);
    }
}

/** How many levels the tree has; the root is 1. */
inline int depthOf (const juce::XmlElement& root)
{
    int deepest = 0;
    forEachElement (root, [&deepest] (const juce::XmlElement&, int level) { deepest = juce::jmax (deepest, level); });
    return deepest;
}

} // namespace tarno::test
