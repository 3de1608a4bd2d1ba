#pragma once

#include <filesystem>
#include <string>

#include "LocalGameServer.h"
#include "LocalServerHost.h"

// The game server the executable serves itself on 127.0.0.1 when it is given no server address: the
// local server with the selected server profile's secret and its state in an owner-only folder of its
// own (the state holds every player's tokens), apart from the client's data. It checks store receipts
// under the build settings' receipt key.
class EmbeddedGameServer {
public:
    // Creates `stateFolder` (or narrows it) to owner-only access; throws std::runtime_error when it
    // cannot, or when the server cannot listen.
    explicit EmbeddedGameServer(const std::filesystem::path& stateFolder);

    // The state folder beside the client's data folder: "<dataFolder>-localserver".
    static std::filesystem::path StateFolderBeside(const std::filesystem::path& dataFolder);

    // The address to give the request pipeline: the endpoints' paths follow it directly.
    std::string Url() const { return _host.Url(); }

private:
    localserver::LocalGameServer _server;
    localserver::LocalServerHost _host;
};
