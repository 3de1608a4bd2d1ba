#pragma once

#include <vector>

#include "platform/services/LocalNotifications.h"

namespace engine {

// The local-notification service of this machine: the scheduled list is readable, clears are counted,
// and a test can make scheduling throw.
class LocalNotificationService : public LocalNotifications {
public:
    void Schedule(const LocalNotification& notification) override;
    void ClearAll() override;

    void SetScheduleThrows(bool throws) { scheduleThrows_ = throws; }

    // In the order scheduled.
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    int ClearCount() const { return clears_; }

private:
    std::vector<LocalNotification> scheduled_;
    int clears_ = 0;
    bool scheduleThrows_ = false;
};

}  // namespace engine
