#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "net/save/LocalSave.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "platform/prefs/Prefs.h"
#include "support/SettingsFixture.h"

using MirelSDK::LocalSave;
using MirelSDK::SaveVersions;

namespace {

constexpr int kKills = 100;
constexpr uint64_t kMaxWrites = 1000000;
constexpr int kMaxWaitMicroseconds = 20000;

struct SaveRecords {
    MirelSDK::StorageCommon common;
    StorageDomora domora;
    MirelSDK::StorageBase* records[2] = {&common, &domora};
};

std::string NameOfWrite(uint64_t write) {
    return "player-" + std::to_string(write);
}

class LocalSaveKillTest : public SettingsFixture {
protected:
    // The child: writes the save again and again, write n naming its player after n and carrying the
    // versions (n, n, n), until it is killed; tells `ready` once the first write is stored.
    [[noreturn]] static void WriteSavesUntilKilled(int ready) {
        try {
            SaveRecords save;
            for (uint64_t write = 1; write < kMaxWrites; ++write) {
                save.common.Name(NameOfWrite(write));
                LocalSave::Write(save.records, {write, write, write});
                if (write == 1 && ::write(ready, "r", 1) != 1) _exit(2);
            }
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
};

}  // namespace

TEST_F(LocalSaveKillTest, AProcessKilledWhileWritingTheSaveLeavesADocumentWithItsOwnVersions) {
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> wait(0, kMaxWaitMicroseconds);
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        engine::Prefs::DeleteAll();
        engine::Prefs::Reload();  // no open store crosses the fork
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            WriteSavesUntilKilled(ready[1]);
        }
        close(ready[1]);
        char signal = 0;
        const bool started = read(ready[0], &signal, 1) == 1;  // EOF if the child ended before a write
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the child stopped before its first write";

        engine::Prefs::Reload();
        CapturedLog().Clear();
        SaveRecords back;
        const SaveVersions versions = LocalSave::Read(back.records);
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0) << "no bad-save path";
        EXPECT_EQ(versions, (SaveVersions{versions.local, versions.local, versions.local}));
        EXPECT_EQ(back.common.Name(), NameOfWrite(versions.local)) << "the document of those versions";
    }
}
