/*
 * Drives DownloadManager against the loopback server and checks what it asks for, what it leaves
 * on disk and how often it calls back. A test serves a file, queues a download, points the
 * returned info's `url` at the server and then runs frames until the completions arrive. Nothing
 * is sent before the next frame, which is what leaves time to change the URL. A download that
 * succeeds at once makes a HEAD request and then a ranged GET into a ".temp" file, which becomes
 * the final file once its MD5 matches. Server faults steer the other tests into retries, timeouts
 * and aborts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/download/DownloadManager.h"
#include "download_fixture.h"
#include "support/ScopedHttpTimeoutScale.h"

namespace fs = std::filesystem;
using testsupport::LoopbackFaults;

namespace {

// Every completion of the downloads a test queued, by file name.
struct Completions {
    // A list for each name, not a single result, so that a callback that fires twice shows up as a
    // second entry.
    std::map<std::string, std::vector<DownloadResult>> results;

    // The callback holds a pointer to this object, so the object has to stay in place for as long
    // as a download may still complete.
    DownloadInfo::CompleteCallback Record() {
        return [this](const std::shared_ptr<DownloadInfo>& info) {
            results[info->fileName].push_back(info->result);
        };
    }
    // Counts callbacks, not names: two completions of the same file count as 2.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& [name, list] : results) count += list.size();
        return count;
    }
};

}  // namespace

class DownloadManagerTest : public DownloadFixture {
protected:
    // A file on the resource server; the tests point each download's URL at it before the next frame.
    std::string ServeBundle(const std::string& name, const std::string& content) {
        Serve(name, content);
        return ServerPath(name);
    }

    // The caller can still replace `url` on the returned info, as long as no frame has run in
    // between.
    std::shared_ptr<DownloadInfo> Download(const std::string& name, const std::string& md5) {
        return DownloadManager::Instance()->DownloadInSeconds(name, md5, completions.Record());
    }

    // The "Range" header of every GET of `path`, in order.
    std::vector<std::string> RangesAskedFor(const std::string& path) {
        // HEAD requests are left out, so the list has one entry for each attempt that got as far
        // as the transfer.
        std::vector<std::string> ranges;
        for (const auto& request : server.RequestsTo(path)) {
            if (request.method == "GET") ranges.push_back(request.Header("Range"));
        }
        return ranges;
    }

    // Uses >= so that a surplus completion ends the wait too; the tests then compare the exact
    // result lists.
    bool RunUntilCompleted(std::size_t count) {
        return RunUntil([&] { return completions.Count() >= count; });
    }

    Completions completions;
};

TEST_F(DownloadManagerTest, ResumesFromPartialFileWithRangeToTotalLength) {
    const std::string content = Pattern(50000);
    const std::string path = ServeBundle("ui/common.ab", content);
    // The partial file is a true prefix of the content, so the joined file can pass its MD5 check.
    WriteFile(DownloadFolder() / "ui/common.ab.temp", content.substr(0, 1000));
    std::vector<std::pair<int, int>> progress;
    auto info = DownloadManager::Instance()->DownloadInSeconds(
        "", "ui\\common.ab", Md5(content), completions.Record(),
        [&](int downloaded, int total) { progress.emplace_back(downloaded, total); });
    info->url = server.Url(path);

    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["ui/common.ab"], std::vector{DownloadResult::Success});
    const auto gets = server.RequestsTo(path);
    ASSERT_EQ(gets.size(), 2u);  // HEAD, then the ranged GET
    EXPECT_EQ(gets[0].method, "HEAD");
    // The range starts at the size of the partial file and ends at the total length, 50000, not at
    // the last byte's index, 49999.
    EXPECT_EQ(gets[1].Header("Range"), "bytes=1000-50000");
    ASSERT_FALSE(progress.empty());
    // Progress includes the bytes already on disk, so even the first report is above 1000.
    EXPECT_GT(progress.front().first, 1000);
    EXPECT_EQ(progress.back(), std::make_pair(50000, 50000));
    EXPECT_EQ(ReadFile(DownloadFolder() / "ui/common.ab"), content);
    EXPECT_FALSE(fs::exists(DownloadFolder() / "ui/common.ab.temp"));
    EXPECT_TRUE(info->isFinished);
    EXPECT_EQ(info->currProgress, 1.0f);
    // A download that succeeds on its first attempt uses up none of its three retries.
    EXPECT_EQ(info->retry, 3);
}

TEST_F(DownloadManagerTest, UrlOfARemoteBundleFollowsTheResourceBase) {
    // The MD5 strings in this test are never checked, since no frame runs and nothing is
    // transferred.
    auto info = Download("ui\\lobby.ab", "x");
    EXPECT_EQ(info->fileName, "ui/lobby.ab");
    EXPECT_EQ(info->url, server.Url("/") + "android//ui/lobby.ab");  // no remote version loaded: empty folder
    EXPECT_EQ(info->savePath, DownloadFolder().string() + "/ui/lobby.ab");
    EXPECT_EQ(info->tempPath, info->savePath + ".temp");

    auto dynamic =
        DownloadManager::Instance()->DownloadInSeconds("DynRes", "ui/remotedyn/a.ab", "m", nullptr, nullptr);
    // The first argument becomes the folder between the platform folder and the file's relative
    // path.
    EXPECT_EQ(dynamic->url, server.Url("/") + "android/DynRes/ui/remotedyn/a.ab");

    auto activity =
        DownloadManager::Instance()->DownloadInSeconds("7", "ui_event_0123abcd.ab", ActivityResType::Bundle);
    // The bundle name is taken apart: the part after the last underscore becomes the MD5, and
    // "ui_event" becomes the path "ui/event". The URL still uses the full name, below
    // bundles/<activity id>/.
    EXPECT_EQ(activity->fileName, "ui/event.ab");
    EXPECT_EQ(activity->fileMd5, "0123abcd");
    EXPECT_EQ(activity->url, server.Url("/") + "android/bundles/7/ui_event_0123abcd.ab");
    EXPECT_EQ(DownloadManager::Instance()->PendingCount(), 3u);
}

TEST_F(DownloadManagerTest, Md5MismatchRetriesThreeTimesThenFailsLeavingNoFile) {
    const std::string content = Pattern(30000);
    const std::string path = ServeBundle("a.ab", content);
    // The transfer itself works but delivers other bytes, so only the MD5 check can fail.
    server.SetFaults(path, LoopbackFaults{.otherBytes = true});
    auto info = Download("a.ab", Md5(content));
    info->url = server.Url(path);

    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["a.ab"], std::vector{DownloadResult::Md5Error});
    EXPECT_EQ(info->retry, 0);
    int gets = 0;
    for (const auto& request : server.RequestsTo(path)) {
        if (request.method == "GET") {
            ++gets;
            EXPECT_EQ(request.Header("Range"), "bytes=0-30000");  // every attempt starts over
        }
    }
    // One first attempt plus three retries, which takes `retry` from 3 down to 0.
    EXPECT_EQ(gets, 4);
    // "finish" is reported for each completed transfer, even when the MD5 check then rejects the
    // file.
    EXPECT_EQ(StagesOf("finish").size(), 4u);
    // The rejected ".temp" file has to go as well, or a later download would resume from wrong
    // bytes.
    EXPECT_TRUE(fs::is_empty(DownloadFolder()));
    // The condition is never met, so this just runs to its limit and gives a late second
    // completion the chance to show.
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(completions.Count(), 1u);
}

TEST_F(DownloadManagerTest, ClientTimeoutArrivesAsServerUnreachable) {
    testsupport::ScopedHttpTimeoutScale shortTimeouts(0.002);  // HEAD: 60 s becomes 120 ms
    const std::string path = ServeBundle("slow.ab", "body");
    // The reply is held back for 3000 ms, far beyond the scaled 120 ms, so each HEAD times out on
    // the client's side.
    server.SetFaults(path, LoopbackFaults{.delay = std::chrono::milliseconds(3000)});
    auto info = Download("slow.ab", Md5("body"));
    info->url = server.Url(path);

    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["slow.ab"], std::vector{DownloadResult::ServerUnreachable});
    EXPECT_EQ(StagesOf("head_timeout").size(), 4u);
    // The event's data carries the retries left: "3" on the first attempt and "0" on the fourth
    // and last.
    EXPECT_EQ(StagesOf("head_start").front().data, "3");
    EXPECT_EQ(StagesOf("head_start").back().data, "0");
}

TEST_F(DownloadManagerTest, FailingServersEndWithTheirResult) {
    struct Case {
        const char* label;
        LoopbackFaults faults;
        DownloadResult result;
    };
    const std::vector<Case> cases = {
        {"204 to HEAD", LoopbackFaults{.noContent = true}, DownloadResult::Failed},
        {"no Content-Length", LoopbackFaults{.noContentLength = true}, DownloadResult::Failed},
        {"416 to HEAD", LoopbackFaults{.rangeNotSatisfiable = true}, DownloadResult::Failed},
        {"connection closed", LoopbackFaults{.dropBeforeReply = true}, DownloadResult::ServerUnreachable},
    };
    // Each case has its own file name because completions are grouped by name. All four are queued
    // before a frame runs, and they fit into the manager's four slots together.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "case" + std::to_string(i) + ".ab";
        const std::string path = ServeBundle(name, "content");
        server.SetFaults(path, cases[i].faults);
        Download(name, Md5("content"))->url = server.Url(path);
    }
    ASSERT_TRUE(RunUntilCompleted(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "case" + std::to_string(i) + ".ab";
        // One entry for each file shows that failed attempts along the way are not passed on to
        // the caller.
        EXPECT_EQ(completions.results[name], std::vector{cases[i].result}) << cases[i].label;
        EXPECT_FALSE(fs::exists(DownloadFolder() / name)) << cases[i].label;
    }
    // A download that fails must give its slot back, or later ones would find fewer than four.
    EXPECT_EQ(DownloadManager::Instance()->DownloadThreads(), 0);
}

TEST_F(DownloadManagerTest, CompletePartialFileGets416ThenDownloadsWhole) {
    const std::string content = Pattern(20000);
    const std::string path = ServeBundle("done.ab", content);
    // The temp file already holds all 20000 bytes, so the resume offset lies one past the last
    // byte, 19999, and the server has nothing to send for it.
    WriteFile(DownloadFolder() / "done.ab.temp", content);
    auto info = Download("done.ab", Md5(content));
    info->url = server.Url(path);

    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["done.ab"], std::vector{DownloadResult::Success});
    const std::vector<std::string> ranges = RangesAskedFor(path);
    EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=20000-20000", "bytes=0-20000"}));
    // The refused range costs one retry, so 3 becomes 2, and the next attempt starts from byte 0.
    EXPECT_EQ(info->retry, 2);
    EXPECT_EQ(ReadFile(DownloadFolder() / "done.ab"), content);
}

TEST_F(DownloadManagerTest, APartialFileOfAnOlderVersionFailsItsCheckAndIsDownloadedWhole) {
    const std::string content = Pattern(30000);
    const std::string path = ServeBundle("old.ab", content);
    // These 5000 bytes are not a prefix of the new content. The download resumes behind them, the
    // joined file fails its MD5, and the retry fetches the whole file from byte 0.
    WriteFile(DownloadFolder() / "old.ab.temp", std::string(5000, 'o'));
    auto info = Download("old.ab", Md5(content));
    info->url = server.Url(path);

    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["old.ab"], std::vector{DownloadResult::Success});
    const std::vector<std::string> ranges = RangesAskedFor(path);
    EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=5000-30000", "bytes=0-30000"}));
    EXPECT_EQ(ReadFile(DownloadFolder() / "old.ab"), content);
}

TEST_F(DownloadManagerTest, DroppedTransferResumesOnTheNextAttempt) {
    const std::string content = Pattern(200000);
    const std::string path = ServeBundle("big.ab", content);
    // The first 60000 bytes arrive (and are written) before a stall; the connection drops later.
    server.SetFaults(path, LoopbackFaults{.delay = std::chrono::milliseconds(300),
                                          .delayAfterBytes = 60000,
                                          .dropAfterBytes = 120000});
    auto info = Download("big.ab", Md5(content));
    info->url = server.Url(path);
    // Waits for the HEAD and the first GET to be sent and for that GET to fail. Only then are the
    // faults lifted, so that the next attempt can run to its end.
    ASSERT_TRUE(
        RunUntil([&] { return server.RequestsTo(path).size() >= 2 && StagesOf("failure").size() == 1; }));
    server.ClearFaults(path);

    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["big.ab"], std::vector{DownloadResult::Success});
    const std::vector<std::string> ranges = RangesAskedFor(path);
    ASSERT_EQ(ranges.size(), 2u);
    // Skips the six characters of "bytes="; stoi then stops at the dash, so "bytes=61440-200000"
    // would give 61440.
    const int resumedAt = std::stoi(ranges[1].substr(6));
    // The lower bound, 49760, allows for up to 10240 of the first 60000 bytes not having reached
    // the file. The upper bound is where the connection drops, as nothing beyond it was received.
    EXPECT_GE(resumedAt, 60000 - 10240);
    EXPECT_LE(resumedAt, 120000);
    EXPECT_EQ(ReadFile(DownloadFolder() / "big.ab"), content);
}

TEST_F(DownloadManagerTest, RunsFourAtOnceAndTheFifthWaits) {
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "f" + std::to_string(i) + ".ab";
        paths.push_back(ServeBundle(name, name));
        Download(name, Md5(name))->url = server.Url(paths.back());
    }
    auto manager = DownloadManager::Instance();
    EXPECT_EQ(manager->DownloadThreads(), 0);  // nothing before the next frame
    // A single frame fills all four slots, and the fifth file has not even had its HEAD request.
    Frames(1);
    EXPECT_EQ(manager->DownloadThreads(), 4);
    EXPECT_EQ(manager->PendingCount(), 1u);
    EXPECT_TRUE(server.RequestsTo(paths[4]).empty());

    ASSERT_TRUE(RunUntilCompleted(5));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(completions.results["f" + std::to_string(i) + ".ab"], std::vector{DownloadResult::Success});
    }
    EXPECT_EQ(manager->DownloadThreads(), 0);
}

TEST_F(DownloadManagerTest, SecondRequestForARunningFileWaitsForIt) {
    const std::string content = Pattern(5000);
    const std::string path = ServeBundle("same.ab", content);
    auto first = Download("same.ab", Md5(content));
    first->url = server.Url(path);
    // One frame gets the first download running, so the second request meets a file in progress
    // and not just a queued one.
    Frames(1);
    auto second = Download("same.ab", Md5(content));

    ASSERT_TRUE(RunUntilCompleted(2));
    EXPECT_EQ(completions.results["same.ab"],
              (std::vector{DownloadResult::Success, DownloadResult::Success}));
    // The second info gets its own completion and finished flag although no request was made for
    // it.
    EXPECT_TRUE(second->isFinished);
    EXPECT_EQ(server.RequestsTo(path).size(), 2u);  // one HEAD, one GET
}

TEST_F(DownloadManagerTest, AbortAllCompletesQueuedAndRunningOnceWithForceAbort) {
    std::vector<std::shared_ptr<DownloadInfo>> infos;
    // Six downloads against four slots, so that one abort has to deal with running and waiting
    // ones together.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "q" + std::to_string(i) + ".ab";
        const std::string path = ServeBundle(name, Pattern(40000));
        // Two run into their ranged stage and stall there, two stall in the HEAD stage, two stay queued.
        if (i < 2)
            server.SetFaults(path,
                             LoopbackFaults{.delay = std::chrono::seconds(5), .delayAfterBytes = 10240});
        if (i >= 2) server.SetFaults(path, LoopbackFaults{.delay = std::chrono::seconds(5)});
        infos.push_back(Download(name, Md5(Pattern(40000))));
        infos.back()->url = server.Url(path);
    }
    auto manager = DownloadManager::Instance();
    // "start" belongs to the ranged stage, so only the two downloads whose HEAD was answered
    // report it. The two stalled in HEAD still hold their slots, hence four threads.
    ASSERT_TRUE(RunUntil([&] { return StagesOf("start").size() == 2; }));
    EXPECT_EQ(manager->DownloadThreads(), 4);

    manager->AbortAllDownloadTask();
    // All six callbacks have run by the time the call returns, without another frame. Aborting a
    // single task behaves differently: its callback waits for the request to end.
    EXPECT_EQ(completions.Count(), 6u);
    for (const auto& info : infos) {
        EXPECT_EQ(completions.results[info->fileName], std::vector{DownloadResult::ForceAbort})
            << info->fileName;
        EXPECT_TRUE(info->isFinished);
    }
    EXPECT_EQ(manager->DownloadThreads(), 0);
    EXPECT_EQ(manager->PendingCount(), 0u);

    // The cancelled requests wind up during these frames, and must neither complete a download
    // again nor push the thread count below zero.
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(completions.Count(), 6u);
    EXPECT_EQ(StagesOf("abort").size(), 2u);
    EXPECT_EQ(StagesOf("failure").size(), 2u);  // the aborted ranged requests still report their end
    EXPECT_EQ(manager->DownloadThreads(), 0);
}

TEST_F(DownloadManagerTest, AbortOfOneTaskCompletesItWhenItsRequestEnds) {
    const std::string path = ServeBundle("one.ab", Pattern(40000));
    server.SetFaults(path, LoopbackFaults{.delay = std::chrono::seconds(5), .delayAfterBytes = 10240});
    auto info = Download("one.ab", Md5(Pattern(40000)));
    info->url = server.Url(path);
    auto manager = DownloadManager::Instance();
    // Waits for the ranged stage, so that there is a running transfer and a partial file to keep.
    ASSERT_TRUE(RunUntil([&] { return !StagesOf("start").empty(); }));

    manager->AbortDownloadTask("one.ab");
    // A name that is not being downloaded is ignored: no completion is recorded for it.
    manager->AbortDownloadTask("not-running.ab");
    // The info is marked as finished at once, but the callback only comes when the request has
    // ended. Code that needs the callback must not rely on `isFinished` alone.
    EXPECT_TRUE(info->isFinished);
    EXPECT_EQ(completions.Count(), 0u);
    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["one.ab"], std::vector{DownloadResult::ForceAbort});
    EXPECT_EQ(manager->DownloadThreads(), 0);
    EXPECT_TRUE(fs::exists(DownloadFolder() / "one.ab.temp"));  // kept for a later resume
}

TEST_F(DownloadManagerTest, AnUnplaceableFileFailsUnderTheRetryRule) {
    const std::string content = Pattern(3000);
    const std::string path = ServeBundle("blocked.ab", content);
    // The file inside keeps the folder from being empty, so it stays in the way on every attempt.
    WriteFile(DownloadFolder() / "blocked.ab" / "occupied", "x");  // the final path is a folder
    auto info = Download("blocked.ab", Md5(content));
    info->url = server.Url(path);

    ASSERT_TRUE(RunUntilCompleted(1));
    EXPECT_EQ(completions.results["blocked.ab"], std::vector{DownloadResult::Failed});
    EXPECT_EQ(DownloadManager::Instance()->DownloadThreads(), 0);
    // Failing to put the file in place uses up the retries just as a failed transfer does.
    EXPECT_EQ(info->retry, 0);
}

TEST_F(DownloadManagerTest, UnsafeFileNameFailsWithoutARequest) {
    // The names climb out of the folder, start at the root and contain an empty segment. They are
    // refused before any request, so their URLs need no redirecting.
    for (const std::string name : {"../outside.ab", "/abs.ab", "a//b.ab"}) {
        Download(name, "m");
    }
    ASSERT_TRUE(RunUntilCompleted(3));
    for (const auto& [name, results] : completions.results) {
        EXPECT_EQ(results, std::vector{DownloadResult::Failed}) << name;
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(fs::exists(DataFolder() / "DownLoad" / "outside.ab.temp"));
}
