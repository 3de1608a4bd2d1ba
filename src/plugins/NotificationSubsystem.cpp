/*
 * Turns the configured day offsets and time of day into local notifications. OnGameResReady loads
 * both values and hooks the quit path; a pause or a quit then goes through ScheduleGuarded to
 * CreateLocalNotification, which calls Schedule once per offset. Resuming clears what was
 * scheduled. The on/off switch is read from stored settings at each scheduling run, so a change
 * takes effect at the next pause or quit.
 */
#include "plugins/NotificationSubsystem.h"

#include <cstdio>
#include <numeric>
#include <stdexcept>

#include "analytics/BIGameEvent.h"
#include "assets/LocaleConfigManager.h"
#include "framework/DebugUtil.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/text/Culture.h"
#include "framework/text/DateTimeFormat.h"
#include "framework/text/DotNetFormat.h"
#include "framework/utils/Algorithm.h"
#include "framework/utils/StringUtils.h"
#include "game/DataVisiter.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "plugins/utils/Util.h"
#include "ui/BackEventManager.h"
#include "ui/common/Global.h"

void NotificationSubsystem::OnGameResReady() {
    if (BackEventManager::Instance != nullptr)
        BackEventManager::Instance->SetBeforeQuit([this] { ScheduleGuarded(); });
    try {
        const TableMixConfig* config = DataVisiter::Registered().GetTableMixConfig();
        if (config == nullptr) throw std::runtime_error("no miscellaneous configuration row");
        // Assigned before the time is parsed, so a malformed time still leaves the new offsets in
        // use. If the row is missing, the offsets keep their earlier value.
        _notificationDays = StringUtils::StringToIntList(config->NotiDays);
        _time = ParseTime(config->NotiTime, DateTime::Now());
    } catch (...) {
        engine::Log::Warning("NotificationSubsystem: reminder configuration: " + engine::ExceptionText());
        // With this fallback an offset of 0 is usually past by the time the app is paused, while
        // an offset of 1 fires at this same time of day tomorrow.
        _time = DateTime::Now();
    }
}

DateTime NotificationSubsystem::ParseTime(const std::string& text, const DateTime& now) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char dateSeparator = 0, secondDateSeparator = 0;
    int used = 0;
    DateTime date = now.Date();
    const char* rest = text.c_str();
    // A plain time can also fill all five fields: "08:30:15" reads as 08, ':', 30, ':', 15. The
    // separator check rejects it, so the text is parsed again below as a time.
    if (std::sscanf(rest, "%4d%c%2d%c%2d %n", &year, &dateSeparator, &month, &secondDateSeparator, &day,
                    &used) == 5 &&
        used > 0 && (dateSeparator == '-' || dateSeparator == '/') && dateSeparator == secondDateSeparator) {
        date = DateTime(year, month, day, 0, 0, 0, 0, DateTimeKind::Local);
        rest += used;
    }
    used = 0;
    // The first %n records the end of the minutes and the second moves it past the seconds, so
    // rest[used] must be the end of the text. "9:30" passes with used at 4; "9:30:" also stops at
    // 4, finds ':' there and is rejected.
    const int fields = std::sscanf(rest, "%2d:%2d%n:%2d%n", &hour, &minute, &used, &second, &used);
    if (fields < 2 || rest[used] != '\0' || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
        minute < 0 || second < 0)
        throw std::invalid_argument("not a time of day: \"" + text + "\"");
    return date + TimeSpan::FromHours(hour) + TimeSpan::FromMinutes(minute) + TimeSpan::FromSeconds(second);
}

void NotificationSubsystem::OnAppPause(bool paused) {
    MirelSDK::DebugUtil::Log("{0} paused {1}", engine::TypeName<NotificationSubsystem>(), paused);
    if (!paused) {
        engine::LocalNotifications::Current().ClearAll();
        return;
    }
    ScheduleGuarded();
}

void NotificationSubsystem::ScheduleGuarded() {
    try {
        CreateLocalNotification();
    } catch (...) {
        engine::Log::Info(kGuardLine);
    }
}

void NotificationSubsystem::CreateLocalNotification() {
    if (!IsNotificationOn()) return;
    const DateTime now = DateTime::Now();
    // Holds the numbers 1 to n in random order, so no text repeats within a run. With offsets {1,
    // 3, 7} a shuffle to {2, 3, 1} gives the reminder due in one day text 2.
    std::vector<int> texts(_notificationDays.size());
    std::iota(texts.begin(), texts.end(), 1);
    Algorithm::ShuffleInPlace(texts);
    try {
        for (size_t k = 0; k < texts.size(); ++k) {
            if (!Schedule(static_cast<int>(k), texts[k], now)) continue;
            BIGameEvent::SetData(BiEventHome::GAME_EVENT_PUSH_SEND, BiEventHome::GAME_POSITION_NONE,
                                 "success", std::to_string(k), "", "", 0, true);
        }
    } catch (...) {
        // The failure text is logged here because ScheduleGuarded writes only a fixed line when it
        // swallows the exception.
        engine::Log::Error("NotificationSubsystem: scheduling stopped: " + engine::ExceptionText());
        throw;
    }
}

bool NotificationSubsystem::Schedule(int k, int textNumber, const DateTime& now) {
    // Only the time of day of _time counts; a date in the configuration has no effect. At 20:00 on
    // 1 May with a time of 09:00, offset 0 gives 09:00 that day and is skipped, while offset 1
    // gives 2 May, 13 hours ahead, or 46,800,000 ms.
    const DateTime fireTime = now.Date() + TimeSpan::FromHours(_time.Hour()) +
                              TimeSpan::FromMinutes(_time.Minute()) + TimeSpan::FromSeconds(_time.Second()) +
                              TimeSpan::FromDays(_notificationDays[k]);
    if (fireTime <= now) {
        engine::Log::Info("NotificationSubsystem: reminder " + std::to_string(k) +
                          " is due in the past; skipped");
        return false;
    }
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    engine::LocalNotification notification;
    notification.id = k;
    // Fractions of a second are dropped, and the product is 64-bit because milliseconds overflow
    // 32 bits after about 24 days.
    notification.delayMs = static_cast<int64_t>((fireTime - now).TotalSeconds()) * 1000;
    notification.title = locale.GetLocalizedString(kTitleKey);
    notification.text =
        locale.GetLocalizedString(DotNetFormat::Format(Culture::Invariant(), kTextKey, textNumber));
    if (MirelSDK::MirelNativeBridge::GetAndroidSDKVersion() < kEmojiApiLevel)
        notification.text = Mirelkit::Util::RemoveEmojiFromString(notification.text);
    notification.color = _color;
    notification.sound = true;
    notification.vibrate = true;
    notification.lights = true;
    notification.bigIcon = _bigIcon;
    notification.channel = kChannel;
    engine::LocalNotifications::Current().Schedule(notification);
    const Culture& culture = Culture::Current();
    MirelSDK::DebugUtil::Log("Sending notification, time = " +
                             DateTimeFormat::Format(culture, fireTime, culture.shortDatePattern) +
                             ", title = " + notification.title + ", text = " + notification.text);
    return true;
}

void NotificationSubsystem::SetNotification(bool on) {
    engine::Prefs::SetInt(prefkey_appNotiBtn_state, on ? 1 : 0);
    engine::Prefs::Save();
}

bool NotificationSubsystem::IsNotificationOn() const {
    // The default of 1 means reminders are on until the player stores a choice.
    return engine::Prefs::GetInt(prefkey_appNotiBtn_state, 1) != 0;
}

void NotificationSubsystem::ToGlobal() {
    GlobalSystem<NotificationSubsystem>::ToGlobal();
    GlobalHooks& hooks = Global::Hooks();
    // Reports off when there is no instance, whatever the stored switch says.
    hooks.isNotificationOn = [] { return Instance && Instance->IsNotificationOn(); };
    hooks.setNotification = [](bool on) {
        if (Instance) Instance->SetNotification(on);
    };
}
