#pragma once

#include "LocalServerState.h"
#include "ServerHandler.h"

namespace localserver {

// Analytics batches received on "/bi".
class BiCollector {
public:
    explicit BiCollector(LocalServerState& state);

    // Adds this service's handlers to the server's table.
    void AddHandlers(HandlerTable& handlers);

private:
    LocalServerState& _state;
};

}  // namespace localserver
