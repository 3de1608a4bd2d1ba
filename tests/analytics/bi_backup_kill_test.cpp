#include <unistd.h>

#include <random>
#include <string>

#include "support/KillAtRandomMoment.h"
#include "support/BiTest.h"

using MirelSDK::BIManager;

namespace {

constexpr int kKills = 50;
constexpr int kEventsPerRound = 256;
constexpr int kMaxRounds = 100000;
constexpr int kMaxWaitMicroseconds = 20000;

// An event of about the size of the game's own, numbered by its level.
BiEventHome NumberedEvent(int number) {
    BiEventHome event;
    event.mutable_common()->set_level(static_cast<uint32_t>(number));
    event.mutable_common()->set_name("player_0001");
    event.mutable_game_event()->set_status(std::string(300, 'x'));
    return event;
}

// A backup is whole when it holds the whole queue of one backup frame: consecutive numbers ending with a
// round, as many as were sent up to the queue's cap.
::testing::AssertionResult IsWholeQueue(const CSendEvents& backup) {
    const int size = backup.bi_events_size();
    if (size == 0) return ::testing::AssertionFailure() << "no events";
    std::vector<uint32_t> levels;
    for (const BiEvent& event : backup.bi_events()) {
        BiEventHome home;
        if (!home.ParseFromString(event.payload())) return ::testing::AssertionFailure() << "a bad payload";
        levels.push_back(home.common().level());
    }
    for (size_t index = 1; index < levels.size(); ++index)
        if (levels[index] != levels[index - 1] + 1)
            return ::testing::AssertionFailure() << "a gap after " << levels[index - 1];
    const uint32_t sent = levels.back() + 1;
    if (sent % kEventsPerRound != 0) return ::testing::AssertionFailure() << "ends inside a round: " << sent;
    if (static_cast<uint32_t>(size) != std::min<uint32_t>(sent, BIManager::MAX_QUEUE_SIZE))
        return ::testing::AssertionFailure() << size << " of " << sent << " sent events";
    return ::testing::AssertionSuccess();
}

class BiBackupKillTest : public SettingsFixture {
protected:
    // The child: queues events and takes a backup every frame until it is killed (or runs out of rounds);
    // tells `ready` once the first backup is stored.
    [[noreturn]] void WriteBackupsUntilKilled(int ready) {
        try {
            MirelSDK::APIEnvironment::Reachability = [] { return 0; };
            const engine::Ref<BIManager> bi = BIManager::Instance();
            Frames(1);
            int next = 0;
            for (int round = 0; round < kMaxRounds; ++round) {
                for (int index = 0; index < kEventsPerRound; ++index) bi->SendEvent(NumberedEvent(next++));
                Frames(1, BIManager::LOCAL_BACKUP_INTERVAL + 0.1f);
                if (round == 0) {
                    bi->FlushBackup();
                    if (write(ready, "r", 1) != 1) _exit(2);
                }
            }
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
};

}  // namespace

TEST_F(BiBackupKillTest, AProcessKilledWhileWritingBackupsLeavesOneWholeQueueStored) {
    std::mt19937 random(20261227);
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        engine::Prefs::DeleteAll();
        engine::Prefs::Reload();  // no open store crosses the fork
        ASSERT_TRUE(KillAtRandomMoment([this](int ready) { WriteBackupsUntilKilled(ready); }, random, kMaxWaitMicroseconds))
            << "the child stopped before its first backup";

        const std::optional<CSendEvents> backup = StoredBackup();
        ASSERT_TRUE(backup.has_value()) << "the stored backup does not read";
        EXPECT_TRUE(IsWholeQueue(*backup));
    }
}
