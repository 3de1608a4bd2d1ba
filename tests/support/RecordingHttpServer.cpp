/*
 * Replaces the HTTP library's connection loop so that request headers can be read back in the
 * order sent, a connection can close without a reply, and a stop is noticed quickly.
 * process_and_close_socket serves one connection on one thread, through a RecordingStream that
 * keeps the bytes the parser reads. Thread-local variables link this loop to the handler, so
 * CurrentRequestHeaders and DropCurrentConnection must be called on the thread that handles the
 * request.
 */
#include "RecordingHttpServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

namespace testsupport {

namespace {

// A connection holds its thread until it closes, so this also limits how many are served at once.
constexpr std::size_t kThreadCount = 16;
constexpr std::size_t kKeepAliveMaxCount = 1000;
constexpr auto kPollSlice = std::chrono::milliseconds(20);
constexpr auto kIoTimeout = std::chrono::seconds(5);

// What the request parser read on this thread for the request being handled, and whether its connection is
// to close without a reply.
thread_local const std::string* t_rawRequest = nullptr;
thread_local bool t_dropConnection = false;

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A socket stream (as cpp-httplib's own) that records the bytes the parser reads and gives up when the server
// stops.
class RecordingStream : public httplib::Stream {
public:
    RecordingStream(socket_t sock, const RecordingHttpServer& server) : _sock(sock), _server(server) {}

    // Bytes already buffered here are unknown to poll, so they are checked first.
    bool is_readable() const override { return _readOffset < _readBuffer.size() || WaitFor(POLLIN); }
    bool is_writable() const override { return WaitFor(POLLOUT); }

    ssize_t read(char* ptr, size_t size) override {
        if (_readOffset == _readBuffer.size()) {
            if (!WaitFor(POLLIN)) return -1;
            char chunk[4096];
            const ssize_t got = ::recv(_sock, chunk, sizeof chunk, 0);
            if (got <= 0) return got;
            _readBuffer.assign(chunk, static_cast<size_t>(got));
            _readOffset = 0;
        }
        const size_t n = std::min(size, _readBuffer.size() - _readOffset);
        std::memcpy(ptr, _readBuffer.data() + _readOffset, n);
        _readOffset += n;
        // Records only what the parser has taken. Bytes of a following request may already be in
        // the buffer and must stay out of this one.
        _recorded.append(ptr, n);
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        // The library still tries to send a response after the handler returns; failing the write
        // keeps it off the wire.
        if (t_dropConnection) return -1;
        for (;;) {
            if (!WaitFor(POLLOUT)) return -1;
            // MSG_NOSIGNAL keeps a closed peer from ending the process with SIGPIPE. MSG_DONTWAIT
            // turns a full send buffer into EAGAIN, so the waiting happens in WaitFor, where a
            // stop is noticed.
            const ssize_t sent = ::send(_sock, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return sent;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Address(::getsockname, ip, port);
    }
    socket_t socket() const override { return _sock; }

    bool HasBufferedInput() const { return _readOffset < _readBuffer.size(); }
    const std::string& Recorded() const { return _recorded; }
    // Leaves the read buffer alone, as its unread bytes may be the start of the next request.
    void StartNewRequest() { _recorded.clear(); }

private:
    // Waits in short slices so that a stop is noticed; false on time-out, stop or a dead socket.
    bool WaitFor(short events) const {
        const auto deadline = std::chrono::steady_clock::now() + kIoTimeout;
        while (!_server.IsStopping() && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{_sock, events, 0};
            const int ready = ::poll(&fd, 1, static_cast<int>(kPollSlice.count()));
            if (ready < 0 && errno != EINTR) return false;
            // A hang-up counts as ready, so that recv can report the end. Data still waiting is
            // read even when an error is flagged.
            if (ready > 0) return (fd.revents & (POLLERR | POLLNVAL)) == 0 || (fd.revents & POLLIN);
        }
        return false;
    }

    template <class Query>
    void Address(Query query, std::string& ip, int& port) const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        // On failure `ip` and `port` keep the caller's values.
        if (query(_sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(address.sin_port);
    }

    socket_t _sock;
    const RecordingHttpServer& _server;
    std::string _readBuffer;
    size_t _readOffset = 0;
    std::string _recorded;
};

}  // namespace

RecordingHttpServer::RecordingHttpServer() {
    new_task_queue = [] { return new httplib::ThreadPool(kThreadCount); };
    set_keep_alive_max_count(kKeepAliveMaxCount);
}

// Splits the raw text up to the blank line and skips the request line. Each line is cut at its
// first colon, so "X: a:b" gives "X" and "a:b", and repeated headers stay separate. Empty when no
// request is being handled on this thread.
HeaderList RecordingHttpServer::CurrentRequestHeaders() {
    HeaderList headers;
    if (!t_rawRequest) return headers;
    std::string_view raw = *t_rawRequest;
    raw = raw.substr(0, raw.find("\r\n\r\n"));
    bool requestLine = true;
    while (!raw.empty()) {
        const auto end = raw.find("\r\n");
        const std::string_view line = raw.substr(0, end);
        raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 2);
        if (std::exchange(requestLine, false)) continue;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                             std::string(Trim(line.substr(colon + 1))));
    }
    return headers;
}

void RecordingHttpServer::DropCurrentConnection() {
    t_dropConnection = true;
}

void RecordingHttpServer::RequestStop() {
    // Set before stop() so that the connection loops, which watch this flag, end as well.
    _stopping = true;
    stop();
}

bool RecordingHttpServer::WaitForNextRequest(socket_t sock) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (!IsStopping() && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{sock, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(kPollSlice.count()));
        // A peer that has closed also makes the socket ready; the read that follows then finds the
        // end.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

bool RecordingHttpServer::process_and_close_socket(socket_t sock) {
    RecordingStream stream(sock, *this);
    for (size_t left = keep_alive_max_count_; left > 0 && !IsStopping(); --left) {
        // A request sent right behind the previous one may be fully buffered already, and waiting
        // on the socket would then stall until the time-out.
        if (!stream.HasBufferedInput() && !WaitForNextRequest(sock)) break;
        stream.StartNewRequest();
        t_rawRequest = &stream.Recorded();
        // Threads are reused, so a drop asked for by an earlier connection must not carry over.
        t_dropConnection = false;
        bool closed = false;
        // On the last permitted request the library is told to close the connection. Clearing the
        // parsed ranges keeps it from cutting the body itself; the "Range" header stays for the
        // handler to apply.
        const bool ok = process_request(stream, left == 1, closed,
                                        [](httplib::Request& request) { request.ranges.clear(); });
        // Points into `stream`, which ends with this call, so it must not outlive the request.
        t_rawRequest = nullptr;
        if (!ok || closed || t_dropConnection) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

}  // namespace testsupport
