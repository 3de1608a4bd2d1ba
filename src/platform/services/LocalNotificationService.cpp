/*
 * Keeps the scheduled notifications in a list with at most one entry for each id.
 */
#include "platform/services/LocalNotificationService.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void LocalNotificationService::Schedule(const LocalNotification& notification) {
    if (scheduleThrows_) throw std::runtime_error("notification service unavailable");
    // A rescheduled id moves to the end: scheduling 1, 2 and 1 again leaves 2, 1.
    std::erase_if(scheduled_, [&](const LocalNotification& held) { return held.id == notification.id; });
    scheduled_.push_back(notification);
}

void LocalNotificationService::ClearAll() {
    scheduled_.clear();
    ++clears_;
}

}  // namespace engine
