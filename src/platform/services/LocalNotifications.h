#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One local notification to schedule.
struct LocalNotification {
    struct Color {
        int r = 0;
        int g = 0;
        int b = 0;
        int a = 0;
    };

    int id = 0;
    int64_t delayMs = 0;
    std::string title;
    std::string text;
    Color color;
    bool sound = false;
    bool vibrate = false;
    bool lights = false;
    std::string bigIcon;
    std::optional<std::string> soundName;
    std::string channel;
    std::vector<std::string> actions;
};

// The device's local-notification service: schedules notifications by id (a new one replaces the
// scheduled one of its id) and clears all of the app's, scheduled and shown. Either may throw, as the
// service does on some devices. Main thread only.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void ClearAll() = 0;

    // The service in use; a LocalNotificationService until set.
    static LocalNotifications& Current();
    static void SetCurrent(std::shared_ptr<LocalNotifications> service);
};

}  // namespace engine
