/*
 * Runs the SDK start-up as one fixed sequence on a single host object and undoes it by destroying
 * that object. Init first puts the components on the host, then points the tables at their folder,
 * starts the plug-in root and last asks for the advertising id, whose answer comes in through
 * GetID. The plug-in start is a static hook read during Init, so it must be set before then.
 */
#include "app/SDKManagerPack.h"

#include "assets/resources/ResourcesManager.h"
#include "assets/tables/TableManager.h"
#include "assets/version/VersionManager.h"
#include "framework/DebugUtil.h"
#include "framework/SceneObjectFactory.h"
#include "framework/events/SceneSubject.h"
#include "framework/utils/Utils.h"
#include "net/account/SDK.h"
#include "platform/engine/Log.h"

namespace {

constexpr std::size_t kShownIdCharacters = 4;

// All but the last four characters hidden; a short id is hidden whole.
std::string MaskedId(const std::string& id) {
    // An id of 8 characters becomes 8 stars; one of 9 becomes 5 stars and its last 4 characters.
    // The limit of twice the shown length keeps more than half of a partly shown id hidden.
    if (id.size() <= 2 * kShownIdCharacters) return std::string(id.size(), '*');
    return std::string(id.size() - kShownIdCharacters, '*') + id.substr(id.size() - kShownIdCharacters);
}

void PointTablesAtTheirFolder() {
    MirelSDK::Manager<MirelSDK::TableManager>::Instance()->InitLocation(SDKManagerPack::kTableLocation);
}

}  // namespace

SDKManagerPack::SDKManagerPack() : _go(SceneObjectFactory::Create(true)) {}

template <class T>
void SDKManagerPack::_AddToHost() {
    // Each call overwrites the reference, so after Init it holds the component added last, the
    // SceneSubject.
    _component = _go->AddComponent<T>();
}

void SDKManagerPack::Init() {
    MirelSDK::DebugUtil::LogEnable = true;
    _go->SetName(engine::TypeName<SDKManagerPack>());
    _AddToHost<MirelSDK::ResourcesManager>();
    _AddToHost<VersionManager>();
    _AddToHost<MirelSDK::SceneSubject>();
    PointTablesAtTheirFolder();
    _StartPluginRoot();
    MirelSDK::Utils::GetADIDByPlatformAsync(
        [](const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
            // Looks the pack up when the answer arrives and does not capture this, so an answer
            // that finds no Instance is dropped.
            if (SDKManagerPack* pack = Instance) pack->GetID(advertisingId, trackingEnabled, error);
        });
}

// Creates the plug-in root, then starts its service plug-ins with the low-power flag false.
void SDKManagerPack::_StartPluginRoot() {
    Mirelkit::SDK::GetInstance();
    if (s_pluginRootStart) s_pluginRootStart(false);
}

void SDKManagerPack::Release() {
    _component = {};
    SceneObjectFactory::Destroy(_go);
}

void SDKManagerPack::OnGameResReady() {
    PointTablesAtTheirFolder();
}

void SDKManagerPack::GetID(const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
    AdvertisingId = advertisingId;
    engine::Log::Info("advertisingId " + MaskedId(advertisingId) + " " +
                      (trackingEnabled ? "True" : "False") + " " + error);
}
