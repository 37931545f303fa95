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
        for (const auto& folder : bundle.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux"))
            if (const auto file = folder.getChildFile (bundle.getFileNameWithoutExtension() + ".so"); file.existsAsFile())
                return file;

        return {};
    }

    template <typename Interface>
    Interface* queryInterface (FUnknown* object, const TUID iid)
    {
        void* result = nullptr;
        return object != nullptr && object->queryInterface (iid, &result) == kResultOk ? static_cast<Interface*> (result) : nullptr;
    }
} // namespace

RawVst3Plugin::RawVst3Plugin (const juce::File& bundle)
{
    const auto sharedObject = sharedObjectOf (bundle);
    library = sharedObject.existsAsFile() ? dlopen (sharedObject.getFullPathName().toRawUTF8(), RTLD_NOW) : nullptr;

    if (library == nullptr)
        return;

    if (auto* moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (library, "ModuleEntry")))
        moduleEntry (library);

    if (auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (library, "GetPluginFactory")))
        factory = getFactory();

    if (factory == nullptr)
        return;

    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info {};

        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, Vst::IComponent_iid, reinterpret_cast<void**> (&component));
    }

    TUID controllerId {};

    if (component == nullptr || component->initialize (nullptr) != kResultOk
        || component->getControllerClassId (controllerId) != kResultOk
        || factory->createInstance (controllerId, Vst::IEditController_iid, reinterpret_cast<void**> (&controller)) != kResultOk
        || controller == nullptr)
        return;

    if (controller->initialize (nullptr) != kResultOk)
    {
        controller->release();
        controller = nullptr;
        return;
    }

    componentConnection = queryInterface<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    controllerConnection = queryInterface<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }
}

RawVst3Plugin::~RawVst3Plugin()
{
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
        if (auto* moduleExit = reinterpret_cast<bool (*)()> (dlsym (library, "ModuleExit")))
            moduleExit();

        dlclose (library);
    }
}
} // namespace tarno::test
