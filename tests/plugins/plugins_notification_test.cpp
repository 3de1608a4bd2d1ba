/*
 * Checks the local reminders that are scheduled when the app goes to the background and cleared
 * when it comes back. The fixture fixes the clock and swaps in a local bridge and notification
 * service; Configure() feeds the reminder days and time through the table loader. A test then
 * pauses or resumes the subsystem and reads the scheduled notifications, the clear count and the
 * push events queued for analytics. Delays are exact because the clock does not move between the
 * steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "framework/device/MirelNativeBridge.h"
#include "game/DataVisiter.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/LocalNativeBridge.h"
#include "platform/services/LocalNotificationService.h"
#include "plugins/NotificationSubsystem.h"
#include "support/SettingsFixture.h"
#include "ui/common/Global.h"

namespace {

constexpr int64_t kHourMs = 3'600'000;

// The subsystem at 21:00 local time (the fixture's zone), with the miscellaneous row of the test, two
// reminder texts and the title, a device at API level 23 and a local notification service.
class NotificationTest : public SettingsFixture {
protected:
    NotificationTest() {
        // The fixture's fixed time is 20:00 local, so one hour more gives the 21:00 from which the
        // delays below are counted.
        engine::Clock::SetFixed(FixedNow() + std::chrono::hours(1));
        MirelSDK::MirelNativeBridge::Reset();
        engine::NativeBridge::SetCurrent(bridge);
        bridge->SetAnswer("SDK_INT", 23);
        engine::LocalNotifications::SetCurrent(service);
        locale.localeConfigs[Locale::ENGLISH] = {{"Noti_Text_1", "Text 1 \xF0\x9F\x98\x80"},
                                                 {"Noti_Text_2", "Text 2"},
                                                 {"Game_Name", "Home \xF0\x9F\x8F\xA0"}};
        locale.ToGlobal();
        visiter.ToGlobal();
    }
    // The loader, service and bridge are set in statics, so they are taken out again before the
    // next test.
    ~NotificationTest() override {
        MirelSDK::TableManager::SetTextAssetLoader(nullptr);
        engine::LocalNotifications::SetCurrent(nullptr);
        engine::NativeBridge::SetCurrent(nullptr);
        MirelSDK::MirelNativeBridge::Reset();
    }

    // The row 1 of the miscellaneous table holds these reminder settings; read when resources are ready.
    void Configure(const std::string& days, const std::string& time) {
        // Days and time go into the JSON unescaped, so they must hold no quotes. "1,3" and "20:00"
        // give a row with "NotiDays": "1,3" and "NotiTime": "20:00".
        const std::string row =
            R"([{"id": 1, "NotiDays": ")" + days + R"(", "NotiTime": ")" + time + R"("}])";
        // Answers any path with the same row, and holds it by value because the loader is still
        // set after this method returns. It must be in place before the tables are located, and
        // OnGameResReady() comes last because it reads the settings.
        MirelSDK::TableManager::SetTextAssetLoader([row](const std::string& path) {
            return std::make_shared<engine::TextAsset>(path, engine::crypto::Bytes(row.begin(), row.end()),
                                                       true);
        });
        MirelSDK::TableManager::Instance()->InitLocation("configs");
        notifications.OnGameResReady();
    }

    // The data1 of every push-sent game event queued for analytics.
    static std::vector<std::string> PushEvents() {
        std::vector<std::string> data;
        for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome home;
            if (home.ParseFromString(event.payload()) && home.has_game_event() &&
                home.game_event().game_event_type() == BiEventHome::GAME_EVENT_PUSH_SEND)
                data.push_back(home.game_event().data1());
        }
        return data;
    }

    std::shared_ptr<engine::LocalNativeBridge> bridge = std::make_shared<engine::LocalNativeBridge>();
    std::shared_ptr<engine::LocalNotificationService> service =
        std::make_shared<engine::LocalNotificationService>();
    LocaleConfigManager locale;
    DataVisiter visiter;
    NotificationSubsystem notifications;
};

TEST_F(NotificationTest, PausingSchedulesEachDayAtTheTimeAndResumingClearsAll) {
    Configure("1,3", "20:00");

    notifications.OnAppPause(true);

    const auto& scheduled = service->Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, 0);
    // It is 21:00 and the reminders are due at 20:00, so one day ahead is 24 - 1 = 23 hours and
    // three days ahead is 72 - 1 = 71. The ids are positions in the day list, not the days.
    EXPECT_EQ(scheduled[0].delayMs, 23 * kHourMs);
    EXPECT_EQ(scheduled[1].id, 1);
    EXPECT_EQ(scheduled[1].delayMs, 71 * kHourMs);
    std::vector<std::string> texts{scheduled[0].text, scheduled[1].text};
    // Sorted so that the check does not depend on which reminder got which text.
    std::ranges::sort(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Text 1 \xF0\x9F\x98\x80", "Text 2"}));
    for (const engine::LocalNotification& notification : scheduled) {
        EXPECT_EQ(notification.title, "Home \xF0\x9F\x8F\xA0");
        EXPECT_EQ(notification.color.r, 255);
        EXPECT_EQ(notification.color.g, 68);
        EXPECT_EQ(notification.color.b, 68);
        EXPECT_EQ(notification.color.a, 255);
        EXPECT_TRUE(notification.sound && notification.vibrate && notification.lights);
        EXPECT_EQ(notification.bigIcon, "app_icon");
        EXPECT_FALSE(notification.soundName);
        EXPECT_EQ(notification.channel, "default");
        EXPECT_TRUE(notification.actions.empty());
    }
    EXPECT_EQ(PushEvents(), (std::vector<std::string>{"0", "1"}));

    notifications.OnAppPause(false);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_EQ(service->ClearCount(), 1);
}

TEST_F(NotificationTest, TheSwitchOffSchedulesNothingButResumeStillClears) {
    Configure("1,3", "20:00");
    notifications.SetNotification(false);
    // Reads the prefs afresh, so the switch must have been stored and not just remembered by the
    // subsystem.
    engine::Prefs::Reload();
    EXPECT_FALSE(notifications.IsNotificationOn());

    notifications.OnAppPause(true);
    notifications.OnAppPause(false);

    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_TRUE(PushEvents().empty());
    // Clearing does not look at the switch, so reminders set before it was turned off still go
    // away.
    EXPECT_EQ(service->ClearCount(), 1);
}

TEST_F(NotificationTest, AReminderWhoseTimeHasPassedIsSkippedAndTheOthersKeepTheirIds) {
    // Day 0 at 20:00 is already an hour ago and is skipped. Day 1 keeps id 1, its place in the
    // list, instead of moving up to 0.
    Configure("0,1", "20:00");

    notifications.OnAppPause(true);

    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].id, 1);
    EXPECT_EQ(service->Scheduled()[0].delayMs, 23 * kHourMs);
    EXPECT_EQ(PushEvents(), std::vector<std::string>{"1"});
}

TEST_F(NotificationTest, BelowApiLevel23TheTextLosesItsEmojiButTheTitleKeepsIt) {
    Configure("1", "22:30:15");
    locale.localeConfigs[Locale::ENGLISH]["Noti_Text_1"] = "Come back \xF0\x9F\x98\x80!";

    bridge->SetAnswer("SDK_INT", 22);
    notifications.OnAppPause(true);
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].text, "Come back !");
    EXPECT_EQ(service->Scheduled()[0].title, "Home \xF0\x9F\x8F\xA0");
    // From 21:00 to 22:30:15 is 1 h 30 min 15 s, or 5415 s; with one day of 86400 s that makes
    // 91815 s.
    EXPECT_EQ(service->Scheduled()[0].delayMs, (24 * 3600 + 5415) * 1000LL);

    // No resume comes between the two pauses, yet index 0 shows the new text, so the earlier
    // reminder does not stay in front.
    bridge->SetAnswer("SDK_INT", 23);
    notifications.OnAppPause(true);
    EXPECT_EQ(service->Scheduled()[0].text, "Come back \xF0\x9F\x98\x80!");
}

TEST_F(NotificationTest, AThrowingServiceIsSwallowedWithTheGuardLine) {
    Configure("1,3", "20:00");
    service->SetScheduleThrows(true);

    notifications.OnAppPause(true);

    EXPECT_TRUE(CapturedLog().Contains(NotificationSubsystem::kGuardLine));
    // A reminder's event is queued after the service has accepted it, so a throw on scheduling
    // leaves no event behind.
    EXPECT_TRUE(PushEvents().empty());
    notifications.OnAppPause(false);
    EXPECT_EQ(service->ClearCount(), 1);
}

TEST_F(NotificationTest, AnUnreadableTimeIsLoggedAndRemindersFallToTheTimeItWasRead) {
    Configure("2", "late");
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "not a time of day"));

    // "late" was read at 21:00, which became the reminder time. The clock now moves to 22:00, so
    // two days ahead at 21:00 is 48 - 1 = 47 hours; using the time of the pause would give 48.
    engine::Clock::SetFixed(FixedNow() + std::chrono::hours(2));
    notifications.OnAppPause(true);

    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].delayMs, 47 * kHourMs);
}

}  // namespace

// Stands outside the unnamed namespace but can still name the fixture, since its members are
// visible in the rest of the same source file.
TEST_F(NotificationTest, TheUIHooksReadAndStoreTheSwitch) {
    notifications.ToGlobal();
    const GlobalHooks& hooks = Global::Hooks();
    EXPECT_TRUE(hooks.isNotificationOn()) << "on when never stored";
    hooks.setNotification(false);
    EXPECT_FALSE(hooks.isNotificationOn());
    // The default of 1 would hide an unwritten value, so reading 0 proves that the hook stored it.
    EXPECT_EQ(engine::Prefs::GetInt(NotificationSubsystem::prefkey_appNotiBtn_state, 1), 0);
    hooks.setNotification(true);
    EXPECT_TRUE(notifications.IsNotificationOn());
    // The hooks reach the fixture's own subsystem, which is destroyed with the test, so they must
    // not stay set.
    Global::Hooks().isNotificationOn = nullptr;
    Global::Hooks().setNotification = nullptr;
}
