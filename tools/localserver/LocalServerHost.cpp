#include "LocalServerHost.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "LocalGameServer.h"

namespace localserver {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr int kStartWaitMs = 5000;

}  // namespace

LocalServerHost::LocalServerHost(LocalGameServer& server) : _server(server) {}

LocalServerHost::~LocalServerHost() {
    Stop();
}

void LocalServerHost::Start(int port) {
    if (_http) return;
    auto http = std::make_unique<httplib::Server>();
    // Idle keep-alive connections hold Stop up to this long.
    http->set_keep_alive_timeout(1);
    // A larger body is refused before it is read whole (413).
    http->set_payload_max_length(LocalGameServer::kMaxPayloadSize);
    http->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        ServerRequest call{request.path, {request.headers.begin(), request.headers.end()}, request.body};
        ServerReply reply = _server.Handle(call);
        response.status = reply.status;
        for (auto& [name, value] : reply.headers) response.set_header(name, value);
        response.set_content(reply.body, "application/octet-stream");
    });
    http->Get(std::string(DesignPictures::kFolder) + ".*",
              [this](const httplib::Request& request, httplib::Response& response) {
                  ServerReply reply = _server.ServeResource(request.path);
                  response.status = reply.status;
                  response.set_content(reply.body, reply.status == 200 ? "image/jpeg" : "text/plain");
              });
    http->Get(R"(/[^/]+/picture)", [this](const httplib::Request& request, httplib::Response& response) {
        ServerReply reply = _server.HandleGet(request.path);
        response.status = reply.status;
        response.set_content(reply.body, reply.status == 200 ? "image/png" : "text/plain");
    });
    for (const auto& [prefix, folder] : _folders) {
        if (!http->set_mount_point(prefix, folder.string()))
            throw std::runtime_error("local server: cannot serve the folder " + folder.string());
    }
    _port = port == 0 ? http->bind_to_any_port(kHost) : (http->bind_to_port(kHost, port) ? port : -1);
    if (_port <= 0) throw std::runtime_error("local server: cannot listen on port " + std::to_string(port));
    httplib::Server* listening = http.get();
    _listener = std::thread([listening] { listening->listen_after_bind(); });
    _http = std::move(http);
    for (int waited = 0; waited < kStartWaitMs && !_http->is_running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LocalServerHost::ServeFolder(const std::string& prefix, const std::filesystem::path& folder) {
    _folders.emplace_back(prefix, folder);
}

void LocalServerHost::Stop() {
    if (!_http) return;
    _http->stop();
    _listener.join();
    _http.reset();
}

std::string LocalServerHost::Url() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(_port);
}

}  // namespace localserver
