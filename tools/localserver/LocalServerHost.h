#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace localserver {

class LocalGameServer;

// Serves a LocalGameServer over HTTP/1.1 (cpp-httplib) on 127.0.0.1. Header order is not kept (the
// front hands them over sorted by name). Start and Stop from one thread.
class LocalServerHost {
public:
    explicit LocalServerHost(LocalGameServer& server);
    ~LocalServerHost();
    LocalServerHost(const LocalServerHost&) = delete;
    LocalServerHost& operator=(const LocalServerHost&) = delete;

    // Listens on `port` (0: an ephemeral one) in a thread of its own; throws std::runtime_error when the
    // port cannot be bound.
    void Start(int port);
    // Before Start: GET and HEAD below `prefix` ("/roomres") serve the files of `folder`, byte ranges
    // included.
    void ServeFolder(const std::string& prefix, const std::filesystem::path& folder);
    void Stop();
    int Port() const { return _port; }
    std::string Url() const;

private:
    LocalGameServer& _server;
    std::unique_ptr<httplib::Server> _http;
    std::thread _listener;
    std::vector<std::pair<std::string, std::filesystem::path>> _folders;
    int _port = 0;
};

}  // namespace localserver
