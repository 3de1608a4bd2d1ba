#pragma once

#include <filesystem>
#include <string>

#include "LocalGameServer.h"
#include "LocalServerHost.h"

// The game server the executable serves itself on 127.0.0.1 when it is given no server address: the
// local server with the selected server profile's secret and its state in `databaseFile`.
class EmbeddedGameServer {
public:
    explicit EmbeddedGameServer(const std::filesystem::path& databaseFile);

    // The address to give the request pipeline, with its closing "/".
    std::string Url() const { return _host.Url() + "/"; }

private:
    localserver::LocalGameServer _server;
    localserver::LocalServerHost _host;
};
