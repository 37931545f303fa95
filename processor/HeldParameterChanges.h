#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace tarno
{
/** Parameter values changed now and told later.

    setValueNotifyingHost() tells a parameter's listeners, and through JUCE's plug-in client the
    host, at once and on the calling thread: the host's performEdit() runs inside the call and
    may wait for a lock of the host's own. The processor replaces whole states while it holds a
    lock that a save on the host's thread waits for. Were it to tell the host then, a host that
    holds its own lock around that save, and takes it again when told of a change, would wait
    for us while we wait for it; the host's automation on the audio thread would then wait for
    JUCE's listener lock as well. So, while it holds its lock, the processor changes values
    quietly through this object, and sends what it held once the lock is released.

    The values themselves change at once: getValue() reads them, and the processor reads the
    state it saves from the parameters, so a save in between already sees them. Only the telling
    waits: the parameter's listeners (the parameter tree that feeds the audio, the processor's
    dirty tracking, the editor) and the host.

    Not thread-safe: one owner at a time fills it and sends it (the processor, under its lock).
*/
class HeldParameterChanges
{
public:
    /** Sets a parameter's normalised value (0..1) without telling anyone; send() tells it, also
        when the value stays the same: a host may hold another value for it than the parameter
        does (one between the parameter's steps, which the parameter took for the nearest), and
        after a state is put in place the host reads exactly what the parameter holds. */
    void set (juce::AudioProcessorParameter& parameter, float normalisedValue);

    /** Like set(), but the value is told inside a change gesture of its own even when it stays
        the same, as a host expects of a value the plug-in restores. */
    void setInGesture (juce::AudioProcessorParameter& parameter, float normalisedValue);

    /** Sets each parameter that a parameter tree lists (a "PARAM" child with "id" and a numeric
        "value", as tarno::readParameterTree() makes them) to the normalised value of the value
        listed: exactly that value, whatever in-between value the parameter held before (a
        switch at 0.3 becomes 0 or 1). The parameter named skippedId, and every parameter the
        tree does not list, stays as it is. */
    void setFromTree (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state,
                      const juce::String& skippedId = {});

    bool isEmpty() const noexcept   { return changes.empty(); }

    /** Tells every held change, in the order the changes were made, and forgets them. Each
        parameter's listeners and the host get the value the parameter holds when it is told, as
        from setValueNotifyingHost(): should another thread have changed it meanwhile, the older
        value is never told after the newer one. A parameter changed twice is told once. */
    void send();

private:
    enum class Kind
    {
        value,
        gestureStart,
        gestureEnd
    };

    struct Change
    {
        juce::AudioProcessorParameter* parameter;
        Kind kind;
    };

    void hold (juce::AudioProcessorParameter& parameter, Kind kind);

    std::vector<Change> changes;
};

} // namespace tarno
