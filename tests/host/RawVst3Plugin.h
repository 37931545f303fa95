#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

namespace tarno::test
{
/** A plug-in's component and edit controller, made from its module and connected to each other
    through the raw VST3 interfaces, as a DAW's own host code does: for what JUCE's hosting keeps
    to itself, such as the edit controller. No host context is passed, so the plug-in has no run
    loop of the host's and turns its message loop on a thread of its own. Linux only. */
class RawVst3Plugin
{
public:
    /** Loads the bundle's module and makes both parts; isLoaded() tells whether that worked. */
    explicit RawVst3Plugin (const juce::File& bundle);
    ~RawVst3Plugin();

    bool isLoaded() const noexcept                          { return controller != nullptr; }
    Steinberg::Vst::IEditController& getController() const  { return *controller; }

    /** The component's state, as IComponent::getState writes it into a stream of the host's. */
    juce::MemoryBlock getState() const;

    /** How a host's stream hands over a state: whether it also tells its size (ISizeableStream,
        which JUCE reads differently), and at most how many bytes one read gives (0: as many as
        asked), as a host whose stream reads from a file or a socket may. */
    struct StreamKind
    {
        bool tellsItsSize = false;
        int maxBytesPerRead = 0;

        /** What a read that gives fewer bytes than asked says, with the bytes it gave: kResultOk;
            kResultFalse where it reached the end of the state, as the VST3 SDK's own FileStream
            does; or kResultFalse always, though more follows, as a broken stream may. */
        enum class ShortRead { saysOk, saysFalseAtTheEnd, saysFalse };
        ShortRead shortRead = ShortRead::saysOk;

        /** From this read on (counted from 1; 0: none), every read says kResultOk but gives no
            bytes and reports brokenCount as their count, as a faulty host's stream may. */
        int firstBrokenRead = 0;
        Steinberg::int32 brokenCount = -1;

        /** This read (counted from 1; 0: none) fails: it says failedReadStatus and gives its bytes
            only where failedReadGivesBytes. Where failureLasts, every read after it fails the same
            way and gives nothing, as a stream whose source has gone does; otherwise the fault
            passes, and the next read goes on where the failed one stopped. */
        int failedRead = 0;
        Steinberg::tresult failedReadStatus = Steinberg::kResultFalse;
        bool failedReadGivesBytes = false;
        bool failureLasts = false;

        /** How far the size getStreamSize() tells lies above (or below) the state's true size. */
        int sizeError = 0;
    };

    /** Hands the component a state through IComponent::setState, in a stream of the given kind,
        then tells the edit controller with IEditController::setComponentState, as a DAW does
        when it opens a project. Returns what setState returned. */
    Steinberg::tresult setState (const juce::MemoryBlock& state, StreamKind kind);

    /** setState() through a plain IBStream that gives as many bytes as asked. */
    Steinberg::tresult setState (const juce::MemoryBlock& state);

private:
    void* library = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RawVst3Plugin)
};
} // namespace tarno::test
