#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "LocalGameServer.h"
#include "LocalServerHost.h"
#include "ResourceRelease.h"

// The game server the executable serves itself on 127.0.0.1 when it is given no server address: the
// local server with the selected server profile's secret and its state in an owner-only folder of its
// own (the state holds every player's tokens), apart from the client's data. It checks store receipts
// under the build settings' receipt key. It also serves the resource side: the release packed from the
// content folder (below the state folder) under "/roomres/", with the app package (bundles and built-in
// resources) beside it; the rooms it lists carry the MD5s of the models it serves, and the design pictures
// its vote pairs and renders name are served at its own address.
class EmbeddedGameServer {
public:
    static constexpr const char* kResourcePrefix = "/roomres";
    // The server's state in its state folder.
    static constexpr const char* kStateFile = "localserver.sqlite";

    // Creates `stateFolder` (or narrows it) to owner-only access and packs `contentFolder` into it; throws
    // when it cannot, or when the server cannot listen.
    EmbeddedGameServer(const std::filesystem::path& stateFolder, const std::filesystem::path& contentFolder);

    // The executable's choice: the game server at `serverUrl` when one is given (null then), else one of
    // its own beside the client's data folder with the release of `contentFolder`, serving the client.
    // Throws as the constructor does.
    static std::unique_ptr<EmbeddedGameServer> ServeUnlessGiven(const std::optional<std::string>& serverUrl,
                                                                const std::filesystem::path& contentFolder);

    // The state folder beside the client's data folder: "<dataFolder>-localserver".
    static std::filesystem::path StateFolderBeside(const std::filesystem::path& dataFolder);

    // Points the request pipeline at the game server at `url`, with the rest of the selected server profile.
    static void UseGameServer(const std::string& url);
    // Points the client's resource server at `url` (ending in "/").
    static void UseResourceServer(const std::string& url);
    // Points the request pipeline at this server, and the client's resource server and app package (its
    // bundles and built-in resources) at its release.
    void ServeTheClient() const;

    // The address to give the request pipeline: the endpoints' paths follow it directly.
    std::string Url() const { return _host.Url(); }
    // The resource server's base address, ending in "/".
    std::string ResourceUrl() const { return Url() + kResourcePrefix + "/"; }
    // The app package's folder of the packed release.
    const std::filesystem::path& PackageFolder() const { return _release.package; }
    // The app package's built-in resources.
    const std::filesystem::path& BuiltinFolder() const { return _release.builtin; }
    // The game server itself, for seeding and reading its record.
    localserver::LocalGameServer& Server() { return _server; }
    // Its HTTP front, for the weather on the wire.
    localserver::LocalServerHost& Host() { return _host; }

private:
    localserver::ResourceRelease::Folders _release;
    localserver::LocalGameServer _server;
    localserver::LocalServerHost _host;
};
