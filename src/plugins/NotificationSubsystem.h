#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IOnAppPause.h"
#include "framework/IOnGameResReady.h"
#include "framework/text/DateTime.h"
#include "platform/engine/TypeName.h"
#include "platform/services/LocalNotifications.h"

// Local reminders: each move to the background schedules one reminder per configured day offset, at
// the configured time of day, with the reminder texts in random order; each return clears them all.
// The player's switch lives in stored settings. A reminder whose time has already passed is skipped.
// Quitting from the exit box schedules them too.
// Main thread only.
class NotificationSubsystem : public GlobalSystem<NotificationSubsystem>,
                              public IOnAppPause,
                              public IOnGameResReady {
public:
    static inline const std::string prefkey_appNotiBtn_state = "appNotiBtn_state";
    static inline const engine::LocalNotification::Color _color{255, 68, 68, 255};
    static inline const std::string _bigIcon = "app_icon";
    static constexpr const char* kChannel = "default";
    static constexpr const char* kTextKey = "&key.Noti_Text_{0}";
    static constexpr const char* kTitleKey = "&key.Game_Name";
    // Notifications carry no emoji below this Android API level.
    static constexpr int kEmojiApiLevel = 23;
    static constexpr const char* kGuardLine =
        "测试在Android 8.0 以上的设备会调用原生的设置通知的接口会报异常，需要catch";

    // Reads the day offsets and the time of day from the configuration; a failure is logged and the
    // time becomes now. From then on the reminders are also scheduled before the game quits from the
    // exit box (through the back-key manager, when registered).
    void OnGameResReady() override;
    // Resume clears every notification; pause schedules the reminders, swallowing any failure.
    void OnAppPause(bool paused) override;
    // Throws what the notification service throws; the reminders before it stay scheduled.
    void CreateLocalNotification();
    // Stores the switch and saves the stored settings at once.
    void SetNotification(bool on);
    bool IsNotificationOn() const;
    // Also fills the UI's notification-switch hooks.
    void ToGlobal() override;

    std::vector<int32_t> _notificationDays;
    static inline DateTime _time;

private:
    // CreateLocalNotification with any failure swallowed (one log line).
    void ScheduleGuarded();
    // "HH:mm[:ss]", optionally after a date "yyyy-MM-dd " or "yyyy/MM/dd ", as today's date (or that
    // date) at that time; throws std::invalid_argument otherwise.
    static DateTime ParseTime(const std::string& text, const DateTime& now);
    // Schedules reminder k with the text of `textNumber`; false (one log line) when its time is past.
    bool Schedule(int k, int textNumber, const DateTime& now);
};

ENGINE_TYPE_NAME(NotificationSubsystem, "NotificationSubsystem")
