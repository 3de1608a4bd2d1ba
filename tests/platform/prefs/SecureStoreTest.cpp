/*
 * Checks SecureStore, a store of named texts in a SQLite file apart from Prefs, with every file it
 * makes readable and writable by the owner alone. Unlike the Prefs setters, Set and Delete report
 * success, and Get tells an absent name (nullopt) from an empty text. The tests run on
 * TempDataFolder, and the permission tests look at the files while the store is still open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempDataFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SecureStore.h"

namespace engine::testing_prefs {
namespace {

using SecureStoreTest = TempDataFolder;

// Returns the permission bits without the file type. If stat fails, the test is marked as failed
// and the zeroed struct gives 0, which does not match the expected 0600.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777;
}

TEST_F(SecureStoreTest, SetsGetsAndDeletesTextByName) {
    EXPECT_EQ(SecureStore::Get("token"), std::nullopt);
    EXPECT_TRUE(SecureStore::Set("token", "t-1"));
    EXPECT_TRUE(SecureStore::Set("refreshToken", ""));
    EXPECT_TRUE(SecureStore::Set("token", "t-2"));
    EXPECT_EQ(SecureStore::Get("token"), "t-2");
    EXPECT_EQ(SecureStore::Get("refreshToken"), "") << "an empty text is stored, not absent";
    EXPECT_TRUE(SecureStore::Delete("token"));
    // Deleting an absent name counts as success; false is left for a store that cannot be used, as
    // in the blocked folder test.
    EXPECT_TRUE(SecureStore::Delete("never set"));
    EXPECT_EQ(SecureStore::Get("token"), std::nullopt);
}

TEST_F(SecureStoreTest, SurvivesReopeningAndKeepsNamesVerbatim) {
    // "Token" is also written by another test as "token"; here the names carry quotes, SQL text
    // and a wildcard, and each value contains its name, so a mix-up would show.
    const std::string names[] = {"tokenExpire", "it's", "\"; DELETE FROM entries; --", "%", "Token"};
    for (const std::string& name : names) ASSERT_TRUE(SecureStore::Set(name, "value of " + name));
    SecureStore::Reload();
    for (const std::string& name : names) EXPECT_EQ(SecureStore::Get(name), "value of " + name);
}

TEST_F(SecureStoreTest, IsOwnerOnlyWhateverTheUmask) {
    const mode_t previous = umask(0);
    const bool stored = SecureStore::Set("token", "secret");
    umask(previous);
    ASSERT_TRUE(stored);
    const std::filesystem::path file = Folder() / SecureStore::FileName;
    EXPECT_EQ(ModeOf(file), 0600u);
    // SQLite keeps its write-ahead log and the shared index beside the database while it is open.
    // The log can hold the entries themselves, so it needs the same mode, and a Reload before this
    // loop could remove both files.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path journal = file.string() + suffix;
        ASSERT_TRUE(std::filesystem::exists(journal)) << suffix;
        EXPECT_EQ(ModeOf(journal), 0600u) << suffix;
    }
}

TEST_F(SecureStoreTest, NarrowsAnExistingFileToOwnerOnly) {
    const std::filesystem::path file = Folder() / SecureStore::FileName;
    { std::ofstream created(file); }
    // Sets the mode explicitly, because the mode at creation depends on the umask. The file is
    // empty, which SQLite takes for a new database and not for damage.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_TRUE(SecureStore::Set("token", "secret"));
    EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(SecureStoreTest, AFailureIsLoggedWithoutTheValue) {
    const std::filesystem::path blocked = Folder() / "blocked";
    { std::ofstream(blocked) << "x"; }
    Application::SetPersistentDataPath(blocked.string());
    Log::Capture log;
    EXPECT_FALSE(SecureStore::Set("token", "SECRET-VALUE"));
    EXPECT_EQ(SecureStore::Get("token"), std::nullopt);
    EXPECT_FALSE(SecureStore::Delete("token"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SecureStore write failed"));
    // The text given to Set must not appear in the captured log, even though the failure itself is
    // reported.
    EXPECT_FALSE(log.Contains("SECRET-VALUE"));
}

TEST_F(SecureStoreTest, IsAFileOfItsOwnApartFromTheSettings) {
    ASSERT_TRUE(SecureStore::Set("token", "secret"));
    // The same name in both stores: neither this write nor the DeleteAll below may reach the
    // secure entry.
    Prefs::SetString("token", "legacy");
    EXPECT_EQ(SecureStore::Get("token"), "secret");
    Prefs::DeleteAll();
    EXPECT_EQ(SecureStore::Get("token"), "secret");
    EXPECT_TRUE(std::filesystem::exists(Folder() / SecureStore::FileName));
}

TEST_F(SecureStoreTest, ADamagedFileIsSetAsideOwnerOnlyAndANewOneMade) {
    const std::filesystem::path file = Folder() / SecureStore::FileName;
    std::ofstream(file) << "random bytes";
    Log::Capture log;
    // The first Set meets the damaged file and still succeeds, since it goes to the new store made
    // in its place.
    EXPECT_TRUE(SecureStore::Set("token", "t-1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "secure.sqlite is damaged (sqlite "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the login tokens among them) is not carried over"));
    EXPECT_EQ(SecureStore::Get("token"), "t-1");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(Folder() / "secure.sqlite.damaged-1"), 0600u) << "the old tokens stay the owner's";
}

}  // namespace
}  // namespace engine::testing_prefs
