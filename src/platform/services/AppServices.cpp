/*
 * Keeps the app-services library in use behind one ServiceSlot, which the three static accessors
 * read or replace, and turns dependency states into text.
 */
#include "platform/services/AppServices.h"

#include <utility>

#include "platform/services/LocalAppServices.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using AppServicesSlot = ServiceSlot<AppServices, LocalAppServices>;

// The text equals the enumerator's name, and the literals live for the whole program, so the
// pointer can be kept.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast from an unknown number.
    return "UnavailableOther";
}

// A plain reference with no share in ownership; use Shared() where SetCurrent may run meanwhile.
AppServices& AppServices::Current() {
    return *AppServicesSlot::Get();
}

std::shared_ptr<AppServices> AppServices::Shared() {
    return AppServicesSlot::Get();
}

void AppServices::SetCurrent(std::shared_ptr<AppServices> services) {
    AppServicesSlot::Set(std::move(services));
}

}  // namespace engine
