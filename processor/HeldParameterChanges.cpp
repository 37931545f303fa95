/*
 * Lets parameter values change at once and holds back the notifications for later. set() and
 * setFromTree() record one value entry per parameter, while setInGesture() appends a start, value
 * and end entry on each call. send() takes the whole list and replays it in order, reading each
 * value only then. Everything is expected to run under one owner, with no locking here.
 */
#include "processor/HeldParameterChanges.h"

#include "processor/state/StateTreeIds.h"

#include <algorithm>
#include <cmath>

namespace tarno
{
void HeldParameterChanges::set (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.setValue (normalisedValue);
    // hold() keeps only the first entry for a parameter, so if A, then B, then A are set, the
    // order told is A, B.
    hold (parameter, Kind::value);
}

void HeldParameterChanges::setInGesture (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.setValue (normalisedValue);
    // Not deduplicated: two calls for one parameter give two full gesture triples.
    changes.push_back ({ &parameter, Kind::gestureStart });
    changes.push_back ({ &parameter, Kind::value });
    changes.push_back ({ &parameter, Kind::gestureEnd });
}

void HeldParameterChanges::setFromTree (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state,
                                        const juce::String& skippedId)
{
    for (const auto& child : tree)
    {
        if (! child.hasType (treeids::param))
            continue;

        const auto id = child[treeids::id].toString();
        // The skipped ID is handled like an ID the state does not know: the child is ignored.
        auto* parameter = id != skippedId ? state.getParameter (id) : nullptr;
        const auto& value = child[treeids::value];

        // Strings, bools and empty values are not taken as values.
        if (parameter == nullptr || ! (value.isDouble() || value.isInt() || value.isInt64()))
            continue;

        // A double beyond float range becomes infinity and is dropped here. The plain value goes
        // through the parameter's own range, so snapping and skew apply.
        if (const auto plain = static_cast<float> (static_cast<double> (value)); std::isfinite (plain))
            set (*parameter, parameter->convertTo0to1 (plain));
    }
}

void HeldParameterChanges::hold (juce::AudioProcessorParameter& parameter, Kind kind)
{
    const auto alreadyHeld = std::any_of (changes.begin(), changes.end(), [&] (const Change& c)
    {
        return c.parameter == &parameter && c.kind == kind;
    });

    if (! alreadyHeld)
        changes.push_back ({ &parameter, kind });
}

void HeldParameterChanges::send()
{
    // Taken first: a listener that changes a state of its own meanwhile starts on an empty list.
    const auto toTell = std::exchange (changes, {});

    for (const auto& change : toTell)
    {
        switch (change.kind)
        {
            case Kind::gestureStart: change.parameter->beginChangeGesture(); break;
            case Kind::gestureEnd:   change.parameter->endChangeGesture(); break;
            // The value is read now, not when it was set, so it is always the latest one.
            case Kind::value:        change.parameter->sendValueChangedMessageToListeners (change.parameter->getValue()); break;
        }
    }
}

} // namespace tarno
