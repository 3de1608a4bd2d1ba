/*
 * Gives access to the process-wide store service, a LocalStoreService by default or after null is
 * set. Use CurrentShared where the service must outlive a SetCurrent; Current's reference doesn't.
 */
#include "platform/services/StoreService.h"

#include <utility>

#include "platform/services/LocalStoreService.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using StoreServiceSlot = ServiceSlot<StoreService, LocalStoreService>;

StoreService& StoreService::Current() {
    return *StoreServiceSlot::Get();
}

std::shared_ptr<StoreService> StoreService::CurrentShared() {
    return StoreServiceSlot::Get();
}

void StoreService::SetCurrent(std::shared_ptr<StoreService> service) {
    StoreServiceSlot::Set(std::move(service));
}

}  // namespace engine
