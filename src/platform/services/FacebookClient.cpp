/*
 * Holds the Facebook client in use in one ServiceSlot, through which all three static accessors
 * go.
 */
#include "platform/services/FacebookClient.h"

#include <utility>

#include "platform/services/FacebookLocalClient.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using FacebookClientSlot = ServiceSlot<FacebookClient, FacebookLocalClient>;

// Do not store the reference: it does not own the client, which SetCurrent may release.
FacebookClient& FacebookClient::Current() {
    return *FacebookClientSlot::Get();
}

std::shared_ptr<FacebookClient> FacebookClient::Shared() {
    return FacebookClientSlot::Get();
}

void FacebookClient::SetCurrent(std::shared_ptr<FacebookClient> client) {
    FacebookClientSlot::Set(std::move(client));
}

}  // namespace engine
