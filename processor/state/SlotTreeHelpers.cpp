/*
 * Edits the plug-in's parameter trees, in which each parameter is a "PARAM" child holding an "id"
 * and a "value". Outside XML enters through readParameterTree, which builds a fresh tree holding
 * only finite values for parameters the processor has; normaliseSlotTree then converts old
 * sidechain filter values and strips slot-only state. The "scFilterVersion" property links the two
 * steps: readParameterTree carries it over, and migrateSidechainFilterValues converts only a tree
 * without it and then sets it.
 */
#include "processor/state/SlotTreeHelpers.h"

#include "processor/ParameterIds.h"
#include "processor/state/FiniteNumber.h"
#include "processor/state/StateTreeIds.h"

namespace tarno
{
void migrateSidechainFilterValues (juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    // Only a tree without the marker is converted; the marker is set below either way, so a second
    // call changes nothing.
    if (! tree.hasProperty (treeids::scFilterVersion))
    {
        for (auto child : tree)
        {
            if (child.getType() != treeids::param)
                continue;

            const auto id = child.getProperty (treeids::id).toString();
            // A value that is missing or not a finite number is left as it stands.
            const auto read = readFiniteNumber (child.getProperty (treeids::value));

            if (! read.has_value())
                continue;

            const auto v = *read;

            if (id == ParamIds::hpfSc)
            {
                // An old value above 0.5 up to 1.5 (such as 1) becomes 61; 0 and values above 1.5
                // stay as they are.
                if (v > 0.5f && v <= 1.5f)
                    child.setProperty (treeids::value, 61.0, nullptr);   // the old "on" meant 70 Hz
            }
            else if (id == ParamIds::lpfSc)
            {
                // An old 0 becomes lpfScOffIndex and an old 1 becomes 1; values above 1.5 stay as
                // they are.
                if (v <= 0.5f)
                    child.setProperty (treeids::value, static_cast<double> (lpfScOffIndex), nullptr);
                else if (v <= 1.5f)
                    child.setProperty (treeids::value, 1.0, nullptr);
            }
        }
    }

    tree.setProperty (treeids::scFilterVersion, 1, nullptr);
}

void stripSlotState (juce::ValueTree& tree)
{
    tree.removeProperty (treeids::isStateA, nullptr);
    removeParamChildren (tree, ParamIds::bypass);
}

void removeParamChildren (juce::ValueTree& tree, const juce::String& id)
{
    // Walking backwards keeps the indexes still to be visited valid after a child is removed.
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);

        if (child.getType() == treeids::param && child.getProperty (treeids::id).toString() == id)
            tree.removeChild (i, nullptr);
    }
}

void setParamChild (juce::ValueTree& tree, const juce::String& id, double value)
{
    // Removing first leaves exactly one entry for id, which is now the last child.
    removeParamChildren (tree, id);

    juce::ValueTree entry (treeids::param);
    entry.setProperty (treeids::id, id, nullptr);
    entry.setProperty (treeids::value, value, nullptr);
    tree.appendChild (entry, nullptr);
}

void normaliseSlotTree (juce::ValueTree& tree)
{
    migrateSidechainFilterValues (tree);
    stripSlotState (tree);
}

void forEachParamElement (const juce::XmlElement& element,
                          const std::function<void (const juce::XmlElement&)>& visitor)
{
    if (element.getTagName().equalsIgnoreCase (treeids::param.toString()))
        visitor (element);

    for (const auto* child : element.getChildIterator())
        forEachParamElement (*child, visitor);
}

juce::ValueTree readParameterTree (const juce::XmlElement& root, const juce::AudioProcessorValueTreeState& state)
{
    juce::ValueTree tree (treeids::parameters);

    if (root.hasAttribute (treeids::scFilterVersion.toString()))
        tree.setProperty (treeids::scFilterVersion, root.getStringAttribute (treeids::scFilterVersion.toString()), nullptr);

    juce::StringArray wanted;

    // Only ranged parameters are sought, each by its paramID.
    for (const auto* parameter : state.processor.getParameters())
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            wanted.add (ranged->paramID);

    const auto paramTag = treeids::param.toString();
    const auto idName = treeids::id.toString();
    const auto valueName = treeids::value.toString();

    // Only direct children of root are read, and the tag must match exactly, unlike in
    // forEachParamElement.
    for (const auto* child : root.getChildIterator())
    {
        if (wanted.isEmpty())
            break;   // whatever follows can only be left behind

        if (child->getTagName() != paramTag || ! child->hasAttribute (valueName))
            continue;

        // The id is compared case-sensitively; each id found is removed from wanted, so the first
        // usable entry wins and later duplicates find nothing.
        const auto index = wanted.indexOf (child->getStringAttribute (idName));

        if (index < 0)
            continue;

        const auto value = readFiniteNumber (child->getStringAttribute (valueName));

        // A refused value leaves the id wanted, so a later entry can still supply it: with "nan"
        // and then "0.5" for one id, 0.5 is kept.
        if (! value.has_value())
            continue;

        // The number as read, not the text it was read from (" 1.5 ", "1.50"): the tree holds
        // what the parameter will hold, and is saved again as that.
        setParamChild (tree, wanted[index], static_cast<double> (*value));
        wanted.remove (index);
    }

    return tree;
}

juce::ValueTree copyLiveParameterTree (juce::AudioProcessorValueTreeState& state)
{
    auto tree = state.copyState();

    // Each value becomes the parameter's current normalised value converted to its range; an id
    // that names no parameter keeps the copied value.
    for (auto child : tree)
        if (child.hasType (treeids::param))
            if (const auto* parameter = state.getParameter (child[treeids::id].toString()))
                child.setProperty (treeids::value, parameter->convertFrom0to1 (parameter->getValue()), nullptr);

    return tree;
}

void resetParamsToDefaults (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state)
{
    for (auto child : tree)
    {
        if (child.getType() == treeids::param)
        {
            if (auto* parameter = state.getParameter (child.getProperty (treeids::id).toString()))
            {
                const auto& range = parameter->getNormalisableRange();
                // The normalised default is clamped to 0..1, converted to the parameter's range
                // and snapped to a legal value before it is written.
                const auto d = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
                child.setProperty (treeids::value, static_cast<double> (range.snapToLegalValue (range.convertFrom0to1 (d))), nullptr);
            }
        }

        // Recursing into every child reaches "PARAM" elements at any depth.
        resetParamsToDefaults (child, state);
    }
}

} // namespace tarno
