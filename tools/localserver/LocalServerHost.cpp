/*
 * Puts the game server behind an HTTP listener on loopback. Start configures the routes, binds the
 * port and runs the listener in its own thread; worker threads then turn HTTP requests into calls
 * on the game server and copy its replies back. POSTs go to Handle and may be held back by a
 * delay, while GETs go to the pictures or the mounted folders. Folders have to be added before
 * Start, and the game server must outlive the host.
 */
#include "LocalServerHost.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "LocalGameServer.h"

namespace localserver {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Counts rounds of Start's wait loop, each sleeping at least a millisecond.
constexpr int kStartWaitMs = 5000;
// Workers enough that a few dozen slow connections leave room for the rest.
constexpr size_t kWorkers = 64;
// The longest wait for the next bytes of a request: a client that trickles its request is cut off.
constexpr time_t kReadTimeoutSeconds = 2;

}  // namespace

LocalServerHost::LocalServerHost(LocalGameServer& server) : _server(server) {}

// The listener must be joined before the members go: destroying a joinable std::thread ends the
// process.
LocalServerHost::~LocalServerHost() {
    Stop();
}

// The server is set up in a local pointer and moved to _http only once bound, so a throw leaves
// the host stopped and Start can be tried again. On a running host the call does nothing, even for
// another port.
void LocalServerHost::Start(int port) {
    if (_http) return;
    auto http = std::make_unique<httplib::Server>();
    http->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Idle keep-alive connections close after this long (and hold Stop up to this long).
    http->set_keep_alive_timeout(1);
    http->set_read_timeout(kReadTimeoutSeconds);
    // A larger body is refused before it is read whole (413).
    http->set_payload_max_length(LocalGameServer::kMaxPayloadSize);
    // Runs before routes and mounted folders are tried. Unhandled lets httplib carry on and serve
    // the file; Handled sends the scripted answer instead.
    http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (!ServesFolderOf(request.path)) return httplib::Server::HandlerResponse::Unhandled;
        const std::optional<ServerReply> scripted = _server.GateResource(request.method, request.path);
        if (!scripted) return httplib::Server::HandlerResponse::Unhandled;
        response.status = scripted->status;
        response.set_content(scripted->body, "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    http->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // Taken before Handle, so the time spent serving counts toward the delay.
        const auto arrived = CurrentDelay().clock();
        ServerRequest call{request.path, {request.headers.begin(), request.headers.end()}, request.body};
        ServerReply reply = _server.Handle(call);
        // The game server's lock is free again by now, so a held reply occupies one worker but
        // does not block other requests. The request's changes are already committed.
        HoldReply(arrived);
        response.status = reply.status;
        for (auto& [name, value] : reply.headers) response.set_header(name, value);
        if (reply.dropConnection) {
            // The headers go out, then the provider gives up before the one byte they announce.
            response.set_content_provider(1, "application/octet-stream",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.set_content(reply.body, "application/octet-stream");
    });
    http->Get(std::string(DesignPictures::kFolder) + ".*",
              [this](const httplib::Request& request, httplib::Response& response) {
                  ServerReply reply = _server.ServeResource(request.path);
                  response.status = reply.status;
                  response.set_content(reply.body, reply.status == 200 ? "image/jpeg" : "text/plain");
              });
    // Wider than the server's own pattern, which accepts digits only; a path such as "/ab/picture"
    // gets its 404 from HandleGet.
    http->Get(R"(/[^/]+/picture)", [this](const httplib::Request& request, httplib::Response& response) {
        ServerReply reply = _server.HandleGet(request.path);
        response.status = reply.status;
        response.set_content(reply.body, reply.status == 200 ? "image/png" : "text/plain");
    });
    for (const auto& [prefix, folder] : _folders) {
        if (!http->set_mount_point(prefix, folder.string()))
            throw std::runtime_error("local server: cannot serve the folder " + folder.string());
    }
    // Both ways of binding end in a positive port or a failure value, so one check covers them: if
    // a fixed port is taken, _port becomes -1 and Start throws.
    _port = port == 0 ? http->bind_to_any_port(kHost) : (http->bind_to_port(kHost, port) ? port : -1);
    if (_port <= 0) throw std::runtime_error("local server: cannot listen on port " + std::to_string(port));
    // The thread gets a raw pointer because http is moved into _http while it may already be
    // running. The object itself does not move, and Stop joins the thread before freeing it.
    httplib::Server* listening = http.get();
    _listener = std::thread([listening] { listening->listen_after_bind(); });
    _http = std::move(http);
    // Waits until the listener runs, since httplib's stop has no effect on a server that is not
    // running yet and an early Stop could then hang in join. When the rounds run out, Start
    // returns without an error.
    for (int waited = 0; waited < kStartWaitMs && !_http->is_running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Mounting happens in Start, and the workers read _folders without a lock, so the list must not
// change while the host runs.
void LocalServerHost::ServeFolder(const std::string& prefix, const std::filesystem::path& folder) {
    _folders.emplace_back(prefix, folder);
}

bool LocalServerHost::ServesFolderOf(const std::string& path) const {
    // The added slash keeps to whole path segments: "/roomres" covers "/roomres/a" but not
    // "/roomres2/a".
    return std::ranges::any_of(_folders,
                               [&](const auto& folder) { return path.starts_with(folder.first + "/"); });
}

void LocalServerHost::DelayReplies(std::chrono::milliseconds delay, WallClock clock) {
    std::lock_guard lock(_delayMutex);
    // Delay and clock change together under the lock, so a reader never pairs one with the other's
    // predecessor.
    _delay = {delay, std::move(clock)};
}

// Hands out a copy, so the clock is called without holding the lock.
LocalServerHost::Delay LocalServerHost::CurrentDelay() const {
    std::lock_guard lock(_delayMutex);
    return _delay;
}

// Reads the delay anew in each round, so setting it to zero frees replies already waiting. With
// arrival at 1000 ms and a delay of 50 ms, it returns once the clock reads 1050.
void LocalServerHost::HoldReply(std::chrono::system_clock::time_point arrived) const {
    const auto heldSince = std::chrono::steady_clock::now();
    for (Delay delay = CurrentDelay(); delay.delay > std::chrono::milliseconds::zero();
         delay = CurrentDelay()) {
        // The second test uses steady time, so a test clock that stands still or jumps back cannot
        // hold a worker beyond kMaxHold.
        if (delay.clock() - arrived >= delay.delay ||
            std::chrono::steady_clock::now() - heldSince >= kMaxHold)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The order matters: ending the holds first frees the workers that the listener waits for, and the
// join must precede the reset because the thread still uses the server object. The delay stays
// zero afterwards, so a restarted host needs it set again.
void LocalServerHost::Stop() {
    if (!_http) return;
    DelayReplies(std::chrono::milliseconds::zero());
    _http->stop();
    _listener.join();
    _http.reset();
}

// Has no trailing slash, so a path that begins with one can be appended directly. The port is
// meaningful only after a successful Start.
std::string LocalServerHost::Url() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(_port);
}

}  // namespace localserver
