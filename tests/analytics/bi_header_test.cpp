/*
 * Checks the header that the manager attaches to an event, field by field against the account
 * record and the device. HeaderNow queues an event and reads the header back from the queue, so no
 * upload is needed for the first two tests. The last test follows the other path, where the event
 * is queued before the save is ready and its header is seen only at the server.
 */
#include <chrono>

#include "framework/device/DeviceHelper.h"
#include "support/BiTest.h"

using MirelSDK::DeviceHelper;
using namespace std::chrono_literals;

namespace {

class BiHeaderTest : public BiTest {
protected:
    // Each call queues one more event, so the header reflects the account as it is at the call.
    // The save must be ready and the analytics started; without a ready save the event has no
    // header yet and this would return an empty one.
    BiEvent::Common HeaderNow() {
        BI()->SendEvent(GameEvent(0));
        return BI()->EventQueue().back().common();
    }
};

}  // namespace

TEST_F(BiHeaderTest, TheHeaderCopiesTheAccountRecordAndTheDeviceFacts) {
    MakeSaveReady();
    StartAnalytics();
    const auto account = Account();
    account->PlayerId(77);
    // An empty text and a missing one are both tried; each must read back as an empty string in
    // the header.
    account->Name(std::string());
    account->FacebookName(std::nullopt);
    account->RevenueUSDCents(499);
    account->InstalledAt(1700000000000);
    account->ResVersion(std::string("12"));
    account->Country(std::string("DE"));
    account->Adid(std::string("adid-1"));
    account->TimeZone(std::string("Europe/Berlin"));

    const BiEvent::Common header = HeaderNow();
    EXPECT_EQ(header.player_id(), 77u);
    EXPECT_EQ(header.player_name(), "") << "an empty record text stays absent";
    EXPECT_EQ(header.facebook_name(), "");
    EXPECT_EQ(header.revenue_usd_cents(), 499u);
    EXPECT_EQ(header.installed_at(), 1700000000000u);
    EXPECT_EQ(header.resource_version(), "12");
    EXPECT_EQ(header.device_country(), "DE");
    EXPECT_EQ(header.adid(), "adid-1");
    EXPECT_EQ(header.device_timezone(), "Europe/Berlin");
    EXPECT_EQ(header.platform(), PLATFORM_GOOGLE);
    EXPECT_EQ(header.environment(), "prod");
    EXPECT_EQ(header.ip(), "0.0.0.0");
    // The exact comparison needs a clock that stands still between queueing the event and this
    // call, so no frame may be played in between.
    EXPECT_EQ(header.created_at(), DeviceHelper::CurrentTimeMillis());
    EXPECT_EQ(header.device_os_name(), DeviceHelper::GetOSName());
    EXPECT_EQ(header.device_os_version(), header.device_os_name());
    EXPECT_EQ(header.device_memory(), std::to_string(DeviceHelper::GetTotalMemory()));
    EXPECT_EQ(header.local_version(), Save()->LocalVersion());
    EXPECT_TRUE(header.has_network());
    EXPECT_FALSE(header.has_login());
    EXPECT_FALSE(header.device_id().empty());
    EXPECT_EQ(account->DeviceId(), header.device_id()) << "the first header stores the device id";

    // An empty time zone in the record falls back to the device's own, whereas the record's value
    // won above.
    account->TimeZone(std::string());
    EXPECT_EQ(HeaderNow().device_timezone(), DeviceHelper::GetTimezone());
}

TEST_F(BiHeaderTest, FacebookOutranksEmailForThePlayerType) {
    struct Case {
        const char* facebookId;
        const char* email;
        PlayerType expected;
    };
    const Case cases[] = {
        {"", "", PLAYER_TYPE_GUEST},
        {"", "p@example.com", PLAYER_TYPE_EMAIL},
        {"fb-1", "", PLAYER_TYPE_FACEBOOK},
        {"fb-1", "p@example.com", PLAYER_TYPE_FACEBOOK},
    };
    MakeSaveReady();
    StartAnalytics();
    // The cases share one manager and one account, so every pass writes both ids, the empty ones
    // too; otherwise a value of the previous case would decide the player type.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.facebookId) + "/" + c.email);
        Account()->FacebookId(std::string(c.facebookId));
        Account()->Email(std::string(c.email));
        const BiEvent::Common header = HeaderNow();
        EXPECT_EQ(header.player_type(), c.expected);
        EXPECT_EQ(header.facebook_id(), c.facebookId);
        EXPECT_EQ(header.player_email(), c.email);
    }
}

TEST_F(BiHeaderTest, AnEventQueuedBeforeTheSaveWasReadyGetsItsHeaderLateWithItsQueueingTime) {
    StartAnalytics();
    BI()->SendEvent(GameEvent(1));
    // Read straight after sending, before the clock moves, so it equals the moment the event was
    // queued.
    const uint64_t firstQueuedAt = DeviceHelper::CurrentTimeMillis();
    EXPECT_FALSE(BI()->EventQueue().back().has_common());

    // The five seconds separate the two queueing times. Without them a header dated at the wrong
    // moment could still match.
    engine::Clock::Advance(5s);
    MakeSaveReady();
    BI()->SendEvent(GameEvent(2));
    const uint64_t queuedAt = DeviceHelper::CurrentTimeMillis();

    ASSERT_TRUE(PlayUntil([&] { return Server().Bi().Events().size() == 2; }, 20));
    const auto events = Server().Bi().Events();
    ASSERT_TRUE(events[0].common && events[1].common);
    // The batch left later than the second event was queued, which proves that the created_at
    // values below are not the time of sending.
    EXPECT_GT(Server().Bi().Batches()[0].sentAt, queuedAt);
    EXPECT_EQ(events[0].common->created_at(), firstQueuedAt) << "built late, dated when it was queued";
    EXPECT_EQ(events[0].common->player_id(), events[1].common->player_id()) << "built from the ready save";
    EXPECT_EQ(events[1].common->created_at(), queuedAt) << "kept from the moment it was queued";
}
