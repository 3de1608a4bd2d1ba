#include "platform/services/FacebookClient.h"

#include <utility>

#include "platform/services/FacebookLocalClient.h"

namespace engine {

namespace {

std::shared_ptr<FacebookClient>& Slot() {
    static std::shared_ptr<FacebookClient> client = std::make_shared<FacebookLocalClient>();
    return client;
}

}  // namespace

FacebookClient& FacebookClient::Current() {
    return *Slot();
}

void FacebookClient::SetCurrent(std::shared_ptr<FacebookClient> client) {
    Slot() = client ? std::move(client) : std::make_shared<FacebookLocalClient>();
}

}  // namespace engine
