/*
 * Checks CustomDownloadSubsystem, a queue that sends plain requests and moves only when Update is
 * called. Download queues a URL, each tick starts at most one request up to the limit, and every
 * answer lands in `replies` through the callback. With `needSave` set, the body is also stored
 * below the download folder, provided the URL names a dynamic resource there. Removed and
 * cancelled requests still get a callback, but at a later tick and never inside the call that
 * dropped them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "assets/CustomDownloadSubsystem.h"
#include "assets/download/AssetAnalyticsHook.h"
#include "download_fixture.h"

namespace fs = std::filesystem;
using testsupport::LoopbackFaults;

class PlainQueueTest : public DownloadFixture {
protected:
    // `hasResponse` is kept apart from `success` because a failure is expected to pass a null
    // response. The body is copied inside the callback, so no test holds on to the response
    // pointer.
    struct Reply {
        std::string url;
        bool success;
        bool hasResponse;
        std::string body;
    };

    // A test's hook may capture its local variables by reference, so it must not stay installed
    // after the test.
    ~PlainQueueTest() override { AssetAnalyticsHook::Install(nullptr); }

    // The URL is captured by value and stored with the reply, which lets tests match answers that
    // arrive in any order.
    void Download(const std::string& url, bool needSave = false) {
        queue.Download(
            url,
            [this, url](bool success, engine::HttpResponse* response) {
                replies.push_back({url, success, response != nullptr, response ? response->Body() : ""});
            },
            needSave);
    }

    // Ticks the queue once per frame until `count` replies came.
    bool RunUntilReplies(std::size_t count) {
        // The queue does not move with the engine's frames by itself, so the condition ticks it
        // each time it is evaluated.
        return RunUntil([&] {
            queue.Update(kFrameTime);
            return replies.size() >= count;
        });
    }

    std::string DynResUrl(const std::string& relative) const {
        return server.Url("/android/DynRes/" + relative);
    }

    CustomDownloadSubsystem queue;
    std::vector<Reply> replies;
};

TEST_F(PlainQueueTest, SendsOnePerTickAndAtMostFour) {
    for (int i = 0; i < 6; ++i) {
        const std::string path = "/slow" + std::to_string(i);
        server.SetBody(path, "x");
        server.SetFaults(path, LoopbackFaults{.delay = std::chrono::seconds(5)});
        Download(server.Url(path));
    }
    // Six requests are waiting and all slots are free, yet one tick starts just one.
    queue.Update(kFrameTime);
    EXPECT_EQ(queue.CurrentDownloadCount(), 1);
    // Together with the first, this makes seven ticks, more than the six requests need. The count
    // still stops at four because the delayed replies keep the slots taken, which leaves 6 - 4 = 2
    // waiting.
    for (int i = 0; i < 6; ++i) {
        queue.Update(kFrameTime);
        Frames(1);
    }
    EXPECT_EQ(queue.CurrentDownloadCount(), CustomDownloadSubsystem::MaxDownloadCount);
    EXPECT_EQ(queue.PendingCount(), 2u);
}

TEST_F(PlainQueueTest, SavesADynamicResourceBelowTheDownloadFolder) {
    Serve("DynRes/ui/remotedyn/a.ab", "bundle bytes");
    // The part of the URL after DynRes/ becomes the path below the download folder.
    Download(DynResUrl("ui/remotedyn/a.ab"), true);

    ASSERT_TRUE(RunUntilReplies(1));
    EXPECT_TRUE(replies[0].success);
    EXPECT_EQ(replies[0].body, "bundle bytes");
    EXPECT_EQ(ReadFile(DownloadFolder() / "ui/remotedyn/a.ab"), "bundle bytes");
    EXPECT_EQ(queue.CurrentDownloadCount(), 0);
}

TEST_F(PlainQueueTest, RefusesToSaveWhatNamesNoFileBelowTheDownloadFolder) {
    // The three URLs lie outside the dynamic resources, climb out of the folder and contain an
    // empty path segment.
    server.SetBody("/other/a.ab", "x");
    Download(server.Url("/other/a.ab"), true);
    Download(DynResUrl("../../escape.ab"), true);
    Download(DynResUrl("a//b.ab"), true);

    ASSERT_TRUE(RunUntilReplies(3));
    for (const Reply& reply : replies) {
        EXPECT_FALSE(reply.success) << reply.url;
        EXPECT_FALSE(reply.hasResponse) << reply.url;
    }
    // The save path is checked before sending, so the server sees none of the three.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(fs::exists(DataFolder() / "DownLoad" / "escape.ab"));
    EXPECT_EQ(queue.CurrentDownloadCount(), 0);
}

TEST_F(PlainQueueTest, FailuresCallBackWithoutAReply) {
    std::vector<std::pair<int, std::string>> events;
    AssetAnalyticsHook::Install([&](AssetAnalyticsHook::GameEventType type, AssetAnalyticsHook::GamePosition,
                                    const std::string& status, const std::string& data1, const std::string&,
                                    const std::string&, uint64_t, bool isAuto) {
        EXPECT_EQ(status, "success");
        EXPECT_TRUE(isAuto);
        events.emplace_back(type, data1);
    });
    server.SetBody("/gone.txt", "x");
    server.SetFaults("/gone.txt", LoopbackFaults{.dropBeforeReply = true});
    Download(server.Url("/gone.txt"));
    Download(server.Url("/missing.txt"));  // 404
    Download("");

    ASSERT_TRUE(RunUntilReplies(3));
    for (const Reply& reply : replies) {
        EXPECT_FALSE(reply.success) << reply.url;
        EXPECT_FALSE(reply.hasResponse) << reply.url;
    }
    // Only the dropped connection reaches the analytics hook, with the bare file name as its data.
    // The 404 and the empty URL fail for the caller without an event.
    EXPECT_EQ(
        events,
        (std::vector<std::pair<int, std::string>>{{BiEventHome::GAME_EVENT_DOWNLOAD_FAILURE, "gone.txt"}}));
    EXPECT_EQ(queue.CurrentDownloadCount(), 0);
}

TEST_F(PlainQueueTest, RemoveTaskTakesOnlyTheFirstQueuedCopyWhichCallsBackWithFailureAtTheNextTick) {
    server.SetBody("/a", "a");
    server.SetBody("/b", "b");
    Download(server.Url("/a"));
    Download(server.Url("/b"));
    Download(server.Url("/a"));
    // The queue holds a, b, a. Removing "a" drops one copy and leaves b and the other a to run.
    queue.RemoveTask(server.Url("/a"));
    EXPECT_TRUE(replies.empty()) << "never inside the caller's own call";
    queue.Update(kFrameTime);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].url, server.Url("/a"));
    EXPECT_FALSE(replies[0].success);
    EXPECT_FALSE(replies[0].hasResponse);
    // Cleared so that RunUntilReplies counts only the answers still to come.
    replies.clear();

    ASSERT_TRUE(RunUntilReplies(2));  // both run at once, so they may finish in either order
    std::vector<std::string> urls;
    for (const Reply& reply : replies) {
        urls.push_back(reply.url);
        EXPECT_TRUE(reply.success);
    }
    EXPECT_THAT(urls, ::testing::UnorderedElementsAre(server.Url("/b"), server.Url("/a")));
    // The removed copy never reached the server.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(PlainQueueTest, CancelAllFreesTheSlotsAndKeepsTheCountExact) {
    for (const char* path : {"/r0", "/r1"}) {
        server.SetBody(path, "x");
        server.SetFaults(path, LoopbackFaults{.delay = std::chrono::milliseconds(200)});
        Download(server.Url(path));
    }
    server.SetBody("/queued", "x");
    Download(server.Url("/queued"));
    // Two ticks start /r0 and /r1, one each, while /queued is still waiting.
    queue.Update(kFrameTime);
    queue.Update(kFrameTime);
    ASSERT_EQ(queue.CurrentDownloadCount(), 2);

    queue.CancelAllDownloading();
    // The slots are free at once, although the two cancelled requests have yet to answer.
    EXPECT_EQ(queue.CurrentDownloadCount(), 0);
    EXPECT_EQ(queue.PendingCount(), 0u);
    EXPECT_TRUE(replies.empty()) << "never inside the caller's own call";
    queue.Update(kFrameTime);
    ASSERT_EQ(replies.size(), 1u) << "the queued request is answered at the next tick";
    EXPECT_EQ(replies[0].url, server.Url("/queued"));
    EXPECT_FALSE(replies[0].success);
    replies.clear();
    server.SetBody("/after", "x");
    Download(server.Url("/after"));
    queue.Update(kFrameTime);
    // The new request takes one slot. When the cancelled ones answer later they must not free a
    // slot again, or the count would end below zero.
    EXPECT_EQ(queue.CurrentDownloadCount(), 1);

    ASSERT_TRUE(RunUntilReplies(3));  // the two cancelled ones still answer, and the new one
    EXPECT_EQ(queue.CurrentDownloadCount(), 0);
    for (const Reply& reply : replies) EXPECT_NE(reply.url, server.Url("/queued"));
}
