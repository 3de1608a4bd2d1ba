/*
 * Runs the network file loader against a loopback HTTP server. A test gives the server a body or a
 * fault for a path, asks the loader for the URL, and lets the engine run frames until the
 * recording callback has stored its answer. It then checks that answer together with two side
 * effects: the requests the server saw and what the memory cache holds. The order matters, because
 * bodies and faults have to be set before the request that should meet them. The last test covers
 * the blocking text loader, which needs no frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sdkfiles/FileMemoryCacheManager.h"
#include "framework/sdkfiles/NetworkFileIOManager.h"
#include "framework/utils/Utils.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace {

using MirelSDK::SharedBytes;
using MirelSDK::FileMemoryCacheManager;
using MirelSDK::Manager;
using MirelSDK::NetworkFileIOManager;

struct Answer {
    // The status starts at -1 to stay apart from 0, which the tests expect for cache answers and
    // dropped connections.
    bool success = false;
    SharedBytes bytes;
    int status = -1;
};

// The marker keeps a null handle apart from an empty body, which would otherwise both print as
// empty text.
std::string TextOf(const SharedBytes& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<absent>");
}

class NetworkFileIOTest : public EngineFixture {
protected:
    // The server starts here so that it is already running when a test body asks it for a URL.
    NetworkFileIOTest() : files(Manager<NetworkFileIOManager>::Instance()) { server.Start(); }

    // The callback keeps a reference to the vector, so the vector must outlive every answer that
    // can still arrive.
    NetworkFileIOManager::FileResponse Record(std::vector<Answer>& answers) {
        return [&answers](bool success, const SharedBytes& bytes, std::int32_t status) {
            answers.push_back({success, bytes, status});
        };
    }

    // Callers assert the result because they index the answers straight afterwards. The test is
    // "at least count", so a surplus answer ends the wait and must be caught by a separate size
    // check.
    bool RunUntilAnswered(const std::vector<Answer>& answers, std::size_t count = 1) {
        return TheEngine().RunUntil([&] { return answers.size() >= count; }, 600);
    }

    // Entries are stored under the key made from the URL, not under the URL itself.
    SharedBytes Cached(const std::string& url) {
        return Manager<FileMemoryCacheManager>::Instance()->GetDataFromMemoryCache(
            NetworkFileIOManager::Url2Key(url));
    }

    testsupport::LoopbackServer server;
    engine::Ref<NetworkFileIOManager> files;
};

TEST_F(NetworkFileIOTest, ConcurrentFetchesShareOneGetAndTheCacheAnswersLater) {
    // Larger than one streamed fragment, so the bytes come in pieces.
    std::string body(NetworkFileIOManager::streamFragmentSize * 2 + 123, 'z');
    // Distinct first and last bytes make a lost or misplaced end visible in a body that is
    // otherwise uniform.
    body[0] = 'a';
    body.back() = 'b';
    server.SetBody("/pic.png", body);
    const std::string url = server.Url("/pic.png");

    std::vector<Answer> first, second;
    // Neither call can return bytes yet, because the cache is empty. The second is made while the
    // first download is pending and joins it.
    EXPECT_EQ(files->GetFileBytesWithUrl(url, Record(first)), nullptr);
    EXPECT_EQ(files->GetFileBytesWithUrl(url, Record(second)), nullptr);
    ASSERT_TRUE(RunUntilAnswered(first));
    // The extra frames give a late or repeated callback time to show up before the counts are
    // checked.
    Frames(2);

    EXPECT_EQ(server.RequestsTo("/pic.png").size(), 1u);
    EXPECT_EQ(server.RequestsTo("/pic.png").front().method, "GET");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(first[0].success);
    EXPECT_EQ(first[0].status, 200);
    EXPECT_EQ(TextOf(first[0].bytes), body);
    EXPECT_EQ(second[0].bytes, first[0].bytes) << "the same bytes";
    EXPECT_TRUE(second[0].success);

    std::vector<Answer> third;
    // On a cache hit the bytes are returned and the callback also runs inside the call, so no
    // frames are needed. Status 0 here goes with success, so the status alone does not reveal a
    // failure.
    SharedBytes now = files->GetFileBytesWithUrl(url, Record(third));
    EXPECT_EQ(now, first[0].bytes);
    ASSERT_EQ(third.size(), 1u) << "answered at once";
    EXPECT_TRUE(third[0].success);
    EXPECT_EQ(third[0].status, 0);
    EXPECT_EQ(server.RequestsTo("/pic.png").size(), 1u);
}

// The error body still reaches the caller, but with success false. As nothing was cached, the
// second fetch goes back to the server, which is why two requests are counted.
TEST_F(NetworkFileIOTest, AFailedReplyIsDeliveredButNeverCached) {
    const std::string url = server.Url("/missing.png");
    std::vector<Answer> answers;
    files->GetFileBytesWithUrl(url, Record(answers));
    ASSERT_TRUE(RunUntilAnswered(answers));
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(answers[0].status, 404);
    EXPECT_EQ(TextOf(answers[0].bytes), "not found");
    EXPECT_EQ(Cached(url), nullptr);

    server.SetBody("/missing.png", "now here");
    files->GetFileBytesWithUrl(url, Record(answers));
    ASSERT_TRUE(RunUntilAnswered(answers, 2));
    EXPECT_TRUE(answers[1].success);
    EXPECT_EQ(TextOf(answers[1].bytes), "now here");
    EXPECT_EQ(server.RequestsTo("/missing.png").size(), 2u);
}

TEST_F(NetworkFileIOTest, ADroppedConnectionGivesFalseThePartialBytesAndStatusZero) {
    server.SetBody("/cut.bin", std::string(1000, 'q'));
    testsupport::LoopbackFaults faults;
    // The connection breaks after 10 of the 1000 bytes. The test only requires fewer than 1000 to
    // arrive, and a handle that is not null.
    faults.dropAfterBytes = 10;
    server.SetFaults("/cut.bin", faults);
    const std::string url = server.Url("/cut.bin");

    std::vector<Answer> answers;
    files->GetFileBytesWithUrl(url, Record(answers));
    ASSERT_TRUE(RunUntilAnswered(answers));
    Frames(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(answers[0].status, 0);
    ASSERT_TRUE(answers[0].bytes);
    EXPECT_LT(answers[0].bytes->size(), 1000u);
    EXPECT_EQ(Cached(url), nullptr);
}

TEST_F(NetworkFileIOTest, RemovedCallersHearNothingWhileTheDownloadStillFillsTheCache) {
    server.SetBody("/later.png", "bytes");
    const std::string url = server.Url("/later.png");
    std::vector<Answer> removed, joined;
    files->GetFileBytesWithUrl(url, Record(removed));
    // Removal drops the waiting callbacks but leaves the download running, so the next call for
    // the same URL joins it instead of sending a second GET.
    files->RemoveGetFileBytesResponse(url);
    files->GetFileBytesWithUrl(url, Record(joined));
    ASSERT_TRUE(RunUntilAnswered(joined));
    Frames(2);

    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(TextOf(joined[0].bytes), "bytes");
    EXPECT_EQ(server.RequestsTo("/later.png").size(), 1u) << "the later caller joined the running download";
    EXPECT_EQ(TextOf(Cached(url)), "bytes");
}

// An empty URL gives null and no callback, so a caller that waits for an answer would wait
// forever. Its key is empty too, while a real URL gives 32 lowercase hex digits.
TEST_F(NetworkFileIOTest, AnEmptyUrlIsRefusedWithoutACallback) {
    std::vector<Answer> answers;
    EXPECT_EQ(files->GetFileBytesWithUrl("", Record(answers)), nullptr);
    files->RemoveGetFileBytesResponse("");
    Frames(2);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(NetworkFileIOManager::Url2Key(""), "");
    EXPECT_EQ(NetworkFileIOManager::Url2Key("http://a/b"), "6d8f296997bfd407d3c82bd950585200");
}

TEST_F(NetworkFileIOTest, StartHandsTheDiskCacheBoundsToTheHttpClient) {
    const auto bounds = engine::HttpClient::DiskCacheMaintenanceBounds();
    EXPECT_EQ(bounds.maxAgeDays, 7);
    // 104857600 is 100 * 1024 * 1024 bytes. The bounds are handed over even though the client
    // reports that it has no disk cache.
    EXPECT_EQ(bounds.maxSizeBytes, 104857600u);
    EXPECT_FALSE(engine::HttpClient::DiskCacheSupported());
}

TEST_F(NetworkFileIOTest, LoadTextBlockingAnswersWithinTheCallWithoutAFrame) {
    server.SetBody("/text", "the text");
    // The frame number is compared at the end to prove that the calls block without advancing the
    // engine.
    const int frame = engine::Time::frameCount();
    EXPECT_EQ(MirelSDK::Utils::LoadTextBlocking(server.Url("/text")), "the text");
    // A failed load gives empty text, the same as an empty body would, so only the log tells the
    // two apart.
    EXPECT_EQ(MirelSDK::Utils::LoadTextBlocking(server.Url("/missing")), "");
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error,
                                       "Utils.LoadTextBlocking: " + server.Url("/missing") + ": status 404"));
    EXPECT_EQ(MirelSDK::Utils::LoadTextBlocking("http://127.0.0.1:1/closed"), "");
    EXPECT_EQ(engine::Time::frameCount(), frame);
}

}  // namespace
