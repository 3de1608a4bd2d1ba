/*
 * Runs a game server inside the client process and redirects the client to it. The constructor
 * prepares the state folder, packs the release and starts the HTTP host; ServeTheClient then
 * writes the host's address and the release folders into process-wide settings. ServeUnlessGiven
 * chooses between this and a given address, and its caller must keep the returned object for as
 * long as the client needs the server.
 */
#include "app/main/EmbeddedGameServer.h"

#include <stdexcept>
#include <system_error>

#include "assets/settings/ConfigurationController.h"
#include "net/api/APIEnvironment.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace {

constexpr const char* kReleaseFolder = "release";

// Narrows a folder that already exists too, unlike DataFolder::Prepare, and turns a failure of
// either step into an exception.
std::filesystem::path PrepareOwnerOnlyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    if (error)
        throw std::runtime_error("cannot prepare the owner-only folder " + folder.string() + ": " +
                                 error.message());
    return folder;
}

}  // namespace

// Members are initialised in the order the class declares them: _release comes first, so the state
// folder exists before _server gets its state file in it. _host is built last over _server and so
// is destroyed before it. Moving a declaration would change both orders.
EmbeddedGameServer::EmbeddedGameServer(const std::filesystem::path& stateFolder,
                                       const std::filesystem::path& contentFolder)
    : _release{PrepareOwnerOnlyFolder(stateFolder) / kReleaseFolder / "package",
               stateFolder / kReleaseFolder / "resources", stateFolder / kReleaseFolder / "builtin"},
      _server(MirelSDK::APIEnvironment::Server().secret, stateFolder / kStateFile),
      _host(_server) {
    _server.Payments().SetReceiptKey(ConfigurationController::Instance().StoreReceiptKey);
    localserver::ResourceRelease::Build(contentFolder, _release);
    _server.Rooms().SetResourceFolder(localserver::ResourceRelease::DynResFolder(_release.resources));
    _host.ServeFolder(kResourcePrefix, _release.resources);
    _host.Start(0);
    // The address is taken from the host only after Start.
    _server.SetPictureHost(_host.Url());
}

void EmbeddedGameServer::UseGameServer(const std::string& url) {
    MirelSDK::APIEnvironment::ServerSettings server = MirelSDK::APIEnvironment::Server();
    server.url = url;
    // Replaces the settings provider by one that returns a copy made now. The secret and the other
    // fields stay those of the profile selected at this moment; a later change in what the former
    // provider returns is not seen.
    MirelSDK::APIEnvironment::Server = [server] { return server; };
    engine::Log::Info("homedeco: game server " + url);
}

void EmbeddedGameServer::UseResourceServer(const std::string& url) {
    ConfigurationController& settings = ConfigurationController::Instance();
    // Both addresses are set, so the release and the beta setting lead to the same server.
    settings.Res_Server_URL_Release = url;
    settings.Res_Server_URL_Beta = url;
    engine::Log::Info("homedeco: resource server " + url);
}

void EmbeddedGameServer::ServeTheClient() const {
    UseGameServer(Url());
    UseResourceServer(ResourceUrl());
    engine::Application::SetStreamingAssetsPath(PackageFolder().string());
    engine::Application::SetBuiltinResourcesPath(_release.builtin.string());
}

std::unique_ptr<EmbeddedGameServer> EmbeddedGameServer::ServeUnlessGiven(const std::optional<std::string>& serverUrl,
                                                                         const std::filesystem::path& contentFolder) {
    // With a given address only the request pipeline is redirected: the resource server and the
    // app package paths stay as they are, and no content is packed.
    if (serverUrl) {
        UseGameServer(*serverUrl);
        return nullptr;
    }
    auto server = std::make_unique<EmbeddedGameServer>(StateFolderBeside(engine::Application::PersistentDataPath()),
                                                       contentFolder);
    server->ServeTheClient();
    return server;
}

std::filesystem::path EmbeddedGameServer::StateFolderBeside(const std::filesystem::path& dataFolder) {
    std::filesystem::path folder = dataFolder.lexically_normal();
    // A trailing slash leaves an empty file name, which parent_path drops: "/tmp/home/" gives
    // "/tmp/home-localserver". Without this step the result would be "/tmp/home/-localserver",
    // inside the data folder.
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder.string() + "-localserver";
}
