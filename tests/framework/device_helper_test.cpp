/*
 * Checks what DeviceHelper reports about the device and what it forwards to the native side. The
 * inputs are engine settings a test can change: device facts, screen size and platform. These
 * settings and the helper's own state are process-wide, so the fixture resets the helper before
 * each test and puts the rest back afterwards. The helper keeps facts such as the device model
 * from its first read, so a test sets them before that read or calls Reset again. Native calls end
 * in the fixture's LocalNativeBridge, whose record of calls is then inspected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/device/DeviceHelper.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/text/Culture.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalNativeBridge.h"
#include "support/EngineFixture.h"

using MirelSDK::DeviceHelper;

namespace {

class DeviceHelperTest : public EngineFixture {
protected:
    DeviceHelperTest() {
        DeviceHelper::Reset();
        MirelSDK::MirelNativeBridge::Reset();
        // The bridge member has its own initializer, so it already exists when this body runs,
        // although it is declared last.
        engine::NativeBridge::SetCurrent(bridge);
    }
    ~DeviceHelperTest() override {
        DeviceHelper::Reset();
        // The saved-id callbacks capture locals of the test body by reference. Those locals are
        // gone by now, so the callbacks must not stay registered for a later test.
        DeviceHelper::SetSavedDeviceId({});
        DeviceHelper::SetReachabilityProvider({});
        MirelSDK::MirelNativeBridge::Reset();
        engine::NativeBridge::SetCurrent(nullptr);
        engine::DeviceInfo::Reset();
        // Some tests switch to LinuxPlayer, while others, such as the activity call test, start
        // without choosing a platform.
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        Culture::SetCurrent(Culture::EnUS());
    }

    static void SetOS(const std::string& name) {
        engine::DeviceInfo::Update([&](engine::DeviceFacts& facts) { facts.operatingSystem = name; });
        // The reset must follow the update: it drops the facts already captured, so the next read
        // sees the new name. Without it, a loop over several names would keep reading the first
        // one.
        DeviceHelper::Reset();
    }

    std::shared_ptr<engine::LocalNativeBridge> bridge = std::make_shared<engine::LocalNativeBridge>();
};

TEST_F(DeviceHelperTest, OsVersionNumbersComeFromTheDescription) {
    struct Case {
        engine::RuntimePlatform platform;
        std::string os;
        int main;
        int secondary;
    };
    // On Android the numbers come from the text after "API-", in either letter case: "api-28.1"
    // gives 28 and 1, and the 13 in "Android OS 13" is ignored. On Linux the first number counts,
    // so "6.1.0-18" gives 6 and 1. A part that cannot be read gives 0 without spoiling the other,
    // as "API-|.5" shows with 0 and 5.
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, "Android OS 13 / API-33 (TQ3A.230805.001/10316531)", 33, 0},
        {engine::RuntimePlatform::Android, "Android OS 9 / api-28.1 (x)", 28, 1},
        {engine::RuntimePlatform::Android, "Android OS 13 without level", 0, 0},
        {engine::RuntimePlatform::Android, "Android OS / API-", 0, 0},
        {engine::RuntimePlatform::Android, "API-|.5", 0, 5},
        {engine::RuntimePlatform::LinuxPlayer, "Linux 6.1.0-18-amd64", 6, 1},
        {engine::RuntimePlatform::LinuxPlayer, "no digits", 0, 0},
    };
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        SetOS(c.os);
        EXPECT_EQ(DeviceHelper::s_mainOSVersion(), c.main) << c.os;
        EXPECT_EQ(DeviceHelper::s_secondaryOSVersion(), c.secondary) << c.os;
        EXPECT_EQ(DeviceHelper::GetOSVersion(), c.os);
    }
}

TEST_F(DeviceHelperTest, FactsAreCapturedOnceOnFirstUse) {
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) {
        facts.systemMemorySize = 3072;
        facts.systemLanguage = "French";
        facts.deviceModel = "Pixel 7";
    });
    EXPECT_EQ(DeviceHelper::GetTotalMemory(), 3072);
    EXPECT_EQ(DeviceHelper::GetLanguage(), "French");
    EXPECT_EQ(DeviceHelper::GetCountry(), "French");
    // Changed after the first read and without a Reset, so the captured model still wins.
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.deviceModel = "Other"; });
    EXPECT_EQ(DeviceHelper::GetDeviceModel(), "Pixel 7");
}

TEST_F(DeviceHelperTest, TheDeviceCultureBecomesCurrentOnlyWhenApplied) {
    // An empty culture name stands for the invariant culture, which the last check expects.
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.cultureName = ""; });
    const std::string before = Culture::Current().name;
    // The result is not needed; the call makes the helper read the device facts before the culture
    // is compared.
    DeviceHelper::GetOSName();
    EXPECT_EQ(Culture::Current().name, before) << "reading the device facts changes no culture";
    DeviceHelper::ApplyDeviceCulture();
    EXPECT_EQ(Culture::Current().name, Culture::Invariant().name);
}

TEST_F(DeviceHelperTest, NetworkStatusMapsTheReachability) {
    // 0, 1 and 2 each have their own status. Values on either side of that range, here 3 and -1,
    // become Unknown.
    const std::vector<std::pair<int, DeviceHelper::NetworkStatus>> cases = {
        {0, DeviceHelper::NetworkStatus::NoNetwork}, {1, DeviceHelper::NetworkStatus::Cellular},
        {2, DeviceHelper::NetworkStatus::Wifi},      {3, DeviceHelper::NetworkStatus::Unknown},
        {-1, DeviceHelper::NetworkStatus::Unknown},
    };
    for (const auto& [reachability, status] : cases) {
        DeviceHelper::SetReachabilityProvider([reachability] { return reachability; });
        EXPECT_EQ(DeviceHelper::GetNetworkStatus(), status) << reachability;
    }
    // With an empty provider the helper falls back to the engine's own reachability fact.
    DeviceHelper::SetReachabilityProvider({});
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) {
        facts.internetReachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    });
    EXPECT_EQ(DeviceHelper::GetNetworkStatus(), DeviceHelper::NetworkStatus::Cellular);
}

TEST_F(DeviceHelperTest, TheSavedDeviceIdIsStoredOnceAndWinsForTheSave) {
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.deviceUniqueIdentifier = "engine-1"; });
    std::optional<std::string> record;  // no save record yet
    int writes = 0;
    // The first callback reads the save record and the second writes it. The reader tells "no
    // record" (nullopt) from "a record without an id" (empty string), and the helper treats the
    // two differently.
    DeviceHelper::SetSavedDeviceId({[&] { return record; },
                                    [&](const std::string& id) {
                                        record = id;
                                        ++writes;
                                    }});
    EXPECT_EQ(DeviceHelper::GetDeviceId(), "engine-1");
    // Without a record the engine's id is returned but not stored.
    EXPECT_EQ(writes, 0);

    // Now a record exists but holds no id, so the next read stores the engine's id in it.
    record = "";
    EXPECT_EQ(DeviceHelper::GetDeviceId(), "engine-1");
    EXPECT_EQ(record, "engine-1");
    // The engine's id changes, yet the stored "engine-1" is returned and the write count stays at
    // 1.
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.deviceUniqueIdentifier = "engine-2"; });
    EXPECT_EQ(DeviceHelper::GetDeviceId(), "engine-1");
    EXPECT_EQ(DeviceHelper::GetDeviceId(), "engine-1");
    EXPECT_EQ(writes, 1);
}

TEST_F(DeviceHelperTest, WideScreenMeansARatioOfAtMostOneAndAHalf) {
    // 1500 / 1000 is exactly 1.5, and the limit itself still counts as wide. 1920 / 1080 is about
    // 1.78 and does not.
    engine::Screen::setResolution(1500, 1000);
    EXPECT_TRUE(DeviceHelper::IsWideScreenDevice());
    engine::Screen::setResolution(1920, 1080);
    EXPECT_FALSE(DeviceHelper::IsWideScreenDevice());
}

TEST_F(DeviceHelperTest, ClockAndTimeZone) {
    EXPECT_EQ(DeviceHelper::CurrentTimeMillis(), 1709294400000ull);
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.timeZoneReadable = false; });
    EXPECT_EQ(DeviceHelper::GetTimezone(), "UNKNOWN");
    EXPECT_EQ(DeviceHelper::GetPlatform(), PLATFORM_GOOGLE);
}

TEST_F(DeviceHelperTest, ActivityCallsPassTextArgumentsAndSwallowFailures) {
    DeviceHelper::ScheduleLocalNotification(5, "Title", "Body", 60, true);
    ASSERT_FALSE(bridge->Calls().empty());
    const engine::NativeCall& call = bridge->Calls().back();
    EXPECT_EQ(call.member, "ScheduleLocalNotification");
    // This has to be an ASSERT, because the lines below index into the arguments.
    ASSERT_EQ(call.args.size(), 4u);
    // Numbers cross the bridge as text. std::get throws if the argument holds another type, so an
    // integer here would fail the test.
    EXPECT_EQ(std::get<std::string>(call.args[0]), "5");
    EXPECT_EQ(std::get<std::string>(call.args[3]), "60");

    // Two ways for a native call to fail: the method itself throws, and further down the bridge is
    // not bound. Neither may reach the caller.
    bridge->SetScript("CancelNotification", [](const engine::NativeCall&) -> engine::NativeValue {
        throw engine::NativeBridgeError("no such method");
    });
    EXPECT_NO_THROW(DeviceHelper::CancelNotification(5));
    bridge->SetBound(false);
    EXPECT_NO_THROW(DeviceHelper::CancelNotification(5));

    // Earlier calls are cleared first, so that the empty list speaks for the LinuxPlayer call
    // alone.
    bridge->ClearCalls();
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    DeviceHelper::CancelNotification(5);
    EXPECT_TRUE(bridge->Calls().empty());
}

}  // namespace
