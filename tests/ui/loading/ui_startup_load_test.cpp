/*
 * Plays the start-up loading screen from its creation to the main scene and checks what it copies,
 * downloads and shows on the way. The fixture packs one release at run time and puts the same
 * bytes in the app package and on the resource server, so an unaltered start downloads no bundle.
 * A test alters a piece of that setup, calls StartScreen and plays frames until the screen
 * reference turns empty, which marks a finished load, or until a message box opens, which marks a
 * paused one. Tests that go on after a box first repair the cause and then press its button, which
 * runs the load again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../UITestWindows.h"
#include "BundlePacker.h"
#include "VersionFileWriter.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/download/DownloadManager.h"
#include "assets/version/VersionManager.h"
#include "framework/GlobalData.h"
#include "framework/events/EventManager.h"
#include "game/GameTestSupport.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeName.h"
#include "platform/json/Json.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "social/others.pb.h"
#include "support/LocalServerFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/dialogs/UIMsgBoxStack.h"
#include "ui/guide/UIGuideController.h"
#include "ui/loading/UIGameLoadController.h"

namespace {

namespace Events = MirelSDK::SDKEvents;
using Screen = UIGameLoadController;
namespace fs = std::filesystem;

constexpr const char* kRelease = "v1_0_0";

// The start-up screen over the shipped windows, against the local game server and a loopback resource
// server. The app package holds the packed windows as its initial packet; the server holds the same
// release (its version file, bundles, path map and the path map's checksum). A stand-in of the SDK event
// handler accepts a Newest version.
class StartupLoadTest : public UIWindowsFixture {
protected:
    // The order matters. The locale file and the windows must be in place before PackRelease packs
    // the content folder, and the resource server must be running by then because its URL is
    // written into the settings. The screen itself is left to each test, which can still change
    // files or faults first.
    StartupLoadTest() : session(DataFolder()) {
        MirelSDK::APIEnvironment::Reachability = [this] { return reachable ? 2 : 0; };
        // Matches the VersionCode of 7 in the settings PackRelease writes, and shows up in the
        // name of the remote version file, Version.7.txt.
        MirelSDK::APIEnvironment::AndroidVersionCode = [] { return 7; };
        UseSave();
        fs::create_directories(Content() / "configs");
        fs::copy_file(SourceDir() / "content/configs/localeen.json", Content() / "configs/localeen.json");
        fs::create_directories(Builtin() / "UI");
        fs::copy_file(SourceDir() / "content/builtin/UI/UIGameLoad.json", Builtin() / "UI/UIGameLoad.json");
        ReadyWindows();
        resources.ServeFolder(ServerFolder());
        resources.Start();
        PackRelease();
        engine::Application::SetStreamingAssetsPath(PackageFolder().string());
        // The main scene is replaced by a counter, so a test can tell a single load from a
        // repeated one.
        engine::SceneManager::RegisterScene(Screen::kMainScene, [this] { ++mainSceneLoads; });
        // Only a finished check with the result Newest sets the flag. With any other result the
        // flag stays false and the screen waits at 90.
        accept_ = MirelSDK::EventManager::Instance().Subscribe<Events::CheckUpdateEvent>(
            [](const Events::CheckUpdateEvent& event) {
                if (event.checkUpdateEventType == Events::CheckUpdateEvent::CheckUpdateEventType::CHECK_UPDATE_EVENT_TYPE_FINISH &&
                    event.updateResult == MirelSDK::AppUpdateResult::Newest)
                    Screen::versionChecked = true;
            });
        // The flag is static and outlives a single screen, so a true value from an earlier load
        // would let this one pass without its version check.
        Screen::versionChecked = false;
        MirelSDK::APIManager::Instance();
        Frames(1);
    }
    ~StartupLoadTest() override {
        // The handler writes a static flag, so it must not stay subscribed for tests that come
        // later.
        MirelSDK::EventManager::Instance().Unsubscribe<Events::CheckUpdateEvent>(accept_);
        Screen::versionChecked = false;
        // The loading screen switches multi-touch off, and the setting is global, so it is put
        // back for other tests.
        engine::Input::SetMultiTouchEnabled(true);
        resources.Stop();
        MirelSDK::APIEnvironment::Reset();
    }

    fs::path PackageFolder() const { return DataFolder() / "package"; }
    fs::path ServerFolder() const { return DataFolder() / "server"; }
    fs::path ReleaseFolder() const { return ServerFolder() / "android" / kRelease; }

    // Packs the content into the package and the server's release, with the settings, the built-in
    // version file and the path map that go with them.
    void PackRelease() {
        const auto packed = bundlepack::BundlePacker::Pack({Content(), PackageFolder() / "android", {}});
        std::string paths;
        for (const auto& bundle : packed) {
            // Drops the three characters of ".ab", since the settings list paths without the
            // extension: "ui/shop.ab" becomes "ui/shop".
            const std::string name = bundle.name.substr(0, bundle.name.size() - 3);
            // Entries are joined by commas with none before the first, so two bundles give
            // {"Path":"ui/lobby",...},{"Path":"ui/shop",...}, ready to stand between the brackets
            // of Paths.
            paths += std::string(paths.empty() ? "" : ",") + R"({"Path":")" + name + R"(","InInitialPacket":true})";
        }
        WriteBuiltin("Settings/AssetConfigController.json",
                     R"({"RootVersion":")" + std::string(kRelease) +
                         R"(","VersionCode":"7","UseAssetBundle":true,"CopyBundleToDownloadPath":true,)"
                         R"("Groups":[{"GroupName":"Base","Version":"1","Paths":[)" + paths +
                         R"(],"UpdateWholeAB":true}]})");
        auto settings = engine::json::Parse(ReadText(Builtin() / "Settings/ConfigurationController.json"));
        // Both addresses lead to the loopback server, so the test does not depend on which of the
        // two is chosen.
        settings["Res_Server_URL_Beta"] = resources.Url("/");
        settings["Res_Server_URL_Release"] = resources.Url("/");
        WriteBuiltin("Settings/ConfigurationController.json", settings.dump());
        // Has to come after both settings files are written and before Groups is read below, so
        // that the version file is built from the group just written.
        ForgetSettings();
        const std::string versionText =
            bundlepack::VersionFileWriter::Write(kRelease, AssetConfigController::Instance().Groups, packed, "Default");
        // The same text becomes the built-in and the remote version file. This equality is what
        // makes an unaltered start find no bundle to fetch.
        WriteBuiltin("versionfile/Version.txt", versionText);
        for (const auto& bundle : packed) {
            fs::create_directories((ReleaseFolder() / bundle.name).parent_path());
            fs::copy_file(PackageFolder() / "android" / bundle.name, ReleaseFolder() / bundle.name);
        }
        // The remote version file lies directly under android/, whereas the bundles and the path
        // map lie one level deeper, in the folder named after the release.
        WriteServer("android/" + VersionManager::Instance()->RemoteVersionFileName(), versionText);
        const std::string pathMap = ReadText(SourceDir() / "content/streaming/pathfileother.json");
        WriteServer(std::string("android/") + kRelease + "/pathfileother.json", pathMap);
        // The checksum is the MD5 of the path map in hex, followed by a newline. The package gets
        // the same map below, so the checksum matches the copied file and the map itself is not
        // fetched.
        WriteServer(std::string("android/") + kRelease + "/pathfileother.txt", engine::crypto::Hash::Md5Hex(pathMap) + "\n");
        engine::FileBytes::Write(PackageFolder() / "android/pathfileother.json", engine::crypto::AsBytes(pathMap));
    }
    void WriteServer(const std::string& relative, const std::string& text) const {
        engine::FileBytes::Write(ServerFolder() / relative, engine::crypto::AsBytes(text));
    }
    static std::string ReadText(const fs::path& file) {
        return engine::crypto::ToText(engine::FileBytes::Read(file).value());
    }

    // Returns an empty reference if the screen could not be created. An empty reference also reads
    // as a finished load in PlayUntil, which is why the first test asserts it right after the
    // call.
    engine::Ref<Screen> StartScreen() {
        const auto object = UILoadBase::CreateScreen(engine::TypeName<Screen>());
        return object ? object->GetComponent<Screen>() : engine::Ref<Screen>{};
    }
    static std::string BoxTitle() { return Box()->TxtTitle->GetComponent<engine::Text>()->GetText(); }
    // Taps the box's button where it shows: above the loading screen, the tap reaches it.
    static void TapBoxButton() {
        const auto button = Box()->GetTransform()->Find("BtnSure")->GetSceneObject();
        const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()));
        // GetCentralPos counts from the middle of the screen and Click from a corner, so half the
        // screen size is added: on a 1000 by 2000 screen a button at (0, -200) is clicked at (500,
        // 800). A failed ASSERT leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(
            engine::EventSystem::Click(glm::vec2(UIGuideController::GetCentralPos(button)) + screen * 0.5f));
    }
    static std::string Localised(const std::string& key) {
        return LocaleConfigManager::Registered().GetLocalizedString(key);
    }
    // Counts the requests whose path ends in the suffix, so ".ab" counts all bundles and
    // "ui/shop.ab" just one. HEAD requests are left out, because a download may send one before
    // its GET and would then count twice.
    size_t Fetched(const std::string& suffix) {
        size_t count = 0;
        for (const auto& request : resources.Requests()) {
            if (request.method == "GET" && request.path.ends_with(suffix)) ++count;
        }
        return count;
    }

    fs::path DownloadFile(const std::string& relative) const { return fs::path(FilePathTools::DownloadFolder()) / relative; }
    // The path as the server sees it in a request, with a leading slash, unlike the relative paths
    // given to WriteServer. Faults are set by this form.
    std::string ReleasePath(const std::string& bundle) const { return std::string("/android/") + kRelease + "/" + bundle; }
    // Gives each bundle of the release other bytes and lists their MD5s in the remote version file.
    std::vector<std::string> ChangeInRelease(const std::vector<std::string>& bundles) {
        // Only the server's side changes. The package keeps the old bytes and the built-in version
        // file the old MD5s, so after the first-run copy these bundles differ from the remote
        // version file and are downloaded. The MD5s come back in the order of the given bundles.
        const std::string versionFile = "android/" + VersionManager::Instance()->RemoteVersionFileName();
        auto version = engine::json::Parse(ReadText(ServerFolder() / versionFile));
        std::vector<std::string> md5s;
        for (const std::string& bundle : bundles) {
            const std::string bytes = ReadText(ReleaseFolder() / bundle) + "changed";
            WriteServer(std::string("android/") + kRelease + "/" + bundle, bytes);
            md5s.push_back(engine::crypto::Hash::Md5Hex(bytes));
            // The caller does not name a group, so the hash is replaced in whichever group lists
            // the bundle. The hash must follow the bytes, or the version file would describe a
            // bundle the server no longer has.
            for (auto& [group, entry] : version["ResGroups"].items()) {
                if (entry["AssetBundles"].contains(bundle)) entry["AssetBundles"][bundle]["HashString"] = md5s.back();
            }
        }
        WriteServer(versionFile, version.dump());
        return md5s;
    }
    // Holds the reply for 400 ms after its first byte, which keeps the download running over
    // several frames so that a test can observe the progress in between.
    void SlowDown(const std::string& bundle) {
        testsupport::LoopbackFaults faults;
        faults.delayAfterBytes = 1;
        faults.delay = std::chrono::milliseconds(400);
        resources.SetFaults(ReleasePath(bundle), faults);
    }

    LocalServerSession session;
    testsupport::LoopbackServer resources;
    PictureDownloads downloads;
    // Read through the reachability callback on each query, so a test can change it while the
    // screen is running.
    bool reachable = true;
    int mainSceneLoads = 0;

private:
    // Kept so that the destructor can unsubscribe this very handler.
    std::shared_ptr<MirelSDK::IEventHandler<Events::CheckUpdateEvent>> accept_;
};

TEST_F(StartupLoadTest, AFirstStartCopiesThePacketAndEndsInTheMainScene) {
    // A leftover from an earlier install that no version file lists; it must be gone after the
    // copy.
    engine::FileBytes::Write(DownloadFile("left/over.ab"), engine::crypto::AsBytes("stale"));
    // Emptied so that an entry found at the end can only come from a map read during this load.
    GlobalData::g_pathFile.DicPathFileOther.clear();
    const auto screen = StartScreen();
    ASSERT_TRUE(screen);
    Frames(1);
    EXPECT_EQ(screen->SliderFullValue, 100u);
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_EQ(mainSceneLoads, 1);
    EXPECT_FALSE(Box());
    EXPECT_EQ(ReadText(DownloadFile("Version.txt")), ReadText(Builtin() / "versionfile/Version.txt") + "\n");
    EXPECT_TRUE(fs::exists(DownloadFile("ui/common.ab")));
    EXPECT_TRUE(fs::exists(DownloadFile("pathfileother.json")));
    EXPECT_FALSE(fs::exists(DownloadFile("left/over.ab"))) << "the download folder is emptied before the copy";
    EXPECT_TRUE(GlobalData::g_pathFile.DicPathFileOther.contains("UIMsgBox")) << "the copied path map is read";
    EXPECT_FALSE(CapturedLog().Contains("PathFile: cannot read"));
    EXPECT_FALSE(VersionManager::Instance()->IsNeedCopyFilesToDownloadPath()) << "a second start copies nothing";
    EXPECT_TRUE(Screen::versionChecked);
    EXPECT_EQ(session.Received<CGetConfig>().size(), 1u);
    EXPECT_EQ(Fetched(".ab"), 0u) << "the packet is the release";
    EXPECT_EQ(Fetched("pathfileother.json"), 0u) << "the checksum matches";
    EXPECT_EQ(Fetched("pathfileother.txt"), 1u);
}

// A bundle the first-run copy could not bring out of the package is left out of the local version file, so
// the same run's update fetches it.
TEST_F(StartupLoadTest, ABundleTheFirstRunCopyMissedIsFetchedInTheSameRun) {
    // Removed after packing, so the built-in version file still lists a bundle that the package no
    // longer holds.
    fs::remove(PackageFolder() / "android/ui/shop.ab");
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_FALSE(Box());
    EXPECT_EQ(mainSceneLoads, 1);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "the packed bundle ui/shop.ab could not be copied"));
    EXPECT_EQ(Fetched("ui/shop.ab"), 1u);
    // Together with the line above, this shows that the missed bundle was the only one fetched.
    EXPECT_EQ(Fetched(".ab"), 1u);
    EXPECT_TRUE(fs::exists(DownloadFile("ui/shop.ab")));
    EXPECT_NE(ReadText(DownloadFile("Version.txt")).find("\"ui/shop.ab\""), std::string::npos)
        << "recorded once fetched";
}

// A version file that cannot be fetched leaves a line saying why and ends in the retry box.
TEST_F(StartupLoadTest, AVersionFileThatCannotBeFetchedIsLoggedAndEndsInTheRetryBox) {
    const std::string versionFile = "android/" + VersionManager::Instance()->RemoteVersionFileName();
    const std::string kept = ReadText(ServerFolder() / versionFile);
    fs::remove(ServerFolder() / versionFile);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    EXPECT_EQ(BoxTitle(), Localised("&key.UI_NTWORKOVERTIME_TItle"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "VersionManager: the version file "));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Version.7.txt could not be fetched: HTTP 404"));

    // The file must be back before the tap, because the retry asks for it again.
    WriteServer(versionFile, kept);
    ASSERT_NO_FATAL_FAILURE(TapBoxButton());
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_EQ(mainSceneLoads, 1);
}

TEST_F(StartupLoadTest, APathMapMissingFromThePackageIsTriedAgainAfterTheCopyAndFetchedFromTheServer) {
    fs::remove(PackageFolder() / "android/pathfileother.json");
    GlobalData::g_pathFile.DicPathFileOther.clear();
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "PathFile: cannot read"))
        << "read again once the version file is saved, though the copy failed";
    EXPECT_FALSE(Box()) << "loading goes on";
    EXPECT_EQ(Fetched("pathfileother.json"), 1u);
    EXPECT_TRUE(GlobalData::g_pathFile.DicPathFileOther.contains("UIMsgBox"));
    EXPECT_EQ(mainSceneLoads, 1);
}

TEST_F(StartupLoadTest, AChecksumOfTheAbortedRunArrivingAfterRetryIsIgnored) {
    // The first run's version check is refused while a stale path-map checksum is slowly on its way.
    localserver::ReplyScript refuse;
    // A non-zero error code makes the server refuse the version check, which opens the box while
    // the checksum is still under way.
    refuse.errnoCode = 1;
    session.Server().Script("CGetConfig", refuse);
    const std::string checksum = std::string("android/") + kRelease + "/pathfileother.txt";
    const std::string right = ReadText(ServerFolder() / checksum);
    // Has the length of an MD5 but does not match the path map. If the screen acted on it, it
    // would download pathfileother.json, and the count at the end would show that.
    WriteServer(checksum, std::string(32, '0') + "\n");
    testsupport::LoopbackFaults slow;
    slow.delayAfterBytes = 1;
    slow.delay = std::chrono::milliseconds(1500);
    resources.SetFaults(ReleasePath("pathfileother.txt"), slow);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    // Proves that the first run had already asked for the checksum when the box opened; otherwise
    // there would be no late reply to ignore.
    ASSERT_EQ(Fetched("pathfileother.txt"), 1u);

    WriteServer(checksum, right);
    session.Server().ClearScript("CGetConfig");
    Click(Box()->GetSceneObject(), "BtnSure");
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    // A few more frames give a late reply the chance to do harm before the counts are taken.
    Frames(3);
    // One request for each run, the aborted one and the retry.
    EXPECT_EQ(Fetched("pathfileother.txt"), 2u);
    EXPECT_EQ(Fetched("pathfileother.json"), 0u) << "the stale checksum of the first run fetched nothing";
    EXPECT_FALSE(Box());
    EXPECT_EQ(mainSceneLoads, 1);
}

TEST_F(StartupLoadTest, ChangedBundlesMoveTheBarBetweenTheMarksAndAreRecordedLocally) {
    const std::vector<std::string> changed{"ui/lobby.ab", "ui/shop.ab", "ui/ads.ab"};
    const auto md5s = ChangeInRelease(changed);
    // Slowing one bundle is enough to spread the download over many frames; without it the bar
    // could pass from 10 to 50 between two samples.
    SlowDown(changed[0]);
    const auto screen = StartScreen();
    std::set<uint32_t> seen;
    ASSERT_TRUE(PlayUntil([&] {
        // The reference is tested first, because the screen may already be gone in the frame that
        // ends the loop.
        if (screen) seen.insert(screen->LoadingProgress());
        return !screen;
    }));
    EXPECT_FALSE(Box());
    // The download step runs from 10 to 50. A value strictly inside shows that the bar moved with
    // the bundles and did not jump from one mark to the next.
    EXPECT_TRUE(std::ranges::any_of(seen, [](uint32_t value) { return value > 10 && value < 50; }));
    EXPECT_EQ(Fetched(".ab"), changed.size());
    const std::string local = ReadText(DownloadFile("Version.txt"));
    // The new MD5s in the local version file are what keep the next start from fetching the same
    // bundles again.
    for (const std::string& md5 : md5s) EXPECT_NE(local.find(md5), std::string::npos) << md5;
}

TEST_F(StartupLoadTest, AFailedBundlePausesBehindOneRetryBoxAndRetryStartsAgainFromStepOne) {
    ChangeInRelease({"ui/lobby.ab", "ui/shop.ab"});
    const std::string kept = ReadText(ReleaseFolder() / "ui/shop.ab");
    // The remote version file still lists the bundle, so its download is tried and fails while the
    // other one can succeed.
    fs::remove(ReleaseFolder() / "ui/shop.ab");
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    EXPECT_EQ(BoxTitle(), Localised("&key.UI_NTWORKDLFAILED_TItle"));
    EXPECT_EQ(Box()->TxtContent->GetComponent<engine::Text>()->GetText(), Localised("&key.UI_NTWORKDLFAILED_Content"));
    EXPECT_EQ(DownloadManager::Instance()->DownloadThreads(), 0) << "every download aborted";
    const uint32_t shown = screen->DisplayProgress();
    // Ten frames would move a running bar, so an unchanged value shows that the failure stopped
    // it.
    Frames(10);
    EXPECT_EQ(screen->DisplayProgress(), shown) << "paused";
    EXPECT_EQ(Manager().mMemoryWindows.Keys().size(), 1u) << "one box";

    WriteServer(std::string("android/") + kRelease + "/ui/shop.ab", kept);
    // Taken before the retry, as the first run may already have asked for this bundle; only a
    // higher count afterwards proves a new fetch.
    const size_t fetchedBefore = Fetched("ui/lobby.ab");
    ASSERT_NO_FATAL_FAILURE(TapBoxButton());
    EXPECT_EQ(screen->DisplayProgress(), 0u) << "the bar starts again";
    // No frame is played between the tap and this check. The files copied in the first run are
    // still there, so the load reaches the mark of 10, where the bundle downloads begin, within
    // the tap itself.
    EXPECT_EQ(screen->LoadingProgress(), 10u) << "steps 1 to 3 end at once";
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_EQ(mainSceneLoads, 1);
    EXPECT_FALSE(Box());
    EXPECT_GT(Fetched("ui/lobby.ab"), fetchedBefore) << "the aborted bundle is fetched again";
}

// A bundle whose body breaks after a good HEAD reports the break and then the failed task: one box.
TEST_F(StartupLoadTest, ABundleBrokenAfterAGoodHeadShowsOneRetryBoxAtATime) {
    ChangeInRelease({"ui/shop.ab"});
    testsupport::LoopbackFaults broken;
    // A HEAD reply has no body to cut, so only the GET that follows it breaks.
    broken.dropAfterBytes = 1;
    resources.SetFaults(ReleasePath("ui/shop.ab"), broken);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    // The second report may come a few frames after the first, so the check waits for it.
    Frames(10);
    EXPECT_TRUE(UIMsgBoxStack::Instance()->displaced.empty()) << "no second box behind the first";

    resources.ClearFaults(ReleasePath("ui/shop.ab"));
    ASSERT_NO_FATAL_FAILURE(TapBoxButton());
    Frames(2);
    // A box still open here would be a second one that had waited behind the first.
    EXPECT_FALSE(Box());
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_EQ(mainSceneLoads, 1);
}

TEST_F(StartupLoadTest, RetryWithoutNetworkWaitsFiveSecondsThenAsksAgain) {
    reachable = false;
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    EXPECT_EQ(BoxTitle(), Localised("&key.UI_NTWORKXNET_TItle"));
    Click(Box()->GetSceneObject(), "BtnSure");
    // Lets the pressed box close, so that the wait below ends on a new box and not on the old one.
    Frames(1);
    const double pressedAt = engine::Time::time();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    // Slightly under five seconds, because the clock is read one frame after the press and part of
    // the wait has then already passed.
    EXPECT_GE(engine::Time::time() - pressedAt, 4.9);
    EXPECT_EQ(BoxTitle(), Localised("&key.UI_NTWORKXNET_TItle"));

    reachable = true;
    Click(Box()->GetSceneObject(), "BtnSure");
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
}

TEST_F(StartupLoadTest, AFailedVersionCheckIsANetworkErrorAndRetrySendsTheCheckAgain) {
    localserver::ReplyScript refuse;
    refuse.errnoCode = 1;
    session.Server().Script("CGetConfig", refuse);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    EXPECT_EQ(BoxTitle(), Localised("&key.UI_NTWORKXNET_TItle"));
    session.Server().ClearScript("CGetConfig");
    Click(Box()->GetSceneObject(), "BtnSure");
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    // One check was refused and one was sent by the retry.
    EXPECT_EQ(session.Received<CGetConfig>().size(), 2u);
}

TEST_F(StartupLoadTest, AnUnacceptedVersionHoldsTheScreenAtNinety) {
    // Asks for at least version 9 and forces the update, while the app reports 7. The check
    // therefore does not end in Newest, and the handler of the fixture leaves the flag false.
    session.Server().SetClientConfig("minSupportAppVer", R"({"google": 9, "force": {"google": true}})");
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return screen->DisplayProgress() >= 90; }));
    // Far more frames than the last step would need, so a screen that only was slow would have
    // closed by now.
    Frames(100);
    EXPECT_TRUE(screen);
    EXPECT_EQ(screen->LoadingProgress(), 90u);
    EXPECT_FALSE(Screen::versionChecked);
    Screen::versionChecked = true;  // as the SDK event handler does when the player may go on
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
}

}  // namespace
