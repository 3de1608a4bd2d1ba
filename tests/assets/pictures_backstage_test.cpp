/*
 * Tests the background download queue from both ends: what the queueing calls put into it, and how
 * the frame pump then works it off. The first test replaces the queue's data sources with lambdas
 * and compares whole batches of tasks without starting one. The second runs frames against a local
 * server and watches the queue shrink as network type and foreground downloads change. The queue
 * is a singleton, so sources are installed before the calls that read them, and TakeQueue empties
 * it between batches.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/tables/TableManager.h"
#include "deco_fixture.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Sprite.h"

namespace fs = std::filesystem;
using Task = BackStageDownLoadManager::DownLoadTaskProp;
using RESTYPE = BackStageDownLoadManager::RESTYPE;

namespace {

class BackStageTest : public DecoFixture {
protected:
    // The loader is set through a static function, so without this reset it would outlast the test
    // and feed its fixed rows to later ones.
    ~BackStageTest() override { MirelSDK::TableManager::SetTextAssetLoader(nullptr); }

    static BackStageDownLoadManager& Queue() { return BackStageDownLoadManager::Instance(); }

    // The four task fields under test, in a form with equality. Comparing vectors of these also
    // checks the order of the tasks, not just their presence.
    struct Queued {
        RESTYPE type;
        std::string url;
        bool resumable;
        std::optional<std::string> md5;
        bool operator==(const Queued&) const = default;
    };
    // Copies the tasks out before Reset drops them, so each expectation sees only what was queued
    // since the previous call.
    static std::vector<Queued> TakeQueue() {
        std::vector<Queued> queued;
        for (const Task& task : Queue().Queue()) queued.push_back({task.Restype, task.FullUrl, task.NeedDownFromPoint, task.Md5});
        Queue().Reset();
        return queued;
    }
    // The name runs through all three fields: "r1" gives the thumbnail ui/remotedyn/r1_thumb.ab,
    // the scene scene/remotedyn/r1.ab and the hash "r1-md5", so a mixed-up field shows in the
    // comparison.
    static Room MakeRoom(const std::string& name) {
        Room room;
        room.set_thumbnail_full_url("ui/remotedyn/" + name + "_thumb.ab");
        room.set_resource_full_url("scene/remotedyn/" + name + ".ab");
        room.set_resource_md5(name + "-md5");
        return room;
    }
    static std::string Dyn(const std::string& relative) { return PathManager::GetFullUrlFormResPath(relative); }
};

TEST_F(BackStageTest, QueueingReadsTheCachesAndTablesAndStartsNothing) {
    // Rooms, goods and solutions, in that order. The room source answers nullopt for a list that
    // has not arrived, which must queue nothing; VotingRoom takes that path below.
    BackStageDownLoadSources::Install(
        {[](ChapterListType type) -> std::optional<std::vector<Room>> {
             if (type == ChapterListType::LiveRoom) return std::vector<Room>{MakeRoom("r1"), MakeRoom("r2")};
             if (type == ChapterListType::PastRoom) return std::vector<Room>{MakeRoom("p1")};
             return std::nullopt;
         },
         [] { return std::vector<BackStageDownLoadSources::GoodsUrls>{{"ui/remotedyn/g.ab", "ui/remotedyn/gl.ab", "scene/remotedyn/g.ab"}}; },
         [] { return std::vector<BackStageDownLoadSources::SolutionUrls>{{"http://pics/full.jpg", "http://pics/small.jpg"}}; }});
    // Picks the row by the end of the path: the promotionpacktime table yields pt.ab and any other
    // table yields pl.ab, so the two promotion tables can be told apart in the queue.
    MirelSDK::TableManager::SetTextAssetLoader([](const std::string& path) -> std::shared_ptr<engine::TextAsset> {
        const std::string rows = path.ends_with("promotionpacktime") ? R"([{"id":1,"BackGroundPicUrl":"ui/remotedyn/pt.ab"}])"
                                                                     : R"([{"id":2,"BackGroundPicUrl":"ui/remotedyn/pl.ab"}])";
        return std::make_shared<engine::TextAsset>(path, engine::crypto::Bytes(rows.begin(), rows.end()), true);
    });

    Queue().DownLoadRoomPic(ChapterListType::None);
    Queue().DownLoadRoomPic(ChapterListType::VotingRoom);  // not sent by the server yet
    EXPECT_TRUE(TakeQueue().empty());

    Queue().DownLoadRoomPic(ChapterListType::LiveRoom);
    Queue().DownLoadRoomPic(ChapterListType::PastRoom);
    EXPECT_EQ(TakeQueue(), (std::vector<Queued>{{RESTYPE::AbRes, Dyn("ui/remotedyn/r1_thumb.ab"), false, {}},
                                                {RESTYPE::AbRes, Dyn("ui/remotedyn/r2_thumb.ab"), false, {}},
                                                {RESTYPE::AbRes, Dyn("ui/remotedyn/p1_thumb.ab"), false, {}}}));
    // Only the live rooms appear here, although the past list has p1. Unlike the thumbnails, these
    // tasks may resume from a partial file and carry the room's hash.
    Queue().DownLoadRoom3DRes();
    EXPECT_EQ(TakeQueue(), (std::vector<Queued>{{RESTYPE::AbRes, Dyn("scene/remotedyn/r1.ab"), true, "r1-md5"},
                                                {RESTYPE::AbRes, Dyn("scene/remotedyn/r2.ab"), true, "r2-md5"}}));
    // Three calls are compared as one batch, so the expected list also fixes call order, and
    // within the promotion packs the promotionpacktime row before the other.
    Queue().DownLoadGoods2DRes();
    Queue().DownLoadGoods3DRes();
    Queue().DownLoadPromotPackPck();
    EXPECT_EQ(TakeQueue(), (std::vector<Queued>{{RESTYPE::AbRes, Dyn("ui/remotedyn/g.ab"), false, {}},
                                                {RESTYPE::AbRes, Dyn("ui/remotedyn/gl.ab"), false, {}},
                                                {RESTYPE::AbRes, Dyn("scene/remotedyn/g.ab"), false, {}},
                                                {RESTYPE::AbRes, Dyn("ui/remotedyn/pt.ab"), false, {}},
                                                {RESTYPE::AbRes, Dyn("ui/remotedyn/pl.ab"), false, {}}}));
    Queue().DownLoadPersonalSolutionImage();
    // Neither the null entry nor the empty second address yields a task, so this call adds just
    // other.jpg.
    Queue().DownLoadSolutionRes({{std::nullopt, BackStageDownLoadSources::SolutionUrls{"http://pics/other.jpg", ""}}});
    EXPECT_EQ(TakeQueue(), (std::vector<Queued>{{RESTYPE::JpegRes, "http://pics/full.jpg", false, {}},
                                                {RESTYPE::JpegRes, "http://pics/small.jpg", false, {}},
                                                {RESTYPE::JpegRes, "http://pics/other.jpg", false, {}}}));
    // The frames give a transfer that queueing might have started time to reach the server.
    Frames(3);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BackStageTest, PumpRunsOnWifiOneTaskAtATimeAndResumesAfterForegroundDownloads) {
    const std::string cached = server.Url("/pics/cached.png");
    const std::string slow = server.Url("/pics/slow.png");
    const std::string missing = server.Url("/pics/missing.png");
    // With its cache file already in place, the first task should be passed over without a
    // request.
    WriteFile(OnlineImgManager::Instance().CacheFileOf(cached), Fixture("wide.png"));
    server.SetBody("/pics/slow.png", Fixture("tall.png"));
    // The delay keeps this download in flight long enough for the queue size to be checked while
    // it runs.
    server.SetFaults("/pics/slow.png", testsupport::LoopbackFaults{.delay = std::chrono::milliseconds(100)});
    server.SetBody("/pics/foreground.png", Fixture("wide.png"));
    ServeSprite("prefetched");
    BackStageDownLoadSources::Install({{}, [] {
                                           return std::vector<BackStageDownLoadSources::GoodsUrls>{
                                               {"ui/remotedyn/prefetched.ab", "", ""}};
                                       }, {}});
    Queue().DownLoadSolutionRes({{BackStageDownLoadSources::SolutionUrls{cached, ""},
                                  BackStageDownLoadSources::SolutionUrls{slow, ""},
                                  BackStageDownLoadSources::SolutionUrls{missing, ""}}});
    Queue().DownLoadGoods3DRes();  // only the 2D paths are set: an empty path is dropped when its turn comes
    Queue().DownLoadGoods2DRes();
    // Three solution pictures, one empty 3D path, then the 2D pair of prefetched.ab and an empty
    // path: 3 + 1 + 2 = 6. Goods paths are queued even when empty, unlike the solution addresses.
    const std::size_t queued = Queue().Queue().size();
    ASSERT_EQ(queued, 6u);

    // Mobile data: allowed, but nothing starts and nothing is dropped.
    UseWifi(false);
    Queue().StartTask();
    Frames(5);
    EXPECT_TRUE(Queue().CanDown());
    EXPECT_EQ(Queue().Queue().size(), queued);

    // Wi-Fi again: a StartTask while already allowed does not pump...
    UseWifi(true);
    Queue().StartTask();
    Frames(5);
    EXPECT_EQ(Queue().Queue().size(), queued);
    EXPECT_TRUE(server.Requests().empty());

    // ...the end of a foreground download does.
    bool foreground = false;
    OnlineImgManager::Instance().DownloadImage(server.Url("/pics/foreground.png"), [&](bool ok) { foreground = ok; }, true);
    // The foreground download blocks the queue within the call itself, before a frame has run.
    EXPECT_FALSE(Queue().CanDown());
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsTo("/pics/slow.png").empty(); }));
    EXPECT_TRUE(foreground);
    // A task leaves the queue when it starts, not when it finishes: 6 less the cached and slow
    // pictures leaves the missing one, two empty paths and the sprite.
    EXPECT_EQ(Queue().Queue().size(), 4u);  // the cached picture was skipped; the slow one is in flight

    // The drained queue shows that the failed download and the empty paths did not stall the pump;
    // the file shows that the sprite queued behind them arrived.
    ASSERT_TRUE(RunUntil([&] { return Queue().Queue().empty() && fs::exists(LocalFile(SpritePath("prefetched"))); }));
    Frames(5);
    EXPECT_TRUE(server.RequestsTo("/pics/cached.png").empty());
    EXPECT_EQ(ReadFile(OnlineImgManager::Instance().CacheFileOf(slow)), Fixture("tall.png"));
    EXPECT_FALSE(fs::exists(OnlineImgManager::Instance().CacheFileOf(missing)));

    // A foreground resource request pauses the prefetch until it ends.
    ServeSprite("shown");
    std::vector<std::shared_ptr<engine::Object>> assets;
    auto handle = manager.GetRes<engine::Sprite>(SpriteUrl("shown"), [&](const auto& asset) { assets.push_back(asset); });
    EXPECT_FALSE(Queue().CanDown());
    ASSERT_TRUE(RunUntil([&] { return !assets.empty(); }));
    EXPECT_TRUE(Queue().CanDown());
}

}  // namespace
