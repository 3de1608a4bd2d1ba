#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"

// The SDK start-up: switches SDK logging on, makes the SDK host object carry the bundle loader, the
// version manager and a scene event container (so their Instance adopts these components), points the
// configuration tables at "configs", starts the plug-in root and asks for the advertising id.
// Main thread only.
class SDKManagerPack : public GlobalSystem<SDKManagerPack>, public IInitable, public IOnGameResReady {
public:
    static constexpr const char* kTableLocation = "configs";

    // Starts the service plug-ins of the plug-in root once (its Initialize). Filled by the plug-in layer;
    // unset, the root is created and nothing starts.
    using PluginRootStart = std::function<void(bool isLowPowerDevice)>;
    static void SetPluginRootStart(PluginRootStart start) { s_pluginRootStart = std::move(start); }

    // Creates the host object below the factory root, kept across scene loads.
    SDKManagerPack();

    void Init() override;
    // Destroys the host object with everything on it.
    void Release() override;
    void OnGameResReady() override;

    // The platform's advertising-id answer: the id is kept, and logged masked.
    void GetID(const std::string& advertisingId, bool trackingEnabled, const std::string& error);

    const engine::Ref<engine::SceneObject>& HostObject() const { return _go; }

    // None until the platform answered.
    std::optional<std::string> AdvertisingId;

private:
    template <class T>
    void _AddToHost();
    static void _StartPluginRoot();

    engine::Ref<engine::Component> _component;
    engine::Ref<engine::SceneObject> _go;

    static inline PluginRootStart s_pluginRootStart;
};

ENGINE_TYPE_NAME(SDKManagerPack, "SDKManagerPack")
