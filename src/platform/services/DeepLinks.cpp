/*
 * Serves the deep-link library in use from a single ServiceSlot shared by the three static
 * accessors.
 */
#include "platform/services/DeepLinks.h"

#include <utility>

#include "platform/services/LocalDeepLinks.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using DeepLinksSlot = ServiceSlot<DeepLinks, LocalDeepLinks>;

// Subscribers to linkActivated belong to this instance; SetCurrent does not move them.
DeepLinks& DeepLinks::Current() {
    return *DeepLinksSlot::Get();
}

std::shared_ptr<DeepLinks> DeepLinks::Shared() {
    return DeepLinksSlot::Get();
}

void DeepLinks::SetCurrent(std::shared_ptr<DeepLinks> links) {
    DeepLinksSlot::Set(std::move(links));
}

}  // namespace engine
