/*
 * Runs Prefs against a real SQLite file in a temporary folder and checks what a game relies on:
 * typed values, deletion, persistence, access from two threads, recovery from a damaged file and
 * file permissions. The TempDataFolder fixture hands each test an empty folder and closed stores,
 * so the first Prefs call of a test opens the store there. Tests call Prefs::Reload to close the
 * store in the middle, so that what they read next has to come from the file. Failures are
 * observed through Log::Capture, which has to exist before the call that logs.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <thread>

#include "TempDataFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace engine::testing_prefs {
namespace {

using PrefsTest = TempDataFolder;

TEST_F(PrefsTest, KeepsEachValueWithItsType) {
    Prefs::SetString("name", "沙发 \"sofa\"");
    Prefs::SetInt("count", -42);
    // 0.1 has no exact binary form, so the exact comparison below passes only if the very same
    // float comes back, with no rounding on the way through the store.
    Prefs::SetFloat("volume", 0.1f);
    EXPECT_EQ(Prefs::GetString("name"), "沙发 \"sofa\"");
    EXPECT_EQ(Prefs::GetInt("count"), -42);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);

    // Missing keys and keys of another type give the default.
    EXPECT_EQ(Prefs::GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetInt("name", 3), 3);
    EXPECT_EQ(Prefs::GetString("count", "x"), "x");
    // Number types are not converted into each other either: count holds -42, yet GetFloat gives
    // 2.0 and not -42.0, and volume holds 0.1, yet GetInt gives 5 and not a truncated 0.
    EXPECT_EQ(Prefs::GetFloat("count", 2.0f), 2.0f);
    EXPECT_EQ(Prefs::GetInt("volume", 5), 5);

    // Setting a key again replaces value and type.
    Prefs::SetInt("name", 9);
    EXPECT_EQ(Prefs::GetInt("name"), 9);
    EXPECT_EQ(Prefs::GetString("name", "gone"), "gone");

    // An empty string is a stored value and must not be taken for a missing key, so the default
    // stays unused.
    Prefs::SetString("empty", "");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
}

TEST_F(PrefsTest, DeletesOneKeyOrAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::HasKey("a"));
    Prefs::DeleteKey("a");
    // Deleting an unknown key does nothing: it must not disturb b, which is checked below.
    Prefs::DeleteKey("never set");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, SurvivesClosingAndReopening) {
    Prefs::SetString("StorageData", "abc");
    Prefs::SetInt("StorageVersion", 12);
    Prefs::SetFloat("MusicState", 0.75f);
    Prefs::SetInt("deleted", 1);
    // The deletion has to reach the file as well, or the key would be back after the Reload.
    Prefs::DeleteKey("deleted");
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("StorageData"), "abc");
    EXPECT_EQ(Prefs::GetInt("StorageVersion"), 12);
    EXPECT_EQ(Prefs::GetFloat("MusicState"), 0.75f);
    EXPECT_FALSE(Prefs::HasKey("deleted"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / Prefs::FileName));
}

TEST_F(PrefsTest, AProcessKilledAfterSaveLosesNothing) {
    int ready[2];
    int hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    // The fork comes before this test's first Prefs call, while the fixture has left the stores
    // closed, so the child opens a connection of its own. An open SQLite connection must not be
    // carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each process closes the pipe ends it does not use. If the child kept hold[1], its read
        // from hold could not see end of file when the parent dies; if the parent kept ready[1],
        // its read would block forever should the child end early.
        close(ready[0]);
        close(hold[1]);
        Prefs::SetString("saved", "before save");
        Prefs::SetInt("number", 5);
        Prefs::Save();
        // Written after Save and expected to survive too: each write must reach the file by
        // itself, without waiting for a Save.
        Prefs::SetString("unsaved", "after save");
        const char signal = 'k';
        (void)!write(ready[1], &signal, 1);
        char ignored;
        (void)!read(hold[0], &ignored, 1);  // returns when the parent goes away
        // Leaves without static destructors or exit handlers, and keeps the child from running on
        // into the remaining tests.
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1) << "child ended before it had saved";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(hold[1]);
    // Proves that the child was ended by the signal and not by its own _exit, so no orderly
    // shutdown can have written the values.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("saved"), "before save");
    EXPECT_EQ(Prefs::GetInt("number"), 5);
    EXPECT_EQ(Prefs::GetString("unsaved"), "after save");
}

TEST_F(PrefsTest, KeysAreStoredVerbatim) {
    // The keys mix SQL quoting, LIKE wildcards, a statement placeholder, the empty key, outer
    // spaces, non-ASCII text and a pair differing only in case. The explicit length 10 keeps the
    // zero byte and what follows it; a plain literal would end at "nul".
    const std::string keys[] = {
        "plain", "it's",       "\"quoted\"", "'); DROP TABLE entries; --",   "%",     "_", "a%", "?1",
        "",      "  spaced  ", "键",         std::string("nul\0inside", 10), "Plain",
    };
    for (size_t i = 0; i < std::size(keys); ++i) Prefs::SetInt(keys[i], static_cast<int>(i));
    Prefs::Reload();
    for (size_t i = 0; i < std::size(keys); ++i) {
        // The default -1 is no index, so a lost key cannot pass for a stored one. Merged keys show
        // up too: if case were ignored, "plain" would read 12, written last for "Plain", instead
        // of 0.
        EXPECT_EQ(Prefs::GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
    }
    // Taken as a pattern, "%" would match every key. That "a%" remains shows an exact comparison,
    // and that "nul" is absent shows that the key with the zero byte was not cut short.
    Prefs::DeleteKey("%");
    EXPECT_FALSE(Prefs::HasKey("%"));
    EXPECT_TRUE(Prefs::HasKey("a%"));
    EXPECT_FALSE(Prefs::HasKey("nul"));
}

TEST_F(PrefsTest, ALargeValueIsReplacedWholeAndSurvivesReopening) {
    Prefs::SetString("before", "kept");
    // Each value is 3 << 20 = 3145728 bytes of one letter, so remains of an earlier write would
    // show as an 'a' or 'b' among the 'c's.
    for (const char fill : {'a', 'b', 'c'}) Prefs::SetString("local_bi", std::string(3u << 20, fill));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("local_bi"), std::string(3u << 20, 'c'));
    EXPECT_EQ(Prefs::GetString("before"), "kept");
}

TEST_F(PrefsTest, WritesFromAnotherThreadTakeTurnsWithTheMainThread) {
    std::thread writer([] {
        for (int i = 0; i < 50; ++i)
            Prefs::SetString("worker", std::string(10000, static_cast<char>('a' + i % 26)));
    });
    // Both loops write at the same time, but each to its own key, so the final values do not
    // depend on how the writes interleave.
    for (int i = 0; i < 50; ++i) Prefs::SetInt("main", i);
    writer.join();
    EXPECT_EQ(Prefs::GetInt("main"), 49);
    // The last turn is i = 49, and 49 % 26 = 23 gives the letter 'x'. The join above makes sure
    // that this write is done.
    EXPECT_EQ(Prefs::GetString("worker"), std::string(10000, static_cast<char>('a' + 49 % 26)));
}

TEST_F(PrefsTest, FollowsThePersistentDataFolder) {
    Prefs::SetInt("here", 1);
    // The test does not create this folder itself; it has to exist once a value has been set
    // there.
    const std::filesystem::path other = Folder() / "other";
    Application::SetPersistentDataPath(other.string());
    // No Reload follows the change of path, so the store must notice the new folder by itself and
    // not answer from the old file.
    EXPECT_FALSE(Prefs::HasKey("here"));
    Prefs::SetInt("there", 2);
    EXPECT_TRUE(std::filesystem::exists(other / Prefs::FileName));
    Application::SetPersistentDataPath(Folder().string());
    EXPECT_EQ(Prefs::GetInt("here"), 1);
    EXPECT_FALSE(Prefs::HasKey("there"));
}

TEST_F(PrefsTest, AnUnusableStoreLogsAndGivesDefaults) {
    // A regular file stands where the folder should be, so no store file can be created beneath it
    // and opening fails.
    const std::filesystem::path blocked = Folder() / "blocked";
    { std::ofstream(blocked) << "a file where the folder should be"; }
    Application::SetPersistentDataPath(blocked.string());
    Log::Capture log;
    Prefs::SetString("key", "value");
    EXPECT_EQ(Prefs::GetString("key", "default"), "default");
    EXPECT_FALSE(Prefs::HasKey("key"));
    Prefs::Save();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefs write failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefs save failed"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "is damaged")) << "a store that cannot be opened is no damage";
}

// A store file half of which is gone: the rest of a store of many keys, its log copied in first.
void WriteHalfAStore(const std::filesystem::path& file) {
    // 400 values of 500 bytes make about 200000 bytes, so the file spans many database pages and
    // halving it removes whole pages of content.
    for (int i = 0; i < 400; ++i) Prefs::SetString("key " + std::to_string(i), std::string(500, 'v'));
    Prefs::Save();
    Prefs::Reload();
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

TEST_F(PrefsTest, ADamagedFileIsSetAsideAndANewOneMade) {
    const std::filesystem::path file = Folder() / Prefs::FileName;
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* reason;
    } cases[] = {
        {"random bytes", [&] { std::ofstream(file) << "not a database, but somebody's data"; },
         "file is not a database"},
        {"half a file", [&] { WriteHalfAStore(file); }, "database disk image is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the store before its folder is removed; an open connection would go on working
        // with the deleted file. Emptying the folder also lets the backup number start at 1 again
        // for each case.
        Prefs::Reload();
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        c.damage();
        const std::uintmax_t damagedSize = std::filesystem::file_size(file);
        Log::Capture log;
        // This read is the first access, so it is what opens the store and meets the damage. It is
        // then answered from the new, empty store, which is why no failed read may be logged
        // below.
        EXPECT_FALSE(Prefs::HasKey("key 399"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("prefs.sqlite is damaged (sqlite ")));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "it is kept as prefs.sqlite.damaged-1 and a new one is made: "
                                                  "what it held (the save, the payment and credit journals"));
        EXPECT_FALSE(log.Contains(LogLevel::Error, "Prefs read failed"));
        // The equal size shows that the damaged file was moved aside whole, not truncated or
        // overwritten.
        EXPECT_EQ(std::filesystem::file_size(Folder() / "prefs.sqlite.damaged-1"), damagedSize);

        Prefs::SetInt("after", 2);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("after"), 2) << "the new store keeps what is written";
    }
    // The folder still holds damaged-1 from the last case, so this second damage must take the
    // next free number. Here a write, not a read, meets the damage first, and its value has to
    // land in the new store.
    Prefs::Reload();
    std::ofstream(file, std::ios::trunc) << "damaged once more";
    Prefs::SetInt("again", 3);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "prefs.sqlite.damaged-2")) << "the earlier backup stays";
    EXPECT_EQ(Prefs::GetInt("again"), 3);
}

TEST_F(PrefsTest, IsOwnerOnly) {
    // With an empty umask nothing is masked off at creation, so the mode 0600 has to come from the
    // store itself. The umask belongs to the whole process and is put back right after the write.
    const mode_t previous = umask(0);
    Prefs::SetInt("key", 1);
    umask(previous);
    struct stat status {};
    ASSERT_EQ(stat((Folder() / Prefs::FileName).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace engine::testing_prefs
