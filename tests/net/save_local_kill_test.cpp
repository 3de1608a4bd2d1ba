/*
 * Checks that a process killed while saving leaves a document and versions that belong to the same
 * write. KillAtRandomMoment runs a child that saves over and over, and the parent then reopens
 * Prefs and reads what is there. Write number n goes into the player's name and into the three
 * versions, so a mixture of two writes shows as a mismatch.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "net/save/LocalSave.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "platform/prefs/Prefs.h"
#include "support/KillAtRandomMoment.h"
#include "support/SettingsFixture.h"

using MirelSDK::LocalSave;
using MirelSDK::SaveVersions;

namespace {

constexpr int kKills = 100;
// An upper bound that ends the child if the kill does not come; it is meant to lie far beyond what
// the wait allows.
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
        // The child is a fork of the test process, so an exception must not unwind into the test
        // runner. _exit leaves without running the parent's exit handlers or static destructors.
        try {
            SaveRecords save;
            for (uint64_t write = 1; write < kMaxWrites; ++write) {
                save.common.Name(NameOfWrite(write));
                LocalSave::Write(save.records, {write, write, write});
                // The byte tells the parent that a save exists; a kill before it could leave an
                // empty store with nothing to compare. The leading :: is needed because the loop
                // variable hides the function write.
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
    // The fixed seed repeats the same random numbers in each run, though where a kill lands still
    // depends on scheduling.
    std::mt19937 random(20261227);
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        engine::Prefs::DeleteAll();
        engine::Prefs::Reload();  // no open store crosses the fork
        ASSERT_TRUE(KillAtRandomMoment([this](int ready) { WriteSavesUntilKilled(ready); }, random, kMaxWaitMicroseconds))
            << "the child stopped before its first write";

        // Makes the parent read what the child stored instead of what it held itself before the
        // fork.
        engine::Prefs::Reload();
        CapturedLog().Clear();
        SaveRecords back;
        const SaveVersions versions = LocalSave::Read(back.records);
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0) << "no bad-save path";
        // Which write was the last is unknown, so the versions are compared with one another and
        // the name with their number.
        EXPECT_EQ(versions, (SaveVersions{versions.local, versions.local, versions.local}));
        EXPECT_EQ(back.common.Name(), NameOfWrite(versions.local)) << "the document of those versions";
    }
}
