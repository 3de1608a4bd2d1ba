#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main/EmbeddedGameServer.h"
#include "assets/bundles/FilePathTools.h"
#include "net/save/LocalSave.h"
#include "net/save/RijndaelManager.h"
#include "platform/json/Json.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"
#include "play_route_fixture.h"
#include "route_end_checks.h"

namespace fs = std::filesystem;
using MirelSDK::LocalSave;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// What the first start after a damage shows on its way, as a player tool script; every road but those
// ending in a box that sends the player back (to start again, or to the login screen) ends at the room list.
namespace road {
constexpr const char* kToTheRoomList =
    "tap UILogin/BtnPlaygame\nwindow UIChapterSelect @3000\nframes 300\nstack\n";
const std::string kLogin = std::string("window UILogin @3000\nprivacy unseen\n") + kToTheRoomList;
// The stored settings lost with the privacy agreement: asked again.
const std::string kPrivacy = std::string("window UILogin @3000\nprivacy agree\n") + kToTheRoomList;
// The start-up's retry box, whose Retry goes on to the login screen.
const std::string kRetryBox = "window UIMsgBox @3000\nstack\ntap UIMsgBox/BtnSure\n" + kLogin;
const std::string kStartAgain = "window UIMsgBox @3000\ntext Please start the game again.\nstack\n";
const std::string kStartAgainAtTheLogin = kStartAgain;
const std::string kStartAgainAfterPlay =
    "window UILogin @3000\nprivacy unseen\ntap UILogin/BtnPlaygame\n" + kStartAgain;
// The stored login revoked by the server: its box, which leads back to the login screen.
const std::string kLoginRevokedAfterPlay =
    "window UILogin @3000\nprivacy unseen\ntap UILogin/BtnPlaygame\nwindow UIMsgBox @3000\n"
    "text Your account was used on another device.\nstack\ntap UIMsgBox/BtnSure\nwindow UILogin @3000\n"
    "frames 300\nstack\n";
}  // namespace road

// One file of the data folder damaged between two starts.
struct Damage {
    const char* file;
    const char* damage;
    std::function<void()> apply;
    const char* logged;  // a line the first start after it logs; empty: none expected
    const std::string& firstStart = road::kLogin;
};

// A player who played the tutorial room to the room list; then, one row at a time, the data folder as that
// play left it, one file damaged, and the client started twice with the player tool, each a process of its
// own: the first start recovers (through a box where the row says so), the second goes from the login
// screen to the room list as any later start does, never back into the tutorial room. The server's copy of
// the player's progress is never lowered.
class DamagedFilesTest : public PlayRouteFixture {
protected:
    ~DamagedFilesTest() override { fs::remove_all(Played()); }

    void PlayTheTutorialAndKeepTheFolder() {
        ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
        ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList());
        // The server's copy caught up with the local save: what a lost local save can be given back.
        ASSERT_TRUE(player_.PlayUntil(
            [] {
                const auto save = MirelSDK::StorageManager::Instance();
                return save->RemoteVersionACK() == save->LocalVersion() && !save->syncLock;
            },
            routeend::FramesFor(40.0f)));
        ASSERT_NO_FATAL_FAILURE(StopClientCleanly());
        CloseTheStores();
        fs::remove_all(Played());
        fs::copy(DataFolder(), Played(), fs::copy_options::recursive);
        player_id_ = routeend::RoutePlayer(Server());
        const auto copy = Server().Profiles().Find(player_id_);
        ASSERT_TRUE(copy);
        played_ = *copy;
    }

    // Each row from the folder the tutorial left.
    void PlayEachRow(const std::vector<Damage>& rows) {
        for (const Damage& row : rows) {
            SCOPED_TRACE(Name(row));
            fs::remove_all(DataFolder());
            fs::copy(Played(), DataFolder(), fs::copy_options::recursive);
            ASSERT_NO_FATAL_FAILURE(row.apply());
            CloseTheStores();
            const size_t loginsBefore = Server().RequestsOf("CLogin").size();
            ASSERT_NO_FATAL_FAILURE(StartTwice(row));
            ExpectTheTutorialKeptOnTheServer(player_id_, played_.version());
            const auto logins = Server().RequestsOf("CLogin");
            for (size_t index = loginsBefore; index < logins.size(); ++index) {
                const auto login = std::dynamic_pointer_cast<CLogin>(logins[index].message);
                EXPECT_EQ(Server().PlayerOfDevice(login->device_id()).value_or(0), player_id_) << "the same player";
            }
        }
    }

    // The first start after the damage along the row's road, then a second start, each in a process of its
    // own; each start's road and its errors and warnings are recorded as properties of the test.
    void StartTwice(const Damage& row, ChildServer against = ChildServer::ThisOne) {
        std::string printed;
        const int first = PlayInAChildProcess(row.firstStart, printed, against);
        Record(row, "first start", printed);
        ASSERT_EQ(first, 0) << printed;
        if (*row.logged) {
            EXPECT_THAT(printed, HasSubstr(row.logged));
        }
        EXPECT_THAT(printed, Not(HasSubstr("UIInHomeBottom"))) << "not sent back into the tutorial room";

        const int second = PlayInAChildProcess(road::kLogin, printed, against);
        Record(row, "second start", printed);
        ASSERT_EQ(second, 0) << printed;
        if (*row.logged) {
            EXPECT_THAT(printed, Not(HasSubstr(row.logged))) << "mended by the first start";
        }
        EXPECT_THAT(printed, Not(HasSubstr("UIInHomeBottom"))) << "not sent back into the tutorial room";
    }

    // The server's copy of `player` is at `version` or later and holds the guide steps the tutorial left.
    void ExpectTheTutorialKeptOnTheServer(int64_t player, uint64_t version) {
        const auto copy = Server().Profiles().Find(player);
        ASSERT_TRUE(copy) << "the server holds a copy";
        EXPECT_GE(copy->version(), version) << "the server's version is not lowered";
        const auto steps = [](const Profile& profile) {
            return engine::json::Parse(profile.json())["StorageDomora"]["guide"]["guideStepListNew"];
        };
        const auto kept = steps(*copy);
        EXPECT_FALSE(kept.empty());
        for (const auto& step : steps(played_))
            EXPECT_NE(std::find(kept.begin(), kept.end(), step), kept.end()) << "guide step " << step.dump();
    }

    static fs::path Bundle(const std::string& name) { return fs::path(FilePathTools::DownloadFolder()) / name; }
    static void WriteBytes(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    static void Halve(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
    // 16 bytes inverted where the file holds the stored save, as a bad sector there would leave it.
    static void InvertSixteenBytesOfTheSave(const fs::path& file) {
        const std::string save = engine::Prefs::GetString(LocalSave::kStorageData, "").substr(0, 64);
        CloseTheStores();
        std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
        const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        const size_t at = save.size() == 64 ? bytes.find(save) : std::string::npos;
        ASSERT_NE(at, std::string::npos) << "the stored save is in the file";
        std::string inverted = bytes.substr(at + 24, 16);
        for (char& byte : inverted) byte = static_cast<char>(~byte);
        stream.seekp(static_cast<std::streamoff>(at + 24));
        stream.write(inverted.data(), 16);
    }
    static std::string RandomBytes() {
        std::mt19937 random(64);
        std::string bytes(4096, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        return bytes;
    }
    // A stored value of the save replaced, as a damaged disk or another program would leave it.
    static void StoreSaveValue(const char* key, const std::string& value) {
        MirelSDK::RijndaelManager::Instance();
        engine::Prefs::SetString(key, value);
    }
    static void CloseTheStores() {
        engine::Prefs::Reload();
        engine::SecureStore::Reload();
    }

    int64_t player_id_ = 0;
    Profile played_;

private:
    fs::path Played() const { return DataFolder().string() + "-played"; }
    static std::string Name(const Damage& row) { return std::string(row.file) + ", " + row.damage; }

    // "<row>: <start>" is the road the start took (its steps' outcomes), "<row>: <start> log" its errors
    // and warnings, each once.
    void Record(const Damage& row, const std::string& start, const std::string& printed) {
        std::set<std::string> logged;
        std::string steps;
        std::string log;
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);) {
            // A damaged file's bytes quoted in a log line stay out of the report.
            for (char& byte : line) {
                if (static_cast<unsigned char>(byte) < 0x20 || static_cast<unsigned char>(byte) >= 0x7f) byte = '?';
            }
            if (line.starts_with("[error]") || line.starts_with("[warning]")) {
                if (logged.insert(line).second) log += (log.empty() ? "" : " | ") + line;
            } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line.front()))) {
                steps += (steps.empty() ? "" : " | ") + line;
            } else if (line.starts_with("  ") && line.find(" on ") != std::string::npos) {
                steps += ";" + line.substr(1);  // the window stack
            }
        }
        RecordProperty(Name(row) + ": " + start, steps);
        RecordProperty(Name(row) + ": " + start + " log", log);
    }
};

TEST_F(DamagedFilesTest, ADamagedSaveOrSettingsStoreEndsAtTheRoomListWithTheServersCopy) {
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorialAndKeepTheFolder());
    const fs::path prefs = DataFolder() / engine::Prefs::FileName;
    const fs::path secure = DataFolder() / engine::SecureStore::FileName;
    PlayEachRow({
        {"prefs.sqlite", "random bytes", [&] { WriteBytes(prefs, RandomBytes()); },
         "prefs.sqlite is damaged (sqlite exec: file is not a database)", road::kPrivacy},
        {"prefs.sqlite", "half of it", [&] { Halve(prefs); }, "prefs.sqlite is damaged", road::kPrivacy},
        {"prefs.sqlite", "16 bytes of the save inverted", [&] { InvertSixteenBytesOfTheSave(prefs); },
         "The local save cannot be read"},
        {"prefs.sqlite", "emptied", [&] { WriteBytes(prefs, ""); }, "", road::kPrivacy},
        {"the save document", "not base64", [] { StoreSaveValue(LocalSave::kStorageData, "not base64 !"); },
         "The local save cannot be read"},
        {"the save document", "random bytes",
         [] { StoreSaveValue(LocalSave::kStorageData, "pU3KGCUwux1tEyze1iN7LtkeP3IfyxlxF0SU1kk8nVw0YL4xIB5p/tqg7ui5mX9c"); },
         "The local save cannot be read"},
        {"the save version", "does not decipher",
         [] { StoreSaveValue(LocalSave::kStorageVersion, "AAAAAAAAAAAAAAAAAAAAAA=="); },
         "The local save cannot be read"},
        {"secure.sqlite", "random bytes", [&] { WriteBytes(secure, RandomBytes()); },
         "secure.sqlite is damaged (sqlite exec: file is not a database)"},
        {"secure.sqlite", "emptied", [&] { WriteBytes(secure, ""); }, ""},
    });
}

TEST_F(DamagedFilesTest, ADamagedBundleOrVersionFileIsFetchedAgainAndTheStartEndsAtTheRoomList) {
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorialAndKeepTheFolder());
    const fs::path versionFile = Bundle("Version.txt");
    PlayEachRow({
        {"configs.ab", "random bytes", [&] { WriteBytes(Bundle("configs.ab"), RandomBytes()); },
         "the bundle configs.ab is damaged", road::kRetryBox},
        {"ui/login.ab", "random bytes", [&] { WriteBytes(Bundle("ui/login.ab"), RandomBytes()); },
         "the bundle ui/login.ab is damaged", road::kStartAgainAtTheLogin},
        {"ui/login.ab", "half of it", [&] { Halve(Bundle("ui/login.ab")); }, "the bundle ui/login.ab is damaged",
         road::kStartAgainAtTheLogin},
        {"ui/lobby.ab", "emptied", [&] { WriteBytes(Bundle("ui/lobby.ab"), ""); }, "the bundle ui/lobby.ab is damaged",
         road::kStartAgainAfterPlay},
        {"Version.txt", "random bytes", [&] { WriteBytes(versionFile, RandomBytes()); },
         "Version.txt is no version file"},
        {"Version.txt", "emptied", [&] { WriteBytes(versionFile, ""); }, "Version.txt is no version file"},
    });
}

// The embedded server's own state lost: each start serves itself, as the executable does. The new state
// knows neither the player nor its tokens: the first start's stored login is refused (the box of a login
// used elsewhere, back to the login screen); the second logs in anew by its device and gives the new
// state's copy the progress of its local save.
TEST_F(DamagedFilesTest, TheEmbeddedServersDamagedStateIsSetAsideAndTheLocalSaveGivesTheNewOneItsProgress) {
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorialAndKeepTheFolder());
    const std::string device = routeend::LoginDevice(Server());
    const Damage row{"localserver.sqlite", "random bytes", [] {}, "localserver.sqlite is damaged",
                     road::kLoginRevokedAfterPlay};
    RestartServer([&](const fs::path& state) {
        WriteBytes(state / EmbeddedGameServer::kStateFile, RandomBytes());
        StartTwice(row, ChildServer::ItsOwn);
    });
    const auto player = Server().PlayerOfDevice(device);
    ASSERT_TRUE(player) << "the new state knows the device";
    ExpectTheTutorialKeptOnTheServer(*player, 0);
}

}  // namespace
