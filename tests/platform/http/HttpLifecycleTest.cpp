/*
 * Checks how an HTTP request ends: by a connect or total time-out, by an abort before sending,
 * while waiting or from inside a callback, by a failure, or because its engine is destroyed. The
 * tests send requests to a loopback server told to stall or cut its replies, then step engine
 * frames until an HttpCallRecord shows a final callback. Callbacks arrive while frames run, so a
 * test has to step frames after Send or Abort before it reads the record. Further frames after the
 * end give an unwanted second callback the chance to show up.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "HttpTestFixture.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "support/ScopedHttpTimeoutScale.h"
#include "support/StalledListener.h"

using engine::HttpMethod;
using engine::HttpRequestState;
using testsupport::LoopbackFaults;

namespace {

// Long enough that a held reply can't arrive before the end under test: 20 s against, for example,
// a total time-out of 300 ms once scaled.
constexpr auto kLongDelay = std::chrono::milliseconds(20000);

}  // namespace

TEST_F(HttpTest, ConnectTimeOutEndsAsConnectionTimedOut) {
    testsupport::ScopedHttpTimeoutScale shortTimeouts(0.01);
    testsupport::StalledListener stalled;
    HttpCallRecord record;
    auto request = engine::HttpRequest::Create(HttpMethod::Get, stalled.Url("/a.ab"), Record(record));
    // Scaled by 0.01 this is 50 ms, against 600 ms for the whole exchange, so the connect limit
    // runs out first and decides the end state.
    request->SetConnectTimeout(std::chrono::seconds(5));
    request->SetTimeout(std::chrono::seconds(60));
    request->Send();
    ASSERT_TRUE(RunUntilDone(record));

    EXPECT_EQ(record.state, HttpRequestState::ConnectionTimedOut);
    EXPECT_FALSE(record.hadResponse);
    EXPECT_FALSE(record.error.empty());
}

// The total time-out counts from the start of the exchange, for a streamed reply that stalls as for a reply
// that never starts; once connected it is a processing time-out, over a reused connection (the first, after a
// request that kept its connection alive) as over a new one (the second: a timed-out connection is closed).
TEST_F(HttpTest, TotalTimeOutEndsAsTimedOutAlsoWhileStreaming) {
    testsupport::ScopedHttpTimeoutScale shortTimeouts(0.01);
    server.SetBody("/ok", "fine");
    server.SetBody("/stalls-midway.ab", std::string(50000, 'b'));
    // The pause comes after 20480 bytes, twice the fragment size of 10240 set below, so this reply
    // has fragments to deliver before the time-out.
    server.SetFaults("/stalls-midway.ab", LoopbackFaults{.delay = kLongDelay, .delayAfterBytes = 20480});
    server.SetBody("/stalls-before.ab", "x");
    server.SetFaults("/stalls-before.ab", LoopbackFaults{.delay = kLongDelay});
    HttpCallRecord warmUp;
    Make(HttpMethod::Get, "/ok", warmUp)->Send();
    ASSERT_TRUE(RunUntilDone(warmUp));

    const struct {
        const char* path;
        bool deliversFragmentsFirst;
    } cases[] = {{"/stalls-midway.ab", true}, {"/stalls-before.ab", false}};
    for (const auto& [path, deliversFragmentsFirst] : cases) {
        SCOPED_TRACE(path);
        HttpCallRecord record;
        auto request = Make(HttpMethod::Get, path, record);
        request->EnableStreaming(10240);
        request->SetTimeout(std::chrono::seconds(30));
        request->Send();
        ASSERT_TRUE(RunUntilDone(record));

        EXPECT_EQ(record.state, HttpRequestState::TimedOut) << record.error;
        EXPECT_EQ(record.finalCalls, 1);
        EXPECT_EQ(record.streamedDeliveries > 0, deliversFragmentsFirst);
        // The final callback has no response even where fragments were delivered before it: what
        // the caller holds then is only a part.
        EXPECT_FALSE(record.hadResponse);
    }
    // The time-out on the reused connection must not make the client send the request a second
    // time.
    EXPECT_EQ(server.RequestsTo("/stalls-midway.ab").size(), 1u);
}

TEST_F(HttpTest, TimeOutScaleAppliesWhenSent) {
    testsupport::ScopedHttpTimeoutScale shortTimeouts(0.01);
    server.SetBody("/slow", "late but in time");
    // The 100 ms lie well within the scaled limit of 5 s. A scale applied twice would leave 50 ms
    // and end the request as TimedOut.
    server.SetFaults("/slow", LoopbackFaults{.delay = std::chrono::milliseconds(100)});
    HttpCallRecord record;
    auto request = Make(HttpMethod::Get, "/slow", record);
    request->SetTimeout(std::chrono::seconds(500));  // 5 s once scaled
    request->Send();
    ASSERT_TRUE(RunUntilDone(record));

    EXPECT_EQ(record.state, HttpRequestState::Finished) << record.error;
    EXPECT_EQ(record.body, "late but in time");
}

TEST_F(HttpTest, AbortEndsAsAbortedOnceInTheNextFrame) {
    server.SetBody("/held", "never");
    server.SetFaults("/held", LoopbackFaults{.delay = kLongDelay});
    HttpCallRecord record;
    auto request = Make(HttpMethod::Get, "/held", record);
    request->Send();
    // Waits until the server has the request, so that Abort meets an exchange in progress and not
    // one still waiting to start.
    ASSERT_TRUE(TheEngine().RunUntil([&] { return !server.RequestsTo("/held").empty(); }, 900));

    request->Abort();
    // The state changes at once, but the final callback waits for the poll of the next frame, so
    // code calling Abort is not re-entered by its own callback.
    EXPECT_EQ(request->State(), HttpRequestState::Aborted);
    EXPECT_EQ(record.finalCalls, 0) << "no callback inside Abort";
    TheEngine().Step(engine::Engine::kDefaultFrameTime);
    EXPECT_EQ(record.finalCalls, 1);
    EXPECT_EQ(record.state, HttpRequestState::Aborted);
    EXPECT_FALSE(record.hadResponse);

    // A second Abort on a request that has ended changes nothing. The three frames would bring out
    // another callback if it did.
    request->Abort();
    Frames(3);
    EXPECT_EQ(record.finalCalls, 1);
    EXPECT_EQ(engine::HttpClient::Current().ActiveCount(), 0u);
}

TEST_F(HttpTest, AbortFromAStreamedDeliveryStopsFurtherFragments) {
    server.SetBody("/big.ab", std::string(60000, 'z'));
    server.SetFaults("/big.ab", LoopbackFaults{.delay = kLongDelay, .delayAfterBytes = 20480});
    HttpCallRecord record;
    std::shared_ptr<engine::HttpRequest> request;
    // The callback below uses this by reference, so it has to live until the request is done.
    auto recordCall = Record(record);
    request = engine::HttpRequest::Create(HttpMethod::Get, server.Url("/big.ab"),
                                          [&](engine::HttpRequest& r, engine::HttpResponse* response) {
                                              // Recording comes before the abort: once aborted,
                                              // the request counts as done, and Record would book
                                              // this delivery as the final call.
                                              recordCall(r, response);
                                              // The final callback after the abort comes through
                                              // here too, and finds the request done.
                                              if (!r.IsDone()) r.Abort();
                                          });
    request->EnableStreaming(10240);
    request->Send();
    ASSERT_TRUE(RunUntilDone(record));
    Frames(3);

    EXPECT_EQ(record.streamedDeliveries, 1);
    EXPECT_EQ(record.finalCalls, 1);
    EXPECT_EQ(record.state, HttpRequestState::Aborted);
}

TEST_F(HttpTest, UnsentRequestAbortedIsNeverSentNorCalledBack) {
    server.SetBody("/a", "a");
    HttpCallRecord record;
    auto request = Make(HttpMethod::Get, "/a", record);
    request->Abort();
    EXPECT_EQ(request->State(), HttpRequestState::Aborted);
    // An abort before Send is final: Send then only logs a warning, and as nothing was started
    // there is no end to report either.
    request->Send();
    Frames(5);

    EXPECT_EQ(record.finalCalls, 0);
    EXPECT_TRUE(server.RequestsTo("/a").empty());
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "already sent or aborted"));
}

// Many requests with every kind of end, one of whose callbacks throws: each is called back exactly once,
// nothing inside Send, and the client keeps nothing afterwards.
TEST_F(HttpTest, EveryRequestCallsBackExactlyOnce) {
    server.SetBody("/ok", "fine");
    server.SetBody("/dropped", std::string(4000, 'd'));
    server.SetFaults("/dropped", LoopbackFaults{.dropAfterBytes = 10});
    testsupport::LoopbackServer closed;
    // Started to obtain a real address and stopped again before use, so that connecting to it
    // fails.
    closed.Start();
    const std::string refused = closed.Url("/gone");
    closed.Stop();

    // The seventh carries a header with a line break.
    std::vector<std::string> urls = {
        server.Url("/ok"), server.Url("/missing"), server.Url("/dropped"), refused,
        "not a url",       "file:///etc/hostname", server.Url("/ok")};
    for (int i = 0; i < 6; ++i) urls.push_back(server.Url("/ok"));
    // Sized once, before the loop: each callback keeps a reference to its element, which a later
    // growth of the vector would leave dangling.
    std::vector<HttpCallRecord> records(urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) {
        // Copied into the callback, which runs long after this pass of the loop and its local
        // request handle have gone.
        auto recordCall = Record(records[i]);
        auto request =
            engine::HttpRequest::Create(HttpMethod::Get, urls[i], [recordCall, i](auto& r, auto* response) {
                recordCall(r, response);
                // Thrown after recording, so the count still shows whether the client calls the
                // failed listener again. The exception has to end in the log and not stop the
                // other requests.
                if (i == 0) throw std::runtime_error("listener failed");
            });
        if (i == 6) request->AddHeader("x-token", "abc\r\nx-injected: 1");
        request->Send();
    }
    // No frame has run yet, so even requests that can't start, such as the one for "not a url",
    // must hold back their failure until a poll.
    EXPECT_TRUE(std::ranges::all_of(records, [](const auto& r) { return r.finalCalls == 0; }));
    ASSERT_TRUE(TheEngine().RunUntil(
        [&] { return std::ranges::all_of(records, [](const auto& r) { return r.finalCalls > 0; }); }, 900));
    Frames(3);

    for (const auto& record : records) EXPECT_EQ(record.finalCalls, 1);
    EXPECT_EQ(records[0].state, HttpRequestState::Finished);
    EXPECT_EQ(records[1].status, 404);
    EXPECT_EQ(records[2].state, HttpRequestState::Error);
    EXPECT_EQ(records[3].state, HttpRequestState::Error);
    EXPECT_EQ(records[4].state, HttpRequestState::Error);
    EXPECT_EQ(records[5].state, HttpRequestState::Error) << "only http and https are fetched";
    EXPECT_EQ(records[6].state, HttpRequestState::Error) << "no header with a line break";
    // Of the 13 requests, those at index 1 to 6 are for other addresses or refused for their
    // header, which leaves 13 - 6 = 7: index 0 and the six added in the loop.
    EXPECT_EQ(server.RequestsTo("/ok").size(), urls.size() - 6);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "listener failed"));
    EXPECT_EQ(engine::HttpClient::Current().ActiveCount(), 0u);
}

TEST_F(HttpTest, DestroyedEngineDropsItsRequestsWithoutCallbacks) {
    server.SetBody("/held", "never");
    server.SetFaults("/held", LoopbackFaults{.delay = kLongDelay});
    HttpCallRecord dropped;
    std::shared_ptr<engine::HttpRequest> kept;
    {
        engine::Engine inner;
        // This callback only counts. One from Record would test a poll flag that the outer
        // engine's frames raise, not those of the inner engine.
        kept = engine::HttpRequest::Create(HttpMethod::Get, server.Url("/held"),
                                           [&](auto&, auto*) { ++dropped.finalCalls; });
        kept->Send();
        inner.RunFrames(2);
    }
    EXPECT_EQ(dropped.finalCalls, 0);
    // The handle outlives the engine and its client. The request must be done by then, and a late
    // Abort on it must do no harm.
    EXPECT_TRUE(kept->IsDone());
    kept->Abort();

    // The outer engine is current again and gets a client of its own.
    server.SetBody("/ok", "fine");
    HttpCallRecord record;
    Make(HttpMethod::Get, "/ok", record)->Send();
    ASSERT_TRUE(RunUntilDone(record));
    EXPECT_EQ(record.body, "fine");
}
