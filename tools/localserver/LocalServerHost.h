#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace localserver {

class LocalGameServer;

// Serves a LocalGameServer over HTTP/1.1 (cpp-httplib) on 127.0.0.1, 64 connections at once; a request's
// bytes may pause for 2 s at most and an idle keep-alive connection closes after a second, so a few dozen
// slow clients stall no one. Header order is not kept (the
// front hands them over sorted by name). A reply the server marks dropped goes out as its status line and
// headers, then the connection closes. Start and Stop from one thread; DelayReplies from any.
class LocalServerHost {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // The longest a reply is held in real time, whatever the delay's clock says.
    static constexpr std::chrono::milliseconds kMaxHold{5000};

    explicit LocalServerHost(LocalGameServer& server);
    ~LocalServerHost();
    LocalServerHost(const LocalServerHost&) = delete;
    LocalServerHost& operator=(const LocalServerHost&) = delete;

    // Listens on `port` (0: an ephemeral one) in a thread of its own; throws std::runtime_error when the
    // port cannot be bound.
    void Start(int port);
    // Before Start: GET and HEAD below `prefix` ("/roomres") serve the files of `folder`, byte ranges
    // included, each passing the server's resource gate first (recorded, or answered as scripted).
    void ServeFolder(const std::string& prefix, const std::filesystem::path& folder);
    // Holds the reply to every POST until `clock` reads `delay` past the request's arrival (at most
    // kMaxHold of real time); a test that moves its wall clock with frame time passes that clock, so the
    // hold lasts a fixed number of frames. Zero delay ends the holds; Stop does too.
    void DelayReplies(std::chrono::milliseconds delay, WallClock clock = std::chrono::system_clock::now);
    void Stop();
    int Port() const { return _port; }
    std::string Url() const;

private:
    struct Delay {
        std::chrono::milliseconds delay{0};
        WallClock clock = std::chrono::system_clock::now;
    };

    bool ServesFolderOf(const std::string& path) const;
    Delay CurrentDelay() const;
    void HoldReply(std::chrono::system_clock::time_point arrived) const;

    LocalGameServer& _server;
    std::unique_ptr<httplib::Server> _http;
    std::thread _listener;
    std::vector<std::pair<std::string, std::filesystem::path>> _folders;
    int _port = 0;
    mutable std::mutex _delayMutex;
    Delay _delay;
};

}  // namespace localserver
