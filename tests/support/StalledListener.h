#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// A port on 127.0.0.1 where connecting hangs: it listens with a backlog of one that is already taken and
// never accepts, so the kernel drops further connection attempts and clients run into their connect time-out.
class StalledListener {
public:
    // Throws std::runtime_error when the sockets cannot be set up.
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path = "/") const;

private:
    int _listener = -1;
    int _filler = -1;
    int _port = 0;
};

}  // namespace testsupport
