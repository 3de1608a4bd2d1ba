#pragma once

#include "LocalServerState.h"
#include "ServerHandler.h"

namespace localserver {

// Facebook binding and player properties.
class AccountService {
public:
    explicit AccountService(LocalServerState& state);

    // Adds this service's handlers to the server's table.
    void AddHandlers(HandlerTable& handlers);

private:
    LocalServerState& _state;
};

}  // namespace localserver
