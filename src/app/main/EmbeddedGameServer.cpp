#include "app/main/EmbeddedGameServer.h"

#include "net/api/APIEnvironment.h"

EmbeddedGameServer::EmbeddedGameServer(const std::filesystem::path& databaseFile)
    : _server(MirelSDK::APIEnvironment::Server().secret, databaseFile), _host(_server) {
    _host.Start(0);
}
