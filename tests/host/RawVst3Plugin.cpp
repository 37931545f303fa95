/*
 * Loads a VST3 bundle's Linux shared object by hand, makes its first audio-effect component and
 * that component's edit controller, connects the two, and lets tests save and restore state
 * through an in-memory stream. The constructor runs dlopen, ModuleEntry, GetPluginFactory, class
 * enumeration, initialization of both parts and then their connection points. It stops early when
 * the library, factory, component or controller can't be had, so later pointers stay null. The
 * destructor undoes these steps in reverse order. MemoryStream can misbehave on purpose as
 * StreamKind directs (short, failed or broken reads, a wrong size, no ISizeableStream), so tests
 * can see how a plugin copes with hosts' streams.
 */
#include "RawVst3Plugin.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cstring>
#include <dlfcn.h>

namespace tarno::test
{
namespace
{
    using namespace Steinberg;

    /** The shared object inside a VST3 bundle on Linux: Contents/<architecture>-linux/<name>.so. */
    juce::File sharedObjectOf (const juce::File& bundle)
    {
        // Only directories directly under Contents whose names end in -linux are searched, and the
        // first one holding the bundle's name plus .so wins; e.g. Foo.vst3 yields
        // Contents/x86_64-linux/Foo.so.
        for (const auto& folder : bundle.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux"))
            if (const auto file = folder.getChildFile (bundle.getFileNameWithoutExtension() + ".so"); file.existsAsFile())
                return file;

        // An empty File doesn't exist, so the constructor skips dlopen.
        return {};
    }

    template <typename Interface>
    Interface* queryInterface (FUnknown* object, const TUID iid)
    {
        void* result = nullptr;
        // Gives null both for a null object and for any result other than kResultOk, so callers
        // check only the pointer.
        return object != nullptr && object->queryInterface (iid, &result) == kResultOk ? static_cast<Interface*> (result) : nullptr;
    }

    /** A host's stream over a block of memory, offering IBStream alone, as many hosts do, or
        ISizeableStream as well (RawVst3Plugin::StreamKind). It lives on its user's stack, so it
        counts no references. */
    class MemoryStream final : public IBStream, public ISizeableStream
    {
    public:
        explicit MemoryStream (juce::MemoryBlock initialData = {}, RawVst3Plugin::StreamKind streamKind = {})
            : block (std::move (initialData)), kind (streamKind) {}

        const juce::MemoryBlock& getBlock() const noexcept { return block; }

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            // FUnknown maps to the IBStream base, which picks one of the two FUnknown bases.
            if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
                *object = static_cast<IBStream*> (this);
            else if (kind.tellsItsSize && FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
                *object = static_cast<ISizeableStream*> (this);
            else
                *object = nullptr;

            return *object != nullptr ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() override   { return 1; }
        uint32 PLUGIN_API release() override  { return 1; }

        tresult PLUGIN_API getStreamSize (int64& size) override
        {
            // sizeError is added to the true size and then clamped at zero: a 100-byte block
            // reports 120 with +20 and 0 with -150.
            size = juce::jmax<int64> (0, (int64) block.getSize() + kind.sizeError);
            return kResultOk;
        }

        tresult PLUGIN_API setStreamSize (int64 size) override
        {
            block.setSize ((size_t) juce::jmax<int64> (0, size), true);
            // Shrinking pulls position back inside the block.
            position = juce::jmin (position, size);
            return kResultOk;
        }

        tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
        {
            // From call firstBrokenRead on, each read copies nothing and doesn't move position,
            // yet reports brokenCount bytes and kResultOk.
            if (kind.firstBrokenRead > 0 && ++reads >= kind.firstBrokenRead)
            {
                if (numBytesRead != nullptr)
                    *numBytesRead = kind.brokenCount;

                return kResultOk;
            }

            ++readsMade;
            // Normal read number failedRead fails, and with failureLasts every later one fails
            // too; e.g. failedRead 2 without failureLasts fails read 2 but not 1 or 3.
            const auto failing = kind.failedRead > 0
                              && (readsMade == kind.failedRead || (kind.failureLasts && readsMade > kind.failedRead));

            const auto asked = numBytes;

            // Failing reads copy nothing, unless it is the first one and failedReadGivesBytes is
            // set.
            if (failing && ! (readsMade == kind.failedRead && kind.failedReadGivesBytes))
                numBytes = 0;

            if (kind.maxBytesPerRead > 0)
                numBytes = juce::jmin (numBytes, (int32) kind.maxBytesPerRead);

            // Limited to the bytes left: with 10 left and 64 asked, 10 are copied; at the end, 0.
            const auto count = (int32) juce::jlimit<int64> (0, (int64) block.getSize() - position, numBytes);

            if (count > 0)
                std::memcpy (buffer, block.begin() + position, (size_t) count);

            position += count;

            if (numBytesRead != nullptr)
                *numBytesRead = count;

            using ShortRead = RawVst3Plugin::StreamKind::ShortRead;
            const auto reachedTheEnd = position == (int64) block.getSize();
            // asked is the request before any cap, so a maxBytesPerRead cap also counts as short:
            // 64 asked and 16 given returns kResultFalse under saysFalse.
            const auto saysFalse = kind.shortRead == ShortRead::saysFalse
                                || (kind.shortRead == ShortRead::saysFalseAtTheEnd && reachedTheEnd);
            // The failure status wins over the short-read result, though position and numBytesRead
            // already count any bytes copied.
            if (failing)
                return kind.failedReadStatus;

            return saysFalse && count < asked ? kResultFalse : kResultOk;
        }

        tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
        {
            if (buffer == nullptr || numBytes < 0)
                return kInvalidArgument;

            // A write past the end grows the block to fit.
            if ((size_t) (position + numBytes) > block.getSize())
                block.setSize ((size_t) (position + numBytes));

            block.copyFrom (buffer, (int) position, (size_t) numBytes);
            position += numBytes;

            if (numBytesWritten != nullptr)
                *numBytesWritten = numBytes;

            return kResultOk;
        }

        tresult PLUGIN_API seek (int64 offset, int32 mode, int64* result) override
        {
            // Any mode other than set or current counts from the end; the target is clamped, so
            // seeking before 0 lands at 0 and seeking past the end lands at the end.
            const auto origin = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) block.getSize();
            position = juce::jlimit<int64> (0, (int64) block.getSize(), origin + offset);

            if (result != nullptr)
                *result = position;

            return kResultOk;
        }

        tresult PLUGIN_API tell (int64* result) override
        {
            if (result == nullptr)
                return kInvalidArgument;

            *result = position;
            return kResultOk;
        }

    private:
        juce::MemoryBlock block;
        RawVst3Plugin::StreamKind kind;
        // Read and write offset, always within the block.
        int64 position = 0;
        // Counts every read once firstBrokenRead is set, broken ones included.
        int reads = 0;
        // Counts only reads not broken by firstBrokenRead, and drives failedRead.
        int readsMade = 0;
    };
} // namespace

RawVst3Plugin::RawVst3Plugin (const juce::File& bundle)
{
    const auto sharedObject = sharedObjectOf (bundle);
    // RTLD_NOW resolves every symbol at load, so missing symbols fail here.
    library = sharedObject.existsAsFile() ? dlopen (sharedObject.getFullPathName().toRawUTF8(), RTLD_NOW) : nullptr;

    if (library == nullptr)
        return;

    // ModuleEntry gets the library handle when exported; its result is ignored.
    if (auto* moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (library, "ModuleEntry")))
        moduleEntry (library);

    if (auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (library, "GetPluginFactory")))
        factory = getFactory();

    if (factory == nullptr)
        return;

    // Stops at the first audio-effect class that yields a component.
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info {};

        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, Vst::IComponent_iid, reinterpret_cast<void**> (&component));
    }

    TUID controllerId {};

    // Each step runs only if the earlier ones passed; a component that was created stays set for
    // the destructor to terminate and release.
    if (component == nullptr || component->initialize (nullptr) != kResultOk
        || component->getControllerClassId (controllerId) != kResultOk
        || factory->createInstance (controllerId, Vst::IEditController_iid, reinterpret_cast<void**> (&controller)) != kResultOk
        || controller == nullptr)
        return;

    // Releasing and clearing the controller keeps the destructor from terminating one that never
    // initialized.
    if (controller->initialize (nullptr) != kResultOk)
    {
        controller->release();
        controller = nullptr;
        return;
    }

    componentConnection = queryInterface<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    controllerConnection = queryInterface<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

    // The link is made both ways, and only when both sides offer IConnectionPoint.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }
}

juce::MemoryBlock RawVst3Plugin::getState() const
{
    MemoryStream stream;
    // Failure and an empty state both give an empty block.
    return component->getState (&stream) == kResultOk ? stream.getBlock() : juce::MemoryBlock();
}

tresult RawVst3Plugin::setState (const juce::MemoryBlock& state)
{
    return setState (state, StreamKind());
}

tresult RawVst3Plugin::setState (const juce::MemoryBlock& state, StreamKind kind)
{
    MemoryStream stream (state, kind);
    const auto result = component->setState (&stream);
    // Rewinding lets the controller read the same bytes from the start; the stream's read counters
    // aren't reset, so read-count faults span both calls.
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    // Only the component's result is returned; the controller's is dropped.
    controller->setComponentState (&stream);
    return result;
}

RawVst3Plugin::~RawVst3Plugin()
{
    // Disconnecting before release mirrors the order of construction.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    for (auto* connection : { componentConnection, controllerConnection })
        if (connection != nullptr)
            connection->release();

    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }

    if (factory != nullptr)
        factory->release();

    if (library != nullptr)
    {
        // ModuleExit runs while the library is still loaded, just before dlclose.
        if (auto* moduleExit = reinterpret_cast<bool (*)()> (dlsym (library, "ModuleExit")))
            moduleExit();

        dlclose (library);
    }
}
} // namespace tarno::test
