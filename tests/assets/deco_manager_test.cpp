/*
 * Tests how decoration assets are requested, downloaded, cached and released, using real bundles
 * on a loopback server. A request returns a handle; the file is downloaded if needed, its bundle
 * is loaded, and the asset goes to the callback and into a cache record that counts its handles.
 * Disposing a handle lowers the count, and a later clean-up removes unused records. The work
 * advances only while frames run, so tests start requests, run frames until the callbacks arrive,
 * and then check callbacks, server requests, local files and cache records together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/deco/DecoModelLoader.h"
#include "deco_fixture.h"
#include "framework/model/ModelLoaderHook.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Sprite.h"

namespace fs = std::filesystem;
using testsupport::LoopbackFaults;

namespace {

class DecoManagerTest : public DecoFixture {
protected:
    // The count is a minimum: this returns as soon as it is reached. A surplus call shows up only
    // if the test runs on, for instance with Settle, and then checks the exact number.
    bool RunUntilCalled(const Received& received, std::size_t count = 1) {
        return RunUntil([&] { return received.assets.size() >= count; });
    }
    // Runs until the download queues are idle, then a few frames more for late callbacks.
    void Settle() {
        // There are two independent queues, the DownloadManager and the plain one of the fixture,
        // and each has both waiting and running work. All four numbers must be zero, or a file
        // could still be on its way.
        RunUntil([&] {
            return DownloadManager::Instance()->DownloadThreads() == 0 &&
                   DownloadManager::Instance()->PendingCount() == 0 && downloads.PendingCount() == 0 &&
                   downloads.CurrentDownloadCount() == 0;
        });
        Frames(5);
    }
};

TEST_F(DecoManagerTest, PathsOfServerRelativeResources) {
    const std::string base = server.Url("/") + "android";
    EXPECT_EQ(PathManager::GetFullUrlFormResPath("ui/remotedyn/a.ab"), base + "/DynRes/ui/remotedyn/a.ab");
    EXPECT_EQ(PathManager::GetActivityFullUrlByRelativePath("ev/a.ab"), base + "/activities/ev/a.ab");
    // An empty path stays empty instead of turning into the address of the DynRes folder.
    EXPECT_EQ(PathManager::GetFullUrlFormResPath(""), "");
    // The way back removes the server base and "DynRes", so the local copy lies directly below the
    // download folder.
    EXPECT_EQ(PathManager::GetRelativePathByFullUrl(base + "/DynRes/ui/a.ab"), "ui/a.ab");
    EXPECT_EQ(PathManager::GetLocalSavePathByFullUrl(base + "/DynRes/ui/a.ab"),
              FilePathTools::DownloadFolder() + "/ui/a.ab");

    struct Case {
        std::string relative;
        bool accepted;
    };
    // The path must stay below the download folder: "ui/../../a.ab" enters one folder and leaves
    // two, ending up outside. Absolute paths, empty segments and an empty path are refused as
    // well.
    for (const Case& c : std::vector<Case>{{"ui/a.ab", true},
                                           {"../a.ab", false},
                                           {"ui/../../a.ab", false},
                                           {"/etc/a.ab", false},
                                           {"ui//a.ab", false},
                                           {"", false}}) {
        EXPECT_EQ(PathManager::GetLocalSavePathByRelativePath(c.relative).has_value(), c.accepted) << c.relative;
    }
    // An address of another server keeps its scheme and host, which never make a local path.
    EXPECT_FALSE(PathManager::GetLocalSavePathByFullUrl("http://other.example/DynRes/a.ab"));

    EXPECT_TRUE(PathManager::ListGetInitResPath().empty());
    // Names may be separated by a comma, a line break or both, here with Windows line ends. Each
    // is lower-cased and put below "scene/", and the gap between comma and line break adds no
    // empty entry.
    WriteFile(BuiltinFolder() / "CustomConfig/CopyToAppPackage.txt", "Room_A.ab,\r\nroom_b.AB");
    EXPECT_EQ(PathManager::ListGetInitResPath(), (std::vector<std::string>{"scene/room_a.ab", "scene/room_b.ab"}));
}

TEST_F(DecoManagerTest, MissingSpriteIsDownloadedVerifiedLoadedThenServedFromTheCache) {
    // The hash is that of the packed bundle as it lies on the server, so it can be compared with
    // the downloaded file below.
    const std::string md5 = ServeSprite("sofa");
    Received first;
    auto handle = manager.GetRes<engine::Sprite>(SpriteUrl("sofa"), first.Record(), nullptr, true, md5);
    ASSERT_TRUE(handle);
    // Nothing is cached or on disk yet, so the callback cannot come before GetRes returns.
    EXPECT_TRUE(first.assets.empty());
    ASSERT_TRUE(RunUntilCalled(first));
    // Running on gives a wrong second callback the chance to arrive before the exact count is
    // checked.
    Settle();
    ASSERT_EQ(first.assets.size(), 1u);
    const auto sprite = std::dynamic_pointer_cast<engine::Sprite>(first.assets[0]);
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->HasLiveTexture());
    EXPECT_EQ(AssetUtils::BuildFileMd5(LocalFile(SpritePath("sofa")).string()), md5);
    EXPECT_EQ(manager.FindCached(SpritePath("sofa"))->refCount, 1);
    EXPECT_THAT(events, ::testing::ElementsAre(Event{BiEventHome::GAME_EVENT_DOWNLOAD_START, "sofa.ab"},
                                               Event{BiEventHome::GAME_EVENT_DOWNLOAD_FINISH, "sofa.ab"}));

    // Cached: the callback runs before GetRes returns, nothing is sent, the disk is not read.
    server.ClearRequests();
    // With the local file gone, the second request can only succeed from memory.
    fs::remove(LocalFile(SpritePath("sofa")));
    Received second;
    auto again = manager.GetRes<engine::Sprite>(SpriteUrl("sofa"), second.Record(), nullptr, true, md5);
    ASSERT_EQ(second.assets.size(), 1u);
    // Both handles share one sprite object; only the count in its record grows.
    EXPECT_EQ(second.assets[0], first.assets[0]);
    EXPECT_EQ(manager.FindCached(SpritePath("sofa"))->refCount, 2);

    // After the last handle is released the sprite stays cached until a clean-up removes it.
    handle->Dispose();
    again->Dispose();
    EXPECT_EQ(manager.FindCached(SpritePath("sofa"))->refCount, 0);
    Received third;
    // A count of zero does not remove the record, so this request is still answered at once, and
    // the check below covers all requests since the list was cleared.
    auto late = manager.GetRes<engine::Sprite>(SpriteUrl("sofa"), third.Record());
    EXPECT_EQ(third.assets.size(), 1u);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DecoManagerTest, EveryFailureCallsBackOnceWithNothing) {
    struct Case {
        std::string name;
        std::function<std::string()> serve;  // the md5 to ask for
        bool resumable;
    };
    // Each case breaks a different stage. "badmd5" serves a good bundle but asks for another hash;
    // the two 404 cases serve nothing, once per kind of download; "garbled" is not enciphered;
    // "notabundle" is enciphered but holds no bundle; "wrongtype" is a proper bundle with a model
    // where a sprite is asked for.
    const std::vector<Case> cases = {
        {"badmd5", [this] { ServeSprite("badmd5"); return std::string(32, '0'); }, true},
        {"missing404", [] { return std::string(32, '0'); }, true},
        {"plain404", [] { return std::string(); }, false},
        {"garbled",
         [this] {
             Serve("DynRes/" + SpritePath("garbled"), Pattern(100));
             return std::string();
         },
         false},
        {"notabundle",
         [this] {
             const std::string plain = Pattern(64);
             // Enciphering the filler moves the failure on from deciphering to reading the content
             // as a bundle.
             const auto enciphered = EncryptDecrypt::EncryptBytes(engine::crypto::Bytes(plain.begin(), plain.end()));
             Serve("DynRes/" + SpritePath("notabundle"), engine::crypto::ToText(*enciphered));
             return std::string();
         },
         false},
        {"wrongtype",
         [this] {
             Pack("ui/remotedyn", "wrongtype", {{"wrongtype.json", Fixture("chair.json")}},
                  ServerFolder() / "android/DynRes");
             return std::string();
         },
         false},
    };
    for (const Case& c : cases) {
        const std::string md5 = c.serve();
        Received received;
        auto handle = manager.GetRes<engine::Sprite>(SpriteUrl(c.name), received.Record(), nullptr, c.resumable, md5);
        // The request itself is accepted, so a handle comes back and the failure is reported
        // through the callback alone.
        ASSERT_TRUE(handle) << c.name;
        EXPECT_TRUE(RunUntilCalled(received)) << c.name;
        // Needed for the "once" in the test's name: a second callback would come in these frames.
        Settle();
        ASSERT_EQ(received.assets.size(), 1u) << c.name;
        EXPECT_FALSE(received.assets[0]) << c.name;
        // A failed load leaves no cache record behind that a later request could mistake for the
        // asset.
        EXPECT_FALSE(manager.FindCached(SpritePath(c.name))) << c.name;
    }
    EXPECT_THAT(events, ::testing::Contains(Event{BiEventHome::GAME_EVENT_DOWNLOAD_FAILURE, "badmd5.ab"}));
}

TEST_F(DecoManagerTest, EmptyOrEscapingAddressesCallBackAtOnceWithoutAHandleOrARequest) {
    const std::string base = server.Url("/") + "android/DynRes/";
    // The third address has a double slash after "DynRes", so its relative part is the absolute
    // path "/etc/passwd". The second climbs out of the folder, and the last belongs to another
    // server.
    for (const std::string& url : {std::string(), base + "../Version.txt", base + "/etc/passwd",
                                   std::string("http://other.example/a.ab")}) {
        Received received;
        EXPECT_FALSE(manager.GetRes<engine::Sprite>(url, received.Record())) << url;
        // No frame has run yet, so the callback must have come from inside GetRes. The caller gets
        // null in both ways: no handle and no asset.
        ASSERT_EQ(received.assets.size(), 1u) << url;
        EXPECT_FALSE(received.assets[0]) << url;

        std::vector<bool> results;
        manager.Download(NewDecoAssetManager::RESTYPE::DynRes, url, [&](bool ok) { results.push_back(ok); }, true,
                         "x");
        EXPECT_EQ(results, std::vector<bool>{false}) << url;
    }
    // A request that was queued by mistake would be sent during these frames.
    Frames(3);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DecoManagerTest, AHandleDisposedBeforeItsDownloadEndsNeverCallsBackAndTheFileStays) {
    ServeSprite("slow");
    // The delay keeps the transfer running long enough for Dispose to come first.
    server.SetFaults(ServerPath("DynRes/" + SpritePath("slow")), LoopbackFaults{.delay = std::chrono::milliseconds(200)});
    Received received;
    auto handle = manager.GetRes<engine::Sprite>(SpriteUrl("slow"), received.Record());
    // This gives up the callback, not the transfer: the file still arrives and can serve later
    // requests.
    handle->Dispose();
    ASSERT_TRUE(RunUntil([&] { return fs::exists(LocalFile(SpritePath("slow"))); }));
    Settle();
    EXPECT_TRUE(received.assets.empty());
    // Nobody holds the asset any more, so it is not put into the cache either.
    EXPECT_FALSE(manager.FindCached(SpritePath("slow")));
}

TEST_F(DecoManagerTest, ConcurrentRequestsShareOneDownloadAndAllGetTheirAsset) {
    const std::string md5 = ServeSprite("shared");
    std::vector<std::string> order;
    // The name is captured by value because each callback runs after its loop turn has ended.
    for (const std::string who : {"first", "second"}) {
        manager.Download(NewDecoAssetManager::RESTYPE::DynRes, SpriteUrl("shared"),
                         [&order, who](bool ok) { order.push_back(who + (ok ? " ok" : " failed")); }, true, md5);
    }
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
    // The callbacks run in the order of the requests, although both wait for the same transfer.
    EXPECT_EQ(order, (std::vector<std::string>{"first ok", "second ok"}));
    EXPECT_EQ(server.RequestsTo(ServerPath("DynRes/" + SpritePath("shared"))).size(), 2u);  // one HEAD, one GET

    // Two requests of one file that load its bundle at the same time both get the sprite.
    Received a;
    Received b;
    // The file with this hash is already on disk, so both requests go on to loading the bundle,
    // where the second meets the first one's load still under way.
    auto first = manager.GetRes<engine::Sprite>(SpriteUrl("shared"), a.Record(), nullptr, true, md5);
    auto second = manager.GetRes<engine::Sprite>(SpriteUrl("shared"), b.Record(), nullptr, true, md5);
    ASSERT_TRUE(RunUntil([&] { return a.assets.size() == 1 && b.assets.size() == 1; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(a.assets[0]));
    EXPECT_EQ(a.assets[0], b.assets[0]);
    // The two loads end in a single record that counts both handles.
    EXPECT_EQ(manager.FindCached(SpritePath("shared"))->refCount, 2);
}

TEST_F(DecoManagerTest, LocalFilesAreCheckedOrTrustedByTheKindOfDownload) {
    struct Case {
        std::string name;
        bool resumable;
        bool localIsCurrent;
        bool expectRequest;
    };
    // A resumable download compares the local file's hash with the one asked for and fetches it
    // again if they differ. A plain one accepts any file that exists, so "plainold" succeeds with
    // its old content and without a request.
    for (const Case& c : std::vector<Case>{{"same", true, true, false},
                                           {"differs", true, false, true},
                                           {"plainold", false, false, false}}) {
        const std::string md5 = ServeSprite(c.name);
        const fs::path local = LocalFile(SpritePath(c.name));
        const std::string served = ReadFile(ServerFolder() / "android/DynRes" / SpritePath(c.name));
        WriteFile(local, c.localIsCurrent ? served : std::string("outdated"));
        // Only requests made by the download itself may count for this case.
        server.ClearRequests();
        std::vector<bool> results;
        manager.Download(NewDecoAssetManager::RESTYPE::DynRes, SpriteUrl(c.name),
                         [&](bool ok) { results.push_back(ok); }, c.resumable, md5);
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); })) << c.name;
        EXPECT_EQ(results, std::vector<bool>{true}) << c.name;
        EXPECT_EQ(!server.Requests().empty(), c.expectRequest) << c.name;
        // The two conditions are joined before the choice is made: "same" and "differs" end with
        // the served bytes, and only "plainold" keeps "outdated".
        EXPECT_EQ(ReadFile(local), c.expectRequest || c.localIsCurrent ? served : "outdated") << c.name;
    }
}

TEST_F(DecoManagerTest, ActivityResourceComesFromItsActivityFolderAndIsStoredWithoutIt) {
    Serve("activities/7/ev/banner.ab", "banner bytes");
    std::vector<bool> results;
    // The address is built without the activity, and the last argument adds it:
    // "activities/ev/banner.ab" is requested as "activities/7/ev/banner.ab". The local path leaves
    // out both parts and is just "ev/banner.ab".
    manager.Download(NewDecoAssetManager::RESTYPE::ActivityRes, PathManager::GetActivityFullUrlByRelativePath("ev/banner.ab"),
                     [&](bool ok) { results.push_back(ok); }, true, Md5("banner bytes"), "7");
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ReadFile(LocalFile("ev/banner.ab")), "banner bytes");
    EXPECT_FALSE(server.RequestsTo(ServerPath("activities/7/ev/banner.ab")).empty());
}

TEST_F(DecoManagerTest, TrimEveryThreeSecondsKeepsTheThreeReleasedLast) {
    const std::vector<std::string> names = {"t0", "t1", "t2", "t3", "t4"};
    std::vector<std::shared_ptr<ResObject>> handles;
    Received received;
    for (const std::string& name : names) {
        ServeSprite(name);
        // The handles are kept so that each can be released at a chosen moment; all of them report
        // to the same list.
        handles.push_back(manager.GetRes<engine::Sprite>(SpriteUrl(name), received.Record()));
    }
    ASSERT_TRUE(RunUntilCalled(received, names.size()));
    // Released in the order t3, t0, t4, t1, t2, a frame apart.
    for (int index : {3, 0, 4, 1, 2}) {
        handles[index]->Dispose();
        handles[index]->Dispose();  // a second Dispose releases nothing more
        // The frame in between gives each record its own release time, which the trimming below
        // needs to rank them.
        Frames(1);
    }
    for (const std::string& name : names) EXPECT_EQ(manager.FindCached(SpritePath(name))->refCount, 0) << name;
    // Runs three seconds' worth of frames. The two extra ones cover the fraction lost in the cast,
    // so the periodic trim is sure to have happened.
    Frames(static_cast<int>(3.0f / kFrameTime) + 2);
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (manager.FindCached(SpritePath(name))) kept.push_back(name);
    }
    // The last three released were t4, t1 and t2. The list follows the order of the names, hence
    // t1, t2, t4.
    EXPECT_EQ(kept, (std::vector<std::string>{"t1", "t2", "t4"}));

    // With a count of zero, no unused record is spared.
    manager.CleanUnusedAsset(0);
    for (const std::string& name : names) EXPECT_FALSE(manager.FindCached(SpritePath(name))) << name;
}

TEST_F(DecoManagerTest, RecordsReleasedAtTheSameTimeAreTrimmedToTheCount) {
    const std::vector<std::string> names = {"s0", "s1", "s2", "s3", "s4"};
    std::vector<std::shared_ptr<ResObject>> handles;
    Received received;
    for (const std::string& name : names) {
        ServeSprite(name);
        handles.push_back(manager.GetRes<engine::Sprite>(SpriteUrl(name), received.Record()));
    }
    ASSERT_TRUE(RunUntilCalled(received, 5));
    // No frame passes between these calls, so all five records carry the same release time.
    for (auto& handle : handles) handle->Dispose();
    manager.CleanUnusedAsset(NewDecoAssetManager::savedAssetOnClean);
    int kept = 0;
    for (const std::string& name : names) kept += manager.FindCached(SpritePath(name)) ? 1 : 0;
    // With equal times it is open which records survive, so only their number is checked. Trimming
    // by a time limit alone would keep or drop all five together.
    EXPECT_EQ(kept, 3);
}

TEST_F(DecoManagerTest, HandleCountsItsRecordOnceAndRefusesASecond) {
    auto record = std::make_shared<AssetData>();
    // A hand-made record lets the handle be tested without the manager, a server or a bundle.
    record->asset = std::make_shared<engine::Sprite>("s", nullptr, engine::Rect{}, glm::vec2());
    int ready = 0;
    ResObject handle([&](const std::shared_ptr<engine::Object>& asset) {
        ready += 1;
        EXPECT_EQ(asset, record->asset);
    });
    handle.Load(record);
    // The second Load must neither count again nor call back again, or one Dispose could not bring
    // the count back to zero.
    handle.Load(record);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(handle.GetInstance(), record->asset);
    // Lets engine time move on, so that the release time stored by Dispose is greater than zero.
    Frames(3);
    handle.Dispose();
    handle.Dispose();
    EXPECT_EQ(record->refCount, 0);
    EXPECT_GT(record->lastUsingTime, 0.0f);
    EXPECT_FALSE(handle.GetInstance());
    // A disposed handle refuses a record. If it counted here, no later Dispose would release it
    // and the record could not be cleaned up.
    handle.Load(record);
    EXPECT_EQ(record->refCount, 0);
}

TEST_F(DecoManagerTest, AHandleMayBeDisposedFromItsOwnCallback) {
    auto record = std::make_shared<AssetData>();
    record->asset = std::make_shared<engine::Sprite>("s", nullptr, engine::Rect{}, glm::vec2());
    auto seen = std::make_shared<std::vector<std::shared_ptr<engine::Object>>>();
    // The callback is written before the handle exists, so it reaches the handle through this
    // pointer, which is set before Load.
    ResObject* owner = nullptr;
    ResObject handle([&owner, seen](const std::shared_ptr<engine::Object>& asset) {
        owner->Dispose();
        seen->push_back(asset);  // the callback's own captures are still alive here
    });
    owner = &handle;
    handle.Load(record);
    EXPECT_EQ(seen->size(), 1u);
    EXPECT_TRUE(handle.Disposed());
    // Load adds one and the Dispose inside its callback takes it away. Load must not count again
    // after the callback returns.
    EXPECT_EQ(record->refCount, 0);
}

TEST_F(DecoManagerTest, ModelLoaderGivesAFreshCopyPerRequestAndDisposeDestroysIt) {
    // Puts the model loader behind ModelLoaderHook, which is global; the last line of the test
    // removes it again.
    DecoModelLoader::Install();
    ServeModel("chair");
    // These references do not keep a model alive: one tests false once its object is destroyed,
    // which the Dispose check below relies on.
    std::vector<engine::Ref<engine::SceneObject>> reports;
    auto report = [&](engine::Ref<engine::SceneObject> model) { reports.push_back(model); };
    auto first = ModelLoaderHook::GetRes(ModelUrl("chair"), report, nullptr, false, "");
    ASSERT_TRUE(first);
    ASSERT_TRUE(RunUntil([&] { return reports.size() == 1; }));
    ASSERT_TRUE(reports[0]);
    // The suffix shows that the caller gets a copy and not the loaded template itself.
    EXPECT_EQ(reports[0]->Name(), "chair(Clone)");

    auto second = ModelLoaderHook::GetRes(ModelUrl("chair"), report, nullptr, false, "");
    EXPECT_EQ(reports.size(), 1u);  // a template is loaded again, never served from the cache
    ASSERT_TRUE(RunUntil([&] { return reports.size() == 2; }));
    ASSERT_TRUE(reports[1]);
    // Each request has its own model, so one caller can change or destroy it without touching the
    // other's.
    EXPECT_NE(reports[0], reports[1]);

    first->Dispose();
    // The destruction is checked after one frame, and only the first handle's copy is gone.
    Frames(1);
    EXPECT_FALSE(reports[0]);
    EXPECT_TRUE(reports[1]);

    // A sprite is no model.
    ServeSprite("notamodel");
    // The request is accepted, and the wrong type shows up later as a callback with an empty
    // model.
    auto wrong = ModelLoaderHook::GetRes(SpriteUrl("notamodel"), report, nullptr, false, "");
    ASSERT_TRUE(RunUntil([&] { return reports.size() == 3; }));
    EXPECT_FALSE(reports[2]);
    ModelLoaderHook::Install(nullptr);
}

TEST_F(DecoManagerTest, DummyMaterialBundleLoadsOnceAndIsKept) {
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };
    manager.LoadDummyMaterialAssetBundle(record);
    // A bundle that is not there is reported at once, before any frame, and the failure is not
    // kept.
    EXPECT_EQ(results, std::vector<bool>{false});  // not in the download folder yet: a later call tries again

    // The empty folder name puts "dummymaterial.ab" straight into the download folder, which is
    // where it is looked for.
    Pack("", "dummymaterial", {{"materials.txt", Fixture("materials.txt")}}, DownloadFolder());
    manager.LoadDummyMaterialAssetBundle(record);
    // This call comes while the first load may still be running; it waits for the same bundle and
    // still gets a callback of its own.
    manager.LoadDummyMaterialAssetBundle(record);
    ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
    ASSERT_TRUE(manager.DummyMaterialAssetBundle());
    EXPECT_FALSE(manager.DummyMaterialAssetBundle()->IsUnloaded());
    // The bundle is loaded by now, so the callback runs inside the call and no frame is needed.
    manager.LoadDummyMaterialAssetBundle(record);
    EXPECT_EQ(results.size(), 4u);
    EXPECT_TRUE(results.back());
}

TEST_F(DecoManagerTest, ClearDownloadDirDeletesTheDynamicFoldersAndEmptiesTheCache) {
    ServeSprite("cleared");
    Received received;
    auto handle = manager.GetRes<engine::Sprite>(SpriteUrl("cleared"), received.Record());
    ASSERT_TRUE(RunUntilCalled(received));
    // Only the "remotedyn" folders are dynamic content. This file has to go with its folder, while
    // "configs.ab" lies outside them and has to stay.
    WriteFile(LocalFile("scene/remotedyn/room.ab"), "room");
    WriteFile(LocalFile("configs.ab"), "kept");
    manager.ClearDownloadDir();
    EXPECT_FALSE(fs::exists(LocalFile("ui/remotedyn")));
    EXPECT_FALSE(fs::exists(LocalFile("scene/remotedyn")));
    EXPECT_TRUE(fs::exists(LocalFile("configs.ab")));
    // The handle above is still held, so the cache is emptied regardless of the count.
    EXPECT_FALSE(manager.FindCached(SpritePath("cleared")));
}

}  // namespace
