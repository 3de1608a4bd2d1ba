/*
 * Drives the event queue through its whole life: sending in batches, retries, backup, restore
 * after a restart, the size cap and loss of network. Most tests number their events through the
 * level field and then compare levels, in the queue, in the stored backup or at the local server.
 * Time passes only through Play, PlayUntil and Frames, so a test chooses when batches, retries and
 * backups fall due. FlushBackup comes before a look at the stored backup, so that a write still
 * under way is finished first.
 */
#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "framework/utils/Utils.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/SceneObject.h"
#include "support/BiTest.h"

using MirelSDK::BIManager;

namespace {

// The message name under which the local server records uploads and takes its scripted replies.
constexpr const char* kUpload = "CSendEvents";

bool HasHeader(const localserver::RecordedCall& call, const std::string& name) {
    return std::ranges::any_of(call.headers, [&](const auto& header) { return header.first == name; });
}

// The cast is to a reference, so a call carrying another message type throws and fails the test
// instead of giving a false time.
uint64_t SentAt(const localserver::RecordedCall& call) {
    return dynamic_cast<const CSendEvents&>(*call.message).sent_at();
}

// A payload that does not parse gives 0, the same as an event numbered 0, so a test that must tell
// them apart needs other numbers.
uint32_t LevelOf(const BiEvent& event) {
    BiEventHome home;
    return home.ParseFromString(event.payload()) ? home.common().level() : 0;
}

std::vector<uint32_t> LevelsOf(const std::vector<BiEvent>& events) {
    std::vector<uint32_t> levels;
    for (const BiEvent& event : events) levels.push_back(LevelOf(event));
    return levels;
}

// A message whose serialiser throws, posing as a type without fields so that reflection reads none.
class ThrowingMessage final : public google::protobuf::Message {
public:
    Message* New(google::protobuf::Arena*) const override { return new ThrowingMessage; }
    bool IsInitialized() const override { return true; }
    // This and _InternalSerialize both throw, so serialising fails whichever of them is reached
    // first.
    size_t ByteSizeLong() const override { throw std::runtime_error("serialiser failed"); }
    int GetCachedSize() const override { return 0; }
    uint8_t* _InternalSerialize(uint8_t*, google::protobuf::io::EpsCopyOutputStream*) const override {
        throw std::runtime_error("serialiser failed");
    }

protected:
    google::protobuf::Metadata GetMetadata() const override {
        return {SSendEvents::descriptor(), SSendEvents::GetReflection()};
    }
};

class BiQueueTest : public BiTest {
protected:
    // The failure holds for every upload until ClearScript is called, not just for the next one.
    void FailUploads() {
        localserver::ReplyScript failing;
        failing.errnoCode = ErrorCode::UNKNOWN_ERROR;
        Server().Script(kUpload, failing);
    }
    // Counts every upload request, failed ones included, while Bi().Batches() shows only those
    // accepted: one batch may stand for three attempts.
    size_t Attempts() { return Server().RequestsOf(kUpload).size(); }
};

}  // namespace

// A batch takes at most 128 events, so 300 leave as 128 + 128 + 44. The limits of 8000 below are
// milliseconds between two sending times.
TEST_F(BiQueueTest, ThreeHundredEventsLeaveInBatchesOf128And128And44EightSecondsApart) {
    MakeSaveReady();
    StartAnalytics();
    for (int index = 0; index < 300; ++index) BI()->SendEvent(GameEvent(index));

    ASSERT_TRUE(PlayUntil([&] { return Server().Bi().Batches().size() == 3; }, 60));
    const auto batches = Server().Bi().Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].events.size(), 128u);
    EXPECT_EQ(batches[1].events.size(), 128u);
    EXPECT_EQ(batches[2].events.size(), 44u);
    EXPECT_GE(batches[1].sentAt - batches[0].sentAt, 8000u);
    EXPECT_GE(batches[2].sentAt - batches[1].sentAt, 8000u);
    // The number runs on across all three batches, so a lost, repeated or swapped event breaks the
    // comparison from that point on.
    uint32_t expectedLevel = 0;
    for (const auto& event : Server().Bi().Events()) {
        ASSERT_TRUE(event.common.has_value());
        EXPECT_EQ(event.common->environment(), "prod");
        EXPECT_EQ(event.payloadType, "BiEventHome");
        ASSERT_NE(event.payload, nullptr);
        EXPECT_EQ(dynamic_cast<const BiEventHome&>(*event.payload).common().level(), expectedLevel++);
    }
    for (const auto& call : Server().RequestsOf(kUpload)) EXPECT_TRUE(HasHeader(call, "x-gzip"));

    // One more event makes a small fourth batch, the case in which the body goes out uncompressed
    // and without the header checked above.
    BI()->SendEvent(GameEvent(300));
    ASSERT_TRUE(PlayUntil([&] { return Server().Bi().Batches().size() == 4; }, 20));
    EXPECT_FALSE(HasHeader(Server().RequestsOf(kUpload).back(), "x-gzip")) << "a batch of 1 KB or less";
    EXPECT_TRUE(BI()->EventQueue().empty());
}

TEST_F(BiQueueTest, AFailedBatchIsRetriedAfterTwoThenFourSecondsAndArrivesOnTheThirdAttempt) {
    MakeSaveReady();
    StartAnalytics();
    FailUploads();
    BI()->SendEvent(GameEvent(7));

    // Short frames keep the measured pauses close to the real ones, well within the 1000 ms of
    // slack allowed below.
    constexpr float kFrame = 0.1f;
    ASSERT_TRUE(PlayUntil([&] { return Attempts() == 2; }, 30, kFrame));
    // Cleared once the second request is recorded, so exactly two attempts fail and the third gets
    // through.
    Server().ClearScript(kUpload);
    ASSERT_TRUE(PlayUntil([&] { return Server().Bi().Batches().size() == 1; }, 30, kFrame));

    const auto calls = Server().RequestsOf(kUpload);
    ASSERT_EQ(calls.size(), 3u);
    // Each pause also holds the few frames the failure takes to come back.
    const uint64_t firstPause = SentAt(calls[1]) - SentAt(calls[0]);
    // The pauses can be read from the messages because sent_at is stamped anew for each attempt.
    // The second pause is double the first.
    const uint64_t secondPause = SentAt(calls[2]) - SentAt(calls[1]);
    EXPECT_GE(firstPause, 2000u);
    EXPECT_LT(firstPause, 2000u + 1000u);
    EXPECT_GE(secondPause, 4000u);
    EXPECT_LT(secondPause, 4000u + 1000u);
    EXPECT_EQ(LevelOf(dynamic_cast<const CSendEvents&>(*calls[2].message).bi_events(0)), 7u);
}

TEST_F(BiQueueTest, ABatchWhoseSixAttemptsFailIsGoneFromQueueAndBackup) {
    MakeSaveReady();
    StartAnalytics();
    FailUploads();
    BI()->SendEvent(GameEvent(1));

    // Six attempts have five pauses between them, 2 + 4 + 8 + 16 + 32 = 62 seconds; the 20 more
    // cover the wait for the first batch and the replies.
    ASSERT_TRUE(PlayUntil([&] { return Attempts() == 6; }, 2 + 4 + 8 + 16 + 32 + 20));
    // The next doubling would be 64 seconds, so a seventh attempt would show itself within these
    // 80.
    Play(80);
    EXPECT_EQ(Attempts(), 6u);
    EXPECT_TRUE(BI()->EventQueue().empty());
    BI()->FlushBackup();
    // With nothing left to keep, the key itself is removed; no empty backup is stored.
    EXPECT_FALSE(engine::Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
}

TEST_F(BiQueueTest, UnsentEventsAndBatchesAwaitingARetryComeBackAfterARestart) {
    MakeSaveReady();
    StartAnalytics();
    FailUploads();
    for (int index = 0; index < 3; ++index) BI()->SendEvent(GameEvent(index));
    ASSERT_TRUE(PlayUntil([&] { return Attempts() == 1; }, 20));
    // Events 0 to 2 are by now a batch that failed once, and event 3 joins the queue behind it.
    // The backup has to hold both groups.
    BI()->SendEvent(GameEvent(3));
    // Long enough for a periodic backup to take in event 3; without it the restart would lose that
    // event.
    Play(2.5f);

    Restart();
    // The batch awaiting its retry comes back in front of the queued event, so the sending order
    // is kept.
    EXPECT_EQ(LevelsOf(Queued()), (std::vector<uint32_t>{0, 1, 2, 3}));
    for (const BiEvent& event : Queued()) EXPECT_TRUE(event.has_common());

    Server().ClearScript(kUpload);
    // A batch still in flight when the first manager went may arrive as well: events can come twice.
    const auto arrivedLevels = [&] {
        std::set<uint32_t> levels;
        for (const auto& event : Server().Bi().Events())
            if (const auto* home = dynamic_cast<const BiEventHome*>(event.payload.get()))
                levels.insert(home->common().level());
        return levels;
    };
    ASSERT_TRUE(PlayUntil([&] { return arrivedLevels() == std::set<uint32_t>{0, 1, 2, 3}; }, 30));
    // The earlier backup still lists the events that have now arrived. Another backup has to fall
    // due before the key can go.
    Play(2.5f);
    BI()->FlushBackup();
    EXPECT_FALSE(engine::Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY)) << "nothing left to keep";
}

TEST_F(BiQueueTest, TheBackupIsEncipheredWhileTheServerGetsTheReceipt) {
    MakeSaveReady();
    StartAnalytics();
    BiEventCommon::IapDetail purchase;
    purchase.set_iap_step(BiEventCommon::IAP_STEP_CALLBACK);
    purchase.set_product_id("gems_100");
    purchase.set_data("RECEIPT-7f3a9c");
    // The detail is passed bare; the manager wraps it in a BiEventCommon, which is the type the
    // server sees below.
    BI()->SendCommonEvent(purchase);
    Play(2.5f);
    BI()->FlushBackup();

    // The raw stored value is base64 over enciphered bytes, so the receipt is searched for in the
    // decoded bytes, where a plain copy would be found.
    const std::string stored = engine::Prefs::GetString(BIManager::LOCAL_BI_LOG_KEY);
    const auto storedBytes = engine::crypto::Base64::Decode(stored);
    ASSERT_TRUE(storedBytes.has_value());
    EXPECT_EQ(std::string(storedBytes->begin(), storedBytes->end()).find("RECEIPT-7f3a9c"),
              std::string::npos);
    // Read through ReadFromLocal the value is deciphered, which yields a second base64 text;
    // decoding that gives the serialised CSendEvents.
    const auto plain =
        engine::crypto::Base64::Decode(MirelSDK::Utils::ReadFromLocal(BIManager::LOCAL_BI_LOG_KEY, ""));
    ASSERT_TRUE(plain.has_value());
    CSendEvents backup;
    ASSERT_TRUE(backup.ParseFromArray(plain->data(), static_cast<int>(plain->size())));
    ASSERT_EQ(backup.bi_events_size(), 1);
    // The backup carries no sending time, as none of it has been sent.
    EXPECT_EQ(backup.sent_at(), 0u);

    ASSERT_TRUE(PlayUntil([&] { return Server().Bi().Events().size() == 1; }, 20));
    const auto event = Server().Bi().Events().front();
    EXPECT_EQ(event.payloadType, "BiEventCommon");
    const auto& common = dynamic_cast<const BiEventCommon&>(*event.payload);
    EXPECT_EQ(common.iap_detail().data(), "RECEIPT-7f3a9c");
}

TEST_F(BiQueueTest, AnUnreadableBackupIsDiscardedWithOneLogLineAndTheStartGoesOn) {
    CSendEvents clear;
    clear.add_bi_events()->set_payload_type("BiEventHome");
    const std::string clearBackup = engine::crypto::Base64::Encode(clear.SerializeAsString());
    // A session that began 60 seconds ago and last ticked 30 seconds ago. It is stored beside each
    // bad backup to show that discarding the events leaves the session alone.
    const auto sessionStart = MirelSDK::DeviceHelper::CurrentTimeMillis() - 60000;
    const std::string sessionState = "{\"sessionStartTime\":" + std::to_string(sessionStart) +
                                     ",\"lastTickTime\":" + std::to_string(sessionStart + 30000) + "}";
    // The first two were stored without enciphering, and the second of them holds a well-formed
    // message that must be refused all the same. The last two went through SaveToLocal, so they
    // are deciphered and fail only on their content.
    const std::vector<std::function<void()>> badBackups = {
        [] { engine::Prefs::SetString(BIManager::LOCAL_BI_LOG_KEY, "not base64 at all"); },
        [&] { engine::Prefs::SetString(BIManager::LOCAL_BI_LOG_KEY, clearBackup); },
        [] { MirelSDK::Utils::SaveToLocal(BIManager::LOCAL_BI_LOG_KEY, "%%% not base64"); },
        [] { MirelSDK::Utils::SaveToLocal(BIManager::LOCAL_BI_LOG_KEY, "AAECAwQ="); },
    };
    BI();
    for (size_t index = 0; index < badBackups.size(); ++index) {
        SCOPED_TRACE(index);
        badBackups[index]();
        engine::Prefs::SetString(BIManager::SESSION_STATE_KEY, sessionState);
        // Cleared just before the restart, so the single warning counted below belongs to this
        // start alone.
        CapturedLog().Clear();
        Restart();
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "stored events discarded"));
        EXPECT_FALSE(engine::Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
        EXPECT_TRUE(BI()->EventQueue().empty());
        EXPECT_EQ(BI()->CurrentSessionState().sessionStartTime, sessionStart)
            << "the session state still loads";
    }
}

TEST_F(BiQueueTest, BackupsInQuickSuccessionLeaveTheQueueOfTheLastBackupFrameStored) {
    // Without network nothing leaves the queue, so its content depends only on the events sent
    // here: 6 * 500 = 3000, which stays under the cap of 4096.
    SetReachability(0);
    StartAnalytics();
    std::vector<uint32_t> atLastBackup;
    for (int round = 0; round < 6; ++round) {
        for (int index = 0; index < 500; ++index) BI()->SendEvent(GameEvent(round * 500 + index));
        // One frame longer than the backup interval makes a backup due in each round. The levels
        // are noted directly after it, before new events arrive.
        Frames(1, BIManager::LOCAL_BACKUP_INTERVAL + 0.1f);
        atLastBackup = LevelsOf(Queued());
    }
    BI()->SendEvent(GameEvent(9999));
    // An ordinary frame is too short for the next backup to fall due, and FlushBackup only
    // finishes the last one. Event 9999 therefore stays out of the store.
    Frames(1);
    BI()->FlushBackup();

    const std::optional<CSendEvents> backup = StoredBackup();
    ASSERT_TRUE(backup.has_value());
    EXPECT_EQ(LevelsOf({backup->bi_events().begin(), backup->bi_events().end()}), atLastBackup);
    Restart();
    EXPECT_EQ(LevelsOf(Queued()), atLastBackup) << "the event after the last backup frame is lost";
}

TEST_F(BiQueueTest, TheQueueKeepsTheNewest4096Events) {
    BI();
    // The loop includes MAX_QUEUE_SIZE itself, so 4097 events are sent and one is too many: number
    // 0 is dropped and 1 to 4096 remain.
    for (int index = 0; index <= BIManager::MAX_QUEUE_SIZE; ++index) BI()->SendEvent(GameEvent(index));
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 4096u);
    EXPECT_EQ(LevelOf(queued.front()), 1u);
    EXPECT_EQ(LevelOf(queued.back()), 4096u);
}

TEST_F(BiQueueTest, EventsQueuedBeforeTheStartStandBeforeTheRestoredOnesAndTheRestoreIsNotCapped) {
    BI();
    for (int index = 0; index < BIManager::MAX_QUEUE_SIZE; ++index) BI()->SendEvent(GameEvent(index));
    Play(2.5f);

    // The callback queues its event before the stored ones are restored, so 9999 stands in front
    // of 0 to 4095 and the total is 4096 + 1.
    Restart([] { BI()->SendEvent(GameEvent(9999)); });
    ASSERT_EQ(BI()->EventQueue().size(), 4097u);
    EXPECT_EQ(LevelOf(BI()->EventQueue().front()), 9999u);
    EXPECT_EQ(LevelOf(BI()->EventQueue().back()), 4095u);
    // Sending removes one event for the one it adds and does not cut the queue back to 4096. The
    // oldest by position is 9999, so 0 moves to the front.
    BI()->SendEvent(GameEvent(10000));
    EXPECT_EQ(BI()->EventQueue().size(), 4097u) << "each new event removes one oldest";
    EXPECT_EQ(LevelOf(BI()->EventQueue().front()), 0u);
}

TEST_F(BiQueueTest, EventsAreWrappedAsTheyWereWhenSentAndBadOnesAreDroppedWithoutFailingTheCaller) {
    BI();
    BiEventHome reused = GameEvent(5);
    BI()->SendEvent(reused);
    // The change comes after the event was queued and must not reach it: the queued payload still
    // says level 5 below.
    reused.mutable_common()->set_level(6);
    BiEventCommon::ErrorEvent error;
    error.set_errno("E");
    BI()->SendCommonEvent(error);

    CapturedLog().Clear();
    // A whole BiEventHome is no part of a BiEventCommon, so it cannot be wrapped; the next call
    // fails in the serialiser instead. Each costs one error line and leaves the queue as it was.
    EXPECT_NO_THROW(BI()->SendCommonEvent(reused));
    EXPECT_NO_THROW(BI()->SendEvent(ThrowingMessage()));
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 2);

    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_FALSE(queued[0].has_common()) << "no header while the save is not ready";
    EXPECT_EQ(queued[0].payload_type(), "BiEventHome");
    EXPECT_EQ(LevelOf(queued[0]), 5u);
    EXPECT_EQ(queued[1].payload_type(), "BiEventCommon");
    BiEventCommon common;
    ASSERT_TRUE(common.ParseFromString(queued[1].payload()));
    EXPECT_EQ(common.payload_case(), BiEventCommon::kErrorEvent);
    EXPECT_EQ(common.error_event().errno_value(), "E");
}

TEST_F(BiQueueTest, WithoutNetworkEventsPileUpAndLeaveOnceItIsBack) {
    SetReachability(0);
    MakeSaveReady();
    StartAnalytics();
    for (int index = 0; index < 3; ++index) BI()->SendEvent(GameEvent(index));
    // Twenty seconds are enough for a first upload in the other tests, so no attempt in that time
    // means that the events are being held back, not merely waiting their turn.
    Play(20);
    EXPECT_EQ(Attempts(), 0u);
    EXPECT_EQ(BI()->EventQueue().size(), 3u);

    SetReachability(2);
    ASSERT_TRUE(PlayUntil([&] { return Server().Bi().Events().size() == 3; }, 40))
        << "taken at the heartbeat";
}

TEST_F(BiQueueTest, APayloadIsWrittenAsTheGameWritesItSoANegativeZeroIsLeftOut) {
    StartAnalytics();
    BiEventCommon::AdEvent adEvent;
    // Negative zero equals zero in a comparison but has its sign bit set, so a serialiser that
    // looks at the bits would write the field.
    adEvent.set_predicted_ecpm(-0.0f);
    BI()->SendCommonEvent(adEvent);
    BiEventCommon payload;
    ASSERT_TRUE(payload.ParseFromString(BI()->EventQueue().back().payload()));
    // The ad event itself must still be there although it has no content; only the zero value
    // inside it is left out.
    ASSERT_TRUE(payload.has_ad_event());
    EXPECT_EQ(payload.ad_event().ByteSizeLong(), 0u) << "a zero value is not written";
}
