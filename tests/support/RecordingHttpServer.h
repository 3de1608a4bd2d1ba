#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A cpp-httplib server that keeps what its own request parser hides: the request headers in the order they
// were sent. It also stops promptly: connections waiting between requests, or on a slow client, notice a stop
// within a few milliseconds. cpp-httplib's own "Range" handling is switched off; handlers read the header.
class RecordingHttpServer : public httplib::Server {
public:
    RecordingHttpServer();

    // The headers of the request being handled on the calling thread, in the order sent (handlers only).
    static HeaderList CurrentRequestHeaders();
    // Makes the connection of the request being handled on the calling thread close without a reply.
    static void DropCurrentConnection();

    // Makes every connection close and the listening loop end; listen_after_bind then returns.
    void RequestStop();
    bool IsStopping() const { return _stopping.load(); }

private:
    bool process_and_close_socket(socket_t sock) override;
    bool WaitForNextRequest(socket_t sock) const;

    std::atomic<bool> _stopping{false};
};

}  // namespace testsupport
