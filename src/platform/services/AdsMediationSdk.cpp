/*
 * Routes the static accessors to one ServiceSlot, so callers reach the ads SDK without knowing
 * which implementation is set.
 */
#include "platform/services/AdsMediationSdk.h"

#include <utility>

#include "platform/services/AdsMediationLocalSdk.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using AdsMediationSdkSlot = ServiceSlot<AdsMediationSdk, AdsMediationLocalSdk>;

// The reference does not keep the SDK alive; hold Shared() across a possible SetCurrent.
AdsMediationSdk& AdsMediationSdk::Current() {
    return *AdsMediationSdkSlot::Get();
}

std::shared_ptr<AdsMediationSdk> AdsMediationSdk::Shared() {
    return AdsMediationSdkSlot::Get();
}

void AdsMediationSdk::SetCurrent(std::shared_ptr<AdsMediationSdk> sdk) {
    AdsMediationSdkSlot::Set(std::move(sdk));
}

}  // namespace engine
