/*
 * Gives the whole program one attribution client through a ServiceSlot, which SetCurrent replaces
 * and the other two accessors read.
 */
#include "platform/services/AttributionClient.h"

#include <utility>

#include "platform/services/AttributionLocalClient.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using AttributionClientSlot = ServiceSlot<AttributionClient, AttributionLocalClient>;

// Suited to immediate use: the reference does not extend the client's life past a SetCurrent.
AttributionClient& AttributionClient::Current() {
    return *AttributionClientSlot::Get();
}

std::shared_ptr<AttributionClient> AttributionClient::Shared() {
    return AttributionClientSlot::Get();
}

void AttributionClient::SetCurrent(std::shared_ptr<AttributionClient> client) {
    AttributionClientSlot::Set(std::move(client));
}

}  // namespace engine
