/*
 * Sets up the stalled port entirely in the constructor: bind and listen, read back the port, then
 * connect a socket to it.
 */
#include "StalledListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

StalledListener::StalledListener() {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one into this
    // address.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // The chain stops at the first failure. On Linux a backlog of 0 still admits one completed
    // connection.
    if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 0) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // A throwing constructor never reaches the destructor, so the socket is closed here.
        if (_listener >= 0) ::close(_listener);
        throw std::runtime_error("StalledListener: cannot listen on 127.0.0.1");
    }
    _port = ntohs(address.sin_port);
    // This connection fills the accept queue; it completes in the kernel at once.
    _filler = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in target = Loopback(_port);
    if (_filler < 0 || ::connect(_filler, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        if (_filler >= 0) ::close(_filler);
        ::close(_listener);
        throw std::runtime_error("StalledListener: cannot fill the accept queue");
    }
}

StalledListener::~StalledListener() {
    ::close(_filler);
    ::close(_listener);
}

std::string StalledListener::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

}  // namespace testsupport
