/*
 * Keeps the notification service in use in a ServiceSlot that the getter and the setter share.
 */
#include "platform/services/LocalNotifications.h"

#include <utility>

#include "platform/services/LocalNotificationService.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using LocalNotificationsSlot = ServiceSlot<LocalNotifications, LocalNotificationService>;

// The reference carries no ownership, so fetch it again after a SetCurrent.
LocalNotifications& LocalNotifications::Current() {
    return *LocalNotificationsSlot::Get();
}

void LocalNotifications::SetCurrent(std::shared_ptr<LocalNotifications> service) {
    LocalNotificationsSlot::Set(std::move(service));
}

}  // namespace engine
