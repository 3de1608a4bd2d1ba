/*
 * Runs the online picture loader against a local server, covering its texture and sprite forms,
 * its fallback from small to full picture and the file cache beneath them. The fixture's Load
 * turns the callback into a returned list, so a test can check both the outcome and how often it
 * was reported. Tests plant cache files or clear the recorded requests before a load to tell disk
 * from network. The wide picture is 6 by 3 and the tall one 2 by 5, so the size shows which one
 * was decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "deco_fixture.h"
#include "platform/engine/Sprite.h"

namespace fs = std::filesystem;

namespace {

class OnlineImgTest : public DecoFixture {
public:
    // Public because ExpectLoaded, outside the class, takes it. Width and height are 0 when the
    // callback brought no texture.
    struct Loaded {
        bool success;
        int width;
        int height;
    };

protected:
    // Loads the picture as a texture and waits for its one callback.
    std::vector<Loaded> Load(const std::string& url, bool force = false) {
        std::vector<Loaded> results;
        OnlineImgManager::Instance().LoadImage(
            url,
            [&results](bool success, const std::shared_ptr<engine::Texture2D>& texture) {
                results.push_back({success, texture ? texture->Width() : 0, texture ? texture->Height() : 0});
            },
            force);
        // The result is not checked here: if the wait gives up, the list is empty and the caller's
        // size check fails.
        RunUntil([&] { return !results.empty(); });
        // A few more frames, so that a mistaken second callback would land in the list too.
        Frames(3);
        return results;
    }

    std::string PictureUrl(const std::string& path) const { return server.Url(path); }
    void ServePicture(const std::string& path, const std::string& fixture) { server.SetBody(path, Fixture(fixture)); }
    // Asks the loader for the file name, so the tests do not depend on how it is built from the
    // address.
    std::string CacheFile(const std::string& url) { return OnlineImgManager::Instance().CacheFileOf(url); }
};

void ExpectLoaded(const std::vector<OnlineImgTest::Loaded>& results, int width, int height) {
    // Guards the indexing below. A failed assertion returns from this helper only; the calling
    // test carries on.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].success);
    EXPECT_EQ(results[0].width, width);
    EXPECT_EQ(results[0].height, height);
}

TEST_F(OnlineImgTest, APictureDownloadedOnceIsServedFromRoomImgAfterwards) {
    ServePicture("/designs/7/result.png", "wide.png");
    const std::string url = PictureUrl("/designs/7/result.png");
    ExpectLoaded(Load(url), 6, 3);
    EXPECT_EQ(fs::path(CacheFile(url)).parent_path(), DownloadFolder() / "room_img");
    EXPECT_EQ(ReadFile(CacheFile(url)), Fixture("wide.png"));

    // A new run finds the file by its address alone.
    OnlineImgManager::Instance().Reset();
    // Forgets the first download's request, so that an empty list below means the second load
    // stayed on disk.
    server.ClearRequests();
    ExpectLoaded(Load(url), 6, 3);
    EXPECT_TRUE(server.Requests().empty());

    // A forced update downloads again and overwrites the file.
    ServePicture("/designs/7/result.png", "tall.png");
    ExpectLoaded(Load(url, true), 2, 5);
    EXPECT_EQ(ReadFile(CacheFile(url)), Fixture("tall.png"));
}

TEST_F(OnlineImgTest, AddressesEndingInTheSameSegmentKeepTheirOwnFiles) {
    ServePicture("/a/pic.png", "wide.png");
    ServePicture("/b/pic.png", "tall.png");
    ExpectLoaded(Load(PictureUrl("/a/pic.png")), 6, 3);
    ExpectLoaded(Load(PictureUrl("/b/pic.png")), 2, 5);
    EXPECT_NE(CacheFile(PictureUrl("/a/pic.png")), CacheFile(PictureUrl("/b/pic.png")));
    server.ClearRequests();
    // Loaded again after the other picture was stored: if both addresses shared a file, this would
    // come back as 2 by 5.
    ExpectLoaded(Load(PictureUrl("/a/pic.png")), 6, 3);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(OnlineImgTest, ACachedFileThatDoesNotDecodeIsDownloadedAgain) {
    ServePicture("/designs/cut.png", "wide.png");
    const std::string url = PictureUrl("/designs/cut.png");
    const std::string whole = Fixture("wide.png");
    // Half a picture is a file that exists and has content but cannot be decoded, so its presence
    // alone must not count as a cache hit.
    WriteFile(CacheFile(url), whole.substr(0, whole.size() / 2));
    ExpectLoaded(Load(url), 6, 3);
    EXPECT_EQ(ReadFile(CacheFile(url)), whole);
}

TEST_F(OnlineImgTest, FailuresCallBackOnceWithNothing) {
    // Not on the server: no file is left.
    const std::string missing = PictureUrl("/designs/missing.png");
    const auto notFound = Load(missing);
    ASSERT_EQ(notFound.size(), 1u);
    EXPECT_FALSE(notFound[0].success);
    EXPECT_FALSE(fs::exists(CacheFile(missing)));

    // The server sends something that is no picture.
    server.SetBody("/designs/text.png", "not a picture");
    // The transfer itself succeeds here; the failure comes from decoding the body.
    const auto garbled = Load(PictureUrl("/designs/text.png"));
    ASSERT_EQ(garbled.size(), 1u);
    EXPECT_FALSE(garbled[0].success);

    // An error on the way (no texture factory) still calls back.
    ServePicture("/designs/ok.png", "wide.png");
    // Comes last because the factory is a static that stays null for the rest of the test, and the
    // failures above should come from the data instead.
    Texture2DFactory::Instance = nullptr;
    const auto noFactory = Load(PictureUrl("/designs/ok.png"));
    ASSERT_EQ(noFactory.size(), 1u);
    EXPECT_FALSE(noFactory[0].success);
}

TEST_F(OnlineImgTest, SpriteFormFillsItsHandleAndADisposedHandleStaysSilent) {
    ServePicture("/designs/s.png", "wide.png");
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // The callback's parameter type selects the sprite form, which returns a handle at once and
    // fills it when the picture is ready.
    auto handle = OnlineImgManager::Instance().LoadImage(
        PictureUrl("/designs/s.png"),
        [&](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            EXPECT_TRUE(success);
            sprites.push_back(sprite);
        },
        false);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(RunUntil([&] { return !sprites.empty(); }));
    ASSERT_TRUE(sprites[0]);
    EXPECT_EQ(sprites[0]->GetRect(), (engine::Rect{0, 0, 6, 3}));
    EXPECT_EQ(sprites[0]->Pivot(), glm::vec2(0, 0));
    EXPECT_EQ(handle->GetInstance(), sprites[0]);

    int late = 0;
    auto disposed = OnlineImgManager::Instance().LoadImage(
        PictureUrl("/designs/other.png"), [&](bool, const std::shared_ptr<engine::Sprite>&) { ++late; }, false);
    // Disposed before a frame has run, so the callback has not had its turn yet.
    disposed->Dispose();
    ServePicture("/designs/other.png", "tall.png");
    // Waits for the picture's file, then a little longer, so that a callback from the finished
    // download would have had time to raise the counter.
    RunUntil([&] { return fs::exists(CacheFile(PictureUrl("/designs/other.png"))); });
    Frames(3);
    EXPECT_EQ(late, 0);
}

TEST_F(OnlineImgTest, SmallPictureFallsBackToTheFullOne) {
    ServePicture("/designs/full.png", "tall.png");
    RoomDetail design;
    // This address is never served, so the small picture fails. That failure must not reach the
    // callback: the one result expected is a success with height 5, the full picture's.
    design.set_small_result_img_url(PictureUrl("/designs/small.png"));
    design.set_result_img_url(PictureUrl("/designs/full.png"));
    std::vector<std::pair<bool, int>> results;
    OnlineImgManager::Instance().LoadSmallBigImage(
        design,
        [&](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            results.emplace_back(success, sprite ? static_cast<int>(sprite->GetRect().height) : 0);
        },
        false);
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    Frames(3);
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, 5}}));
}

}  // namespace
