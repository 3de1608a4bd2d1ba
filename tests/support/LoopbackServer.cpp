/*
 * Answers HTTP requests on a loopback port from prepared bodies, files or scripted handlers, and
 * alters the replies with per-path faults. Handle takes each request through the same steps: it
 * records it and copies the path's faults, Resolve picks the source, ApplyFaults settles status
 * and byte range, and Write hands the body to the HTTP library, which pulls it through BodyWriter.
 * Configuration, recorded requests and the stop flag share _mutex, which is released before a
 * handler runs or a body is read.
 */
#include "LoopbackServer.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "RecordingHttpServer.h"
#include "framework/SafePath.h"
#include "platform/text/AsciiCase.h"

namespace testsupport {

namespace {

// The most that one call of WriteFrom sends: a body of 150000 bytes goes out as 65536, 65536 and
// 18928.
constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr int kStartWaitMs = 5000;
constexpr const char* kNotJson = "<html><body>not json</body></html>";

// The whole text must be a decimal number: "12" gives 12, while an empty text, "12a", "-1" and a
// number too large for size_t give nullopt.
std::optional<std::size_t> ParseSize(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const {
    auto found =
        std::ranges::find_if(headers, [&](const auto& h) { return engine::AsciiCase::Equal(h.first, name); });
    return found == headers.end() ? std::string() : found->second;
}

// The bytes a reply is cut from: an in-memory body or a file.
struct LoopbackServer::Payload {
    // At most one of `memory` and `file` is set, and with neither Read returns nothing. Both are
    // shared, so copying a payload does not copy its bytes.
    std::shared_ptr<const std::string> memory;
    std::shared_ptr<std::ifstream> file;
    std::size_t size = 0;

    static Payload FromText(std::string text) {
        Payload payload;
        // Must be taken before the move, which leaves `text` with unspecified contents.
        payload.size = text.size();
        payload.memory = std::make_shared<const std::string>(std::move(text));
        return payload;
    }

    static Payload FromFile(const std::filesystem::path& path) {
        Payload payload;
        // Measured once here; the range and the announced length are worked out from this size
        // even if the file changes later.
        payload.size = std::filesystem::file_size(path);
        payload.file = std::make_shared<std::ifstream>(path, std::ios::binary);
        return payload;
    }

    // Fewer bytes than asked only when a file shrank under the server.
    std::string Read(std::size_t offset, std::size_t length) const {
        // substr throws for an offset past the end, hence the clamp.
        if (memory) return memory->substr(std::min(offset, memory->size()), length);
        std::string bytes(length, '\0');
        if (!file) return {};
        // An earlier read that ran into the end leaves the stream in a failed state, in which
        // seekg would do nothing.
        file->clear();
        file->seekg(static_cast<std::streamoff>(offset));
        file->read(bytes.data(), static_cast<std::streamsize>(length));
        // Cuts off the zero filler behind the bytes that were really read.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file->gcount(), 0)));
        return bytes;
    }
};

// ApplyFaults sets `start` and `length`. A reply whose length stays 0 is sent without a body.
struct LoopbackServer::Reply {
    int status = 200;
    HeaderList headers;
    std::string contentType = "application/octet-stream";
    Payload payload;
    std::size_t start = 0;  // the part of the payload sent
    std::size_t length = 0;
};

namespace {

// Writes a reply body piece by piece, with the faults that act while the body goes out.
struct BodyWriter {
    // Takes offsets into the whole payload, while WriteFrom counts from the first byte of the part
    // being sent.
    std::function<std::string(std::size_t, std::size_t)> read;
    std::size_t start = 0;
    std::size_t length = 0;
    LoopbackFaults faults;
    std::function<bool(std::chrono::milliseconds)> wait;
    // Set once the delay in the body has been served, so that later pieces do not wait again.
    bool delayed = false;

    // False drops the connection.
    bool WriteFrom(std::size_t offset, httplib::DataSink& sink) {
        if (faults.dropAfterBytes && offset >= *faults.dropAfterBytes) return false;
        if (faults.delayAfterBytes && !delayed && offset >= *faults.delayAfterBytes) {
            delayed = true;
            if (!wait(faults.delay)) return false;
        }
        // Ends the piece at the nearest fault boundary still ahead, so that the fault acts at the
        // exact byte. With a length of 100000 and a drop after 1000, the first piece is cut from
        // 65536 to 1000 bytes, and the next call, at offset 1000, drops the connection.
        std::size_t end = std::min(length, offset + kWriteChunk);
        for (const auto& boundary :
             {faults.dropAfterBytes, delayed ? std::nullopt : faults.delayAfterBytes}) {
            if (boundary && offset < *boundary && *boundary < end) end = *boundary;
        }
        std::string bytes = read(start + offset, end - offset);
        // The announced length can no longer be met, and sending nothing would make no progress.
        if (bytes.empty()) return false;
        if (faults.otherBytes) std::ranges::for_each(bytes, [](char& c) { c = static_cast<char>(~c); });
        return sink.write(bytes.data(), bytes.size());
    }
};

// One "bytes=" range against a body of `size` bytes: the first and last index, or nullopt for a range that
// cannot be met (416). A header that is not a single byte range is ignored (whole body).
struct RangeRequest {
    // False means the whole body is sent; true without `bounds` means 416.
    bool present = false;
    std::optional<std::pair<std::size_t, std::size_t>> bounds;
};

// For 100 bytes, "bytes=10-19" gives 10 to 19, "bytes=90-" gives 90 to 99, "bytes=-5" gives 95 to
// 99, and "bytes=100-" cannot be met.
RangeRequest ParseRange(std::string_view header, std::size_t size) {
    constexpr std::string_view prefix = "bytes=";
    if (!header.starts_with(prefix) || header.find(',') != std::string_view::npos) return {};
    header.remove_prefix(prefix.size());
    const auto dash = header.find('-');
    if (dash == std::string_view::npos) return {};
    const auto first = ParseSize(header.substr(0, dash));
    const auto last = ParseSize(header.substr(dash + 1));
    if (!first) {  // "bytes=-n": the last n bytes
        if (!last) return {};
        if (*last == 0 || size == 0) return {true, std::nullopt};
        // A suffix longer than the body means all of it: "-500" of 100 bytes gives 0 to 99.
        return {true, std::pair{size - std::min(*last, size), size - 1}};
    }
    // Without this check a malformed "5-x" would pass for the open range "5-".
    if (!last && dash + 1 != header.size()) return {};
    if (last && *last < *first) return {};
    if (*first >= size) return {true, std::nullopt};
    // An end past the body is pulled back, so "90-500" of 100 bytes gives 90 to 99.
    return {true, std::pair{*first, last ? std::min(*last, size - 1) : size - 1}};
}

}  // namespace

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() {
    Stop();
}

// Does nothing while the server runs, and can be called again after Stop. The port is bound on the
// calling thread, so Url is valid as soon as this returns.
void LoopbackServer::Start() {
    if (_server) return;
    {
        std::lock_guard lock(_mutex);
        // Left set by an earlier Stop, the flag would cut every delay short.
        _stopping = false;
    }
    auto server = std::make_unique<RecordingHttpServer>();
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    // One pattern catches every path, since Resolve does the routing. The library sends HEAD
    // requests to the GET handlers as well.
    server->Get(".*", handler);
    server->Post(".*", handler);
    const int port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("LoopbackServer: no port could be bound on 127.0.0.1");
    _port = port;
    // The plain pointer stays valid for the thread, because Stop joins it before it destroys the
    // server.
    RecordingHttpServer* listening = server.get();
    _listener = std::thread([listening] { listening->listen_after_bind(); });
    _server = std::move(server);
    // The port already accepts connections; wait for the loop to run so that a Stop cannot come before it.
    for (int waited = 0; waited < kStartWaitMs && !_server->is_running(); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The order matters: delayed replies are woken first, then the server is told to stop, and the
// server object is destroyed only after the listener thread has ended.
void LoopbackServer::Stop() {
    if (!_server) return;
    {
        std::lock_guard lock(_mutex);
        // Changed under the mutex so that a waiter cannot miss the signal between testing the flag
        // and going to sleep.
        _stopping = true;
    }
    _stopSignal.notify_all();
    _server->RequestStop();
    _listener.join();
    _server.reset();
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

void LoopbackServer::ServeFolder(std::filesystem::path folder) {
    std::lock_guard lock(_mutex);
    _folder = std::move(folder);
}

void LoopbackServer::SetBody(const std::string& path, std::string bytes) {
    std::lock_guard lock(_mutex);
    // A reply already going out shares the old bytes and finishes with them.
    _bodies[path] = std::make_shared<const std::string>(std::move(bytes));
}

void LoopbackServer::OnPost(const std::string& path, PostHandler handler) {
    std::lock_guard lock(_mutex);
    _postHandlers[path] = std::move(handler);
}

void LoopbackServer::OnGetUnder(const std::string& prefix, PostHandler handler) {
    std::lock_guard lock(_mutex);
    _getHandlers[prefix] = std::move(handler);
}

// Replaces all the path's faults at once. A request already being handled keeps the copy it took.
void LoopbackServer::SetFaults(const std::string& path, LoopbackFaults faults) {
    std::lock_guard lock(_mutex);
    _faults[path] = faults;
}

void LoopbackServer::ClearFaults(const std::string& path) {
    std::lock_guard lock(_mutex);
    _faults.erase(path);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<RecordedRequest> LoopbackServer::RequestsTo(std::string_view path) const {
    std::lock_guard lock(_mutex);
    std::vector<RecordedRequest> matching;
    std::ranges::copy_if(_requests, std::back_inserter(matching),
                         [&](const auto& r) { return r.path == path; });
    return matching;
}

void LoopbackServer::ClearRequests() {
    std::lock_guard lock(_mutex);
    _requests.clear();
}

bool LoopbackServer::WaitUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(_mutex);
    // wait_for returns the value of the flag at the end, so a server that is already stopping
    // gives false without any wait.
    return !_stopSignal.wait_for(lock, duration, [this] { return _stopping; });
}

// Runs on the connection's thread, where CurrentRequestHeaders finds the raw text. The request is
// recorded before any fault acts, so dropped and delayed ones are listed too.
void LoopbackServer::Handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record{request.method, request.path, RecordingHttpServer::CurrentRequestHeaders(),
                           request.body};
    LoopbackFaults faults;
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(record);
        if (auto found = _faults.find(request.path); found != _faults.end()) faults = found->second;
    }
    // With `delayAfterBytes` set, the wait is left to BodyWriter. Otherwise it comes before the
    // drop below, so the two together close the connection only after the delay.
    if (faults.delay.count() > 0 && !faults.delayAfterBytes && !WaitUnlessStopping(faults.delay)) {
        response.status = 503;
        return;
    }
    if (faults.dropBeforeReply) {
        RecordingHttpServer::DropCurrentConnection();
        return;
    }
    Reply reply = Resolve(record);
    ApplyFaults(faults, record, reply);
    Write(faults, std::move(reply), response);
}

// For GET and HEAD a prepared body wins over a file, and a file over a prefix handler. What
// nothing answers becomes a 404.
LoopbackServer::Reply LoopbackServer::Resolve(const RecordedRequest& request) const {
    Reply reply;
    if (request.method == "POST") {
        if (PostHandler handler = HandlerFor(_postHandlers, request.path, false))
            return Scripted(handler, request);
    } else {
        std::shared_ptr<const std::string> body;
        {
            std::lock_guard lock(_mutex);
            // Sharing the bytes under the lock keeps them alive if SetBody replaces the entry
            // meanwhile.
            if (auto found = _bodies.find(request.path); found != _bodies.end()) body = found->second;
        }
        if (body) {
            reply.payload.memory = body;
            reply.payload.size = body->size();
            return reply;
        }
        if (auto file = FileFor(request.path)) {
            reply.payload = Payload::FromFile(*file);
            return reply;
        }
        if (PostHandler handler = HandlerFor(_getHandlers, request.path, true))
            return Scripted(handler, request);
    }
    reply.status = 404;
    reply.contentType = "text/plain";
    reply.payload = Payload::FromText("not found");
    return reply;
}

// Returns a copy, so the handler runs without the lock and may itself call the configuration
// methods. Prefixes are tried in map order, where "/img" comes before "/img/room" and so wins for
// a path below both.
LoopbackServer::PostHandler LoopbackServer::HandlerFor(const std::map<std::string, PostHandler>& handlers,
                                                       const std::string& path, bool byPrefix) const {
    std::lock_guard lock(_mutex);
    if (!byPrefix) {
        const auto found = handlers.find(path);
        return found == handlers.end() ? nullptr : found->second;
    }
    for (const auto& [prefix, handler] : handlers) {
        if (path.starts_with(prefix)) return handler;
    }
    return nullptr;
}

// An exception from a handler becomes a 500 with its message as the body, which shows up in the
// test's reply.
LoopbackServer::Reply LoopbackServer::Scripted(const PostHandler& handler, const RecordedRequest& request) {
    LoopbackReply scripted;
    try {
        scripted = handler(request);
    } catch (const std::exception& e) {
        scripted = {500, {}, e.what()};
    }
    Reply reply;
    reply.status = scripted.status;
    for (auto& [name, value] : scripted.headers) {
        // Kept apart from the other headers because the calls that attach the body take the
        // content type as an argument.
        if (engine::AsciiCase::Equal(name, "Content-Type")) {
            reply.contentType = value;
        } else {
            reply.headers.emplace_back(name, value);
        }
    }
    reply.payload = Payload::FromText(std::move(scripted.body));
    return reply;
}

std::optional<std::filesystem::path> LoopbackServer::FileFor(const std::string& path) const {
    std::optional<std::filesystem::path> folder;
    {
        std::lock_guard lock(_mutex);
        folder = _folder;
    }
    // An empty path must be turned away here, since substr(1) would throw on it. The cut removes
    // the leading slash, which leaves a path relative to the folder.
    if (!folder || path.empty()) return std::nullopt;
    const std::optional<std::string> full = SafePath::Combine(folder->string(), path.substr(1));
    std::error_code error;
    // The overload with an error code reports a missing file as false, so Resolve can go on to the
    // prefix handlers.
    if (!full || !std::filesystem::is_regular_file(*full, error)) return std::nullopt;
    return std::filesystem::path(*full);
}

// Earlier faults win: `noContent` comes before `rangeNotSatisfiable`, and both return before any
// range is looked at, leaving the length at 0.
void LoopbackServer::ApplyFaults(const LoopbackFaults& faults, const RecordedRequest& request,
                                 Reply& reply) const {
    if (faults.noContent) {
        reply.status = 204;
        reply.payload = {};
        return;
    }
    const std::string wholeSize = std::to_string(reply.payload.size);
    if (faults.rangeNotSatisfiable) {
        reply.status = 416;
        reply.headers.emplace_back("Content-Range", "bytes */" + wholeSize);
        reply.payload = {};
        return;
    }
    if (faults.notJson) {
        reply.contentType = "text/html";
        reply.payload = Payload::FromText(kNotJson);
    }
    reply.start = 0;
    reply.length = reply.payload.size;
    // A range cuts only a GET or HEAD reply with status 200; a scripted 404 or 500 goes out whole.
    if (reply.status != 200 || request.method == "POST" || faults.ignoreRange) return;
    const RangeRequest range = ParseRange(request.Header("Range"), reply.payload.size);
    if (!range.present) return;
    if (!range.bounds) {
        reply.status = 416;
        reply.headers.emplace_back("Content-Range", "bytes */" + wholeSize);
        reply.length = 0;
        return;
    }
    const auto [first, last] = *range.bounds;
    reply.status = 206;
    reply.headers.emplace_back(
        "Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + wholeSize);
    reply.start = first;
    // `last` is inclusive: 10 to 19 of 100 bytes gives start 10, length 10 and "bytes 10-19/100".
    reply.length = last - first + 1;
}

void LoopbackServer::Write(const LoopbackFaults& faults, Reply reply, httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.status == 204) return;
    // WriteFrom takes an empty read for a lost body and drops the connection, so an empty body
    // must not go through it.
    if (reply.length == 0) {
        response.set_content(std::string(), reply.contentType);
        return;
    }
    // The library pulls the body after this method has returned, so the writer owns all it needs.
    // It is shared so that copies of the callback see the same `delayed` flag.
    auto writer = std::make_shared<BodyWriter>();
    const Payload payload = reply.payload;
    writer->read = [payload](std::size_t offset, std::size_t length) { return payload.Read(offset, length); };
    writer->start = reply.start;
    writer->length = reply.length;
    writer->faults = faults;
    writer->wait = [this](std::chrono::milliseconds duration) { return WaitUnlessStopping(duration); };
    if (faults.noContentLength) {
        response.set_chunked_content_provider(reply.contentType,
                                              [writer](std::size_t offset, httplib::DataSink& sink) {
                                                  // Without an announced length the library keeps
                                                  // asking until done() is called, so the end is
                                                  // checked here.
                                                  if (offset >= writer->length) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  return writer->WriteFrom(offset, sink);
                                              });
        return;
    }
    response.set_content_provider(reply.length, reply.contentType,
                                  [writer](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return writer->WriteFrom(offset, sink);
                                  });
}

}  // namespace testsupport
