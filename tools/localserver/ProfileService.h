#pragma once

#include "LocalServerState.h"
#include "ServerHandler.h"

namespace localserver {

// The players' save copies ("/api/profile").
class ProfileService {
public:
    explicit ProfileService(LocalServerState& state);

    // Adds this service's handlers to the server's table.
    void AddHandlers(HandlerTable& handlers);

private:
    LocalServerState& _state;
};

}  // namespace localserver
