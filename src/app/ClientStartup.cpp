/*
 * Brings the client's static set-up into place before the game runs, then reports what came up.
 * Prepare goes from the content folder through the settings to the hooks, the main scene and the
 * device set-up, and stops at the settings if they fail to load. The hooks give lower layers their
 * keys, services and callbacks, so they have to be in place before those layers work. The two
 * report methods only read state and write to the log.
 */
#include "app/ClientStartup.h"

#include <memory>
#include <string>

#include "analytics/BIGameEvent.h"
#include "analytics/BIManager.h"
#include "app/ExecutableStore.h"
#include "app/PluginRootFactories.h"
#include "app/WindowControllers.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/deco/DecoModelLoader.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/RequiredSettings.h"
#include "framework/Main.h"
#include "framework/device/DeviceHelper.h"
#include "framework/device/SystemInfomation.h"
#include "framework/render/CameraTextureVisitor.h"
#include "framework/sdkfiles/AESUtils.h"
#include "game/GameLayerHooks.h"
#include "monetisation/MonetisationCommitRoadOffers.h"
#include "monetisation/MonetisationRoomListOffers.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "net/save/RijndaelManager.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/AdsMediationLocalSdk.h"
#include "screens/homeshow/UIHomeShowController.h"
#include "ui/loading/UIGameLoadController.h"

// The order matters: the resource paths are set before anything is loaded, and the settings are
// loaded before the hooks, some of which read the configuration at once. On false the paths stay
// changed, but no hook or scene has been registered.
bool ClientStartup::Prepare(const std::filesystem::path& contentFolder) {
    _UseContentFolder(contentFolder);
    if (!RequiredSettings::Load()) return false;
    _InstallHooks();
    _RegisterScenes();
    WindowControllers::Link();
    MirelSDK::DeviceHelper::ApplyDeviceCulture();
    MirelSDK::SystemInfomation::OnRuntimeLoad();
    return true;
}

void ClientStartup::_UseContentFolder(const std::filesystem::path& contentFolder) {
    // Made absolute once, so a later change of the working directory does not move the resource
    // paths. With the default "content", the built-in path ends in "content/builtin" and the
    // package path in "content/package".
    const std::filesystem::path folder = std::filesystem::absolute(contentFolder);
    engine::Application::SetBuiltinResourcesPath((folder / kBuiltinFolder).string());
    engine::Application::SetStreamingAssetsPath((folder / kPackageFolder).string());
    engine::Log::Info("homedeco: content folder " + folder.string());
}

// Must run before any subsystem is created, since subsystems may use the ciphers, the store or the
// analytics hooks as soon as they start.
void ClientStartup::_InstallHooks() {
    AssetUtils::InstallFallbackCipher();
    // Hands over a function, not the key: the configuration is read when the provider is called.
    MirelSDK::AESUtils::SetKeyProvider([] { return ConfigurationController::Instance()._AesKey; });
    // The device cipher of Utils::SaveToLocal, before any subsystem stores a value with it.
    MirelSDK::RijndaelManager::Instance();
    MirelSDK::BIManager::InstallHooks();
    BIGameEvent::InstallAssetHook();
    GameLayerHooks::Install();
    DecoModelLoader::Install();
    // The ads service and the store are replaced as whole objects; the shared pointer passed here
    // is the only one this code makes, so the service keeps them alive.
    engine::AdsMediationSdk::SetCurrent(
        std::make_shared<engine::AdsMediationLocalSdk>(engine::AdsMediationLocalSdk::ExecutableTimings()));
    // Unlike the AES key above, the receipt key is read during this call, so the configuration has
    // to be loaded by now.
    engine::StoreService::SetCurrent(ExecutableStore::Make());
    PluginRootFactories::Install();
    NewActivitySystem::InstallHooks();
    MonetisationCommitRoadOffers::Install();
    MonetisationRoomListOffers::Install();
    UIHomeShowController::InstallHooks();
}

// The main scene the start-up loading ends in holds nothing of its own here: the windows live under the UI
// root, which scene loads keep.
void ClientStartup::_RegisterScenes() {
    // Only registers the builder; the camera is made when it runs, not here.
    engine::SceneManager::RegisterScene(UIGameLoadController::kMainScene, [] { _MakeMainCamera(); });
}

// The tag marks this object as the main camera for code that looks it up by tag rather than by
// name. The camera component is added before the visitor that copies its picture.
void ClientStartup::_MakeMainCamera() {
    const engine::Ref<engine::SceneObject> camera = engine::SceneObject::Create(kMainCameraName);
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    // The decorating screen's room picture is a frame of this camera, copied by its visitor.
    camera->AddComponent<CameraTextureVisitor>();
}

void ClientStartup::ReportFramework() {
    const Game* game = Main::Game();
    // Without a game there are no groups to list, so the save is not reported either.
    if (game == nullptr) {
        engine::Log::Error("homedeco: no game");
        return;
    }
    std::string groups;
    for (const auto& group : game->GetSubSystemManager().Groups()) {
        // Each group brings its own leading space, so the line reads like "subsystem groups
        // Framework (11) Gameplay (23)"; with no groups it simply ends after "groups".
        groups += " " + group->name + " (" + std::to_string(group->subSystems.size()) + ")";
    }
    engine::Log::Info("homedeco: framework up, subsystem groups" + groups);
    const engine::Ref<MirelSDK::StorageManager> save =
        MirelSDK::Manager<MirelSDK::StorageManager>::Instance();
    engine::Log::Info(std::string("homedeco: save ") + (save->Inited() ? "ready" : "not started") +
                      ", local version " + std::to_string(save->LocalVersion()));
}

// A missing screen gives a log line and nothing more: start-up is not stopped and no screen is
// created here.
void ClientStartup::ReportLoadingScreen() {
    const bool shown = static_cast<bool>(engine::FindFirstActive<UIGameLoadController>());
    engine::Log::Info(std::string("homedeco: start-up loading screen ") + (shown ? "created" : "missing"));
}
