#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace testsupport {

class RecordingHttpServer;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Faults of one path, applied to every request for it. They combine where that makes sense (a chunked reply
// that is dropped half-way, a delayed reply with other bytes).
struct LoopbackFaults {
    bool noContent = false;            // 204 without a body
    bool rangeNotSatisfiable = false;  // 416 with "Content-Range: bytes */<size>", whatever was asked
    bool noContentLength = false;      // chunked transfer: the reply carries no "Content-Length"
    bool ignoreRange = false;          // 200 with the whole body even when a "Range" was asked
    bool notJson = false;              // 200 with an HTML text in place of the body
    bool otherBytes = false;           // the registered body with every byte inverted: same length, other MD5
    std::chrono::milliseconds delay{0};            // wait this long before replying...
    std::optional<std::size_t> delayAfterBytes{};  // ...or, when set, after this many body bytes
    std::optional<std::size_t> dropAfterBytes{};   // close the connection after this many body bytes
    bool dropBeforeReply = false;                  // close the connection without sending anything
};

struct RecordedRequest {
    std::string method;
    std::string path;
    HeaderList headers;  // in the order sent
    std::string body;

    // The first value of a header (letter case ignored), or an empty text.
    std::string Header(std::string_view name) const;
};

struct LoopbackReply {
    int status = 200;
    HeaderList headers{};
    std::string body{};
};

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests. GET and HEAD serve in-memory bodies
// (SetBody), the files below a folder (ServeFolder) or handlers of a path prefix (OnGetUnder), with single
// "Range" requests ("bytes=a-b", "bytes=a-", "bytes=-n"; a start at or past the end gives 416); POST paths
// answer through scripted handlers. Every request is recorded. Faults are switched per path. Start and Stop
// are called by the test; Stop (also run by the destructor) ends delayed replies at once and returns when
// every connection has closed. Configuration calls are safe while the server runs; POST handlers run on a
// server thread. Paths match exactly, without the query.
class LoopbackServer {
public:
    using PostHandler = std::function<LoopbackReply(const RecordedRequest&)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Throws std::runtime_error when no port could be bound.
    void Start();
    void Stop();
    bool IsRunning() const { return _server != nullptr; }
    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path = "/") const;

    void ServeFolder(std::filesystem::path folder);
    void SetBody(const std::string& path, std::string bytes);
    void OnPost(const std::string& path, PostHandler handler);
    // GET and HEAD of a path below `prefix` that has no body or file answer through the handler.
    void OnGetUnder(const std::string& prefix, PostHandler handler);
    void SetFaults(const std::string& path, LoopbackFaults faults);
    void ClearFaults(const std::string& path);

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
    void ClearRequests();

private:
    struct Payload;
    struct Reply;

    void Handle(const httplib::Request& request, httplib::Response& response);
    Reply Resolve(const RecordedRequest& request) const;
    // The handler of the path (or, byPrefix, of the first prefix the path begins with); null for none.
    PostHandler HandlerFor(const std::map<std::string, PostHandler>& handlers, const std::string& path,
                           bool byPrefix) const;
    static Reply Scripted(const PostHandler& handler, const RecordedRequest& request);
    std::optional<std::filesystem::path> FileFor(const std::string& path) const;
    void ApplyFaults(const LoopbackFaults& faults, const RecordedRequest& request, Reply& reply) const;
    void Write(const LoopbackFaults& faults, Reply reply, httplib::Response& response);
    // Waits unless the server stops first; false when it stops.
    bool WaitUnlessStopping(std::chrono::milliseconds duration);

    std::unique_ptr<RecordingHttpServer> _server;
    std::thread _listener;
    int _port = 0;

    mutable std::mutex _mutex;
    std::condition_variable _stopSignal;
    bool _stopping = false;
    std::optional<std::filesystem::path> _folder;
    std::map<std::string, std::shared_ptr<const std::string>> _bodies;
    std::map<std::string, PostHandler> _postHandlers;
    std::map<std::string, PostHandler> _getHandlers;
    std::map<std::string, LoopbackFaults> _faults;
    std::vector<RecordedRequest> _requests;
};

}  // namespace testsupport
