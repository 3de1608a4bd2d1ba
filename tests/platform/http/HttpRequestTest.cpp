/*
 * Checks what a request puts on the wire and what its callback gets back: methods, headers,
 * bodies, ranges, streamed fragments, size bounds and connection reuse. Each HTTP test first sets
 * replies and faults on the loopback server, then sends through the client, runs frames until the
 * final callback, and compares the HttpCallRecord with the expected reply or the server's own list
 * of received requests with what was sent. Replies and faults have to be in place before Send. The
 * last test needs no server and checks the header collection alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "HttpTestFixture.h"
#include "platform/http/CurlTransfer.h"

using engine::HttpMethod;
using engine::HttpRequestState;
using testsupport::HeaderList;
using testsupport::LoopbackFaults;
using testsupport::LoopbackReply;

namespace {

// Makes repeatable binary data in which a misplaced piece shows. The i / 251 term breaks the
// repetition every 256 bytes that the product alone would have: byte 0 is 0, while byte 256 is 0 +
// 1 = 1.
std::string Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xFF);
    return bytes;
}

// Keeps the headers that begin with "x-" in either case, in their order, and so drops those the
// client adds by itself, such as Host. The cast is needed because std::tolower is undefined for
// negative char values.
HeaderList OnlyCustom(const HeaderList& headers) {
    HeaderList custom;
    std::ranges::copy_if(headers, std::back_inserter(custom), [](const auto& h) {
        return h.first.size() > 2 && std::tolower(static_cast<unsigned char>(h.first[0])) == 'x' &&
               h.first[1] == '-';
    });
    return custom;
}

}  // namespace

TEST_F(HttpTest, EveryMethodSendsItsHeadersInOrderAndPostItsBody) {
    // The repeated name and the mixed spelling are deliberate input: the lists are compared as a
    // whole, so merging, reordering or changing the case of a name would fail the test.
    const HeaderList headers = {
        {"x-type", "protobuf"}, {"X-Method", "POST"}, {"x-type", "again"}, {"x-accept-gzip", "1"}};
    // The length is passed because the text begins with a zero byte, where a constructor taking
    // only a C string would stop.
    const std::string body = std::string("\0\x01binary\xff", 9);
    server.SetBody("/echo", "reply");
    server.OnPost("/echo", [](const testsupport::RecordedRequest&) { return LoopbackReply{}; });

    for (HttpMethod method : {HttpMethod::Get, HttpMethod::Head, HttpMethod::Post}) {
        SCOPED_TRACE(std::string(engine::HttpMethodName(method)));
        // Without this the count of one request below would fail from the second method on.
        server.ClearRequests();
        HttpCallRecord record;
        auto request = Make(method, "/echo", record);
        for (const auto& [name, value] : headers) request->AddHeader(name, value);
        if (method == HttpMethod::Post) request->SetBody(body);
        request->Send();
        ASSERT_TRUE(RunUntilDone(record));

        EXPECT_EQ(record.state, HttpRequestState::Finished);
        const auto received = server.Requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, engine::HttpMethodName(method));
        EXPECT_EQ(OnlyCustom(received[0].headers), headers);
        EXPECT_EQ(received[0].body, method == HttpMethod::Post ? body : "");
    }
}

TEST_F(HttpTest, HeaderOfTheClientsOwnIsReplacedAndEmptyPostSendsZeroLength) {
    HttpCallRecord record;
    server.OnPost("/api", [](const testsupport::RecordedRequest&) { return LoopbackReply{}; });
    auto request = Make(HttpMethod::Post, "/api", record);
    request->AddHeader("User-Agent", "Game/Google/1.0");
    request->Send();
    ASSERT_TRUE(RunUntilDone(record));

    const auto received = server.RequestsTo("/api");
    ASSERT_EQ(received.size(), 1u);
    // The caller's value has to take the place of the client's own header; sending both would give
    // a count of 2.
    EXPECT_EQ(
        std::ranges::count_if(received[0].headers, [](const auto& h) { return h.first == "User-Agent"; }), 1);
    EXPECT_EQ(received[0].Header("user-agent"), "Game/Google/1.0");
    // A POST without a body still states its length, so the server doesn't wait for one.
    EXPECT_EQ(received[0].Header("Content-Length"), "0");
    // Absent headers read as an empty string here. libcurl can add "Expect: 100-continue" to a
    // POST, which holds the body back until the server answers with an interim reply.
    EXPECT_EQ(received[0].Header("Expect"), "");
}

TEST_F(HttpTest, ReplyGivesStatusHeaderValueListsAndBinaryBody) {
    const std::string body = Bytes(3000);
    server.OnPost("/api/home/room/commit", [&](const testsupport::RecordedRequest&) {
        return LoopbackReply{
            201, {{"x-errno", "-3"}, {"x-errmsg", "fine"}, {"X-Multi", "a"}, {"X-Multi", "b"}}, body};
    });
    HttpCallRecord record;
    Make(HttpMethod::Post, "/api/home/room/commit", record)->Send();
    ASSERT_TRUE(RunUntilDone(record));

    EXPECT_EQ(record.state, HttpRequestState::Finished);
    ASSERT_TRUE(record.hadResponse);
    EXPECT_EQ(record.status, 201);
    // Lookup ignores case: the server sent "x-errno".
    EXPECT_EQ(record.headers.First("X-ERRNO"), "-3");
    EXPECT_EQ(record.headers.First("x-errmsg"), "fine");
    ASSERT_NE(record.headers.Find("x-multi"), nullptr);
    // A header sent twice keeps both values in the order of arrival, not just the last one or a
    // joined string.
    EXPECT_EQ(*record.headers.Find("x-multi"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(record.headers.Has("x-gzip"));
    // First gives an empty string for a missing header, so telling a missing header from an empty
    // one takes Has or Find.
    EXPECT_EQ(record.headers.First("x-gzip"), "");
    EXPECT_EQ(record.body, body);
}

TEST_F(HttpTest, HeadGivesTheLengthWithoutABody) {
    server.SetBody("/bundle.ab", Bytes(1234));
    HttpCallRecord record;
    Make(HttpMethod::Head, "/bundle.ab", record)->Send();
    ASSERT_TRUE(RunUntilDone(record));

    EXPECT_EQ(record.state, HttpRequestState::Finished);
    EXPECT_EQ(record.status, 200);
    // The reply to HEAD announces 1234 bytes that don't follow. The client must finish without
    // waiting for them.
    EXPECT_EQ(record.headers.First("Content-Length"), "1234");
    EXPECT_EQ(record.body, "");
}

TEST_F(HttpTest, RangedGetStreamsTheRestInFragmentsOfTheSetSize) {
    const std::string file = Bytes(45000);
    server.SetBody("/a.ab", file);
    // A pause in the middle makes the first fragments arrive in frames before the end.
    server.SetFaults("/a.ab",
                     LoopbackFaults{.delay = std::chrono::milliseconds(150), .delayAfterBytes = 24000});
    HttpCallRecord record;
    auto request = Make(HttpMethod::Get, "/a.ab", record);
    // The last byte of the file is 44999, so the server cuts the end of the range back to that, as
    // the Content-Range below shows.
    request->AddHeader("Range", "bytes=1000-45000");
    request->EnableStreaming(10240);
    request->Send();
    ASSERT_TRUE(RunUntilDone(record));

    EXPECT_EQ(record.state, HttpRequestState::Finished);
    EXPECT_EQ(record.status, 206);
    EXPECT_EQ(record.headers.First("Content-Range"), "bytes 1000-44999/45000");
    EXPECT_TRUE(record.streamingFinished);
    // How many deliveries there are depends on how the data falls into frames, so only the minimum
    // is certain. The fragment sizes below don't depend on that.
    EXPECT_GE(record.streamedDeliveries, 1);
    EXPECT_EQ(record.body, file.substr(1000));
    ASSERT_EQ(record.fragmentSizes.size(), 5u);
    // 45000 - 1000 = 44000 bytes, which is 4 * 10240 = 40960 and a last fragment of 3040. Only the
    // last one may be shorter than the set size.
    EXPECT_EQ(record.fragmentSizes, (std::vector<std::size_t>{10240, 10240, 10240, 10240, 3040}));
    EXPECT_EQ(server.RequestsTo("/a.ab").at(0).Header("Range"), "bytes=1000-45000");
}

// How each fault switch of the loopback server reaches the client.
TEST_F(HttpTest, FaultSwitchesArriveAsTheirReplies) {
    const std::string file = Bytes(5000);
    // One fault setting with the request's range and the reply expected for it. An empty range
    // sends no Range header; status and body are compared only when the state is Finished.
    struct Case {
        const char* name;
        LoopbackFaults faults;
        const char* range;
        HttpRequestState state;
        int status;
        std::string body;
        bool chunked = false;
    };
    // The expected body for otherBytes: same length as the file, with the bits of each byte
    // flipped, so a check of the size alone wouldn't notice it.
    std::string inverted = file;
    std::ranges::for_each(inverted, [](char& c) { c = static_cast<char>(~c); });
    // Positions count from 0, so the file ends at 4999. A range from 5000 starts past the end and
    // gives 416 without any fault, while 0-5000 could be served and gets its 416 from the switch.
    // The suffix -10 means the last ten bytes, from 4990. A server that ignores the range answers
    // 200 with the whole file, which a caller resuming a download must tell from 206.
    const std::vector<Case> cases = {
        {"plain", {}, "", HttpRequestState::Finished, 200, file},
        {"204", {.noContent = true}, "", HttpRequestState::Finished, 204, ""},
        {"416", {.rangeNotSatisfiable = true}, "bytes=0-5000", HttpRequestState::Finished, 416, ""},
        {"range at the end", {}, "bytes=5000-5000", HttpRequestState::Finished, 416, ""},
        {"suffix range", {}, "bytes=-10", HttpRequestState::Finished, 206, file.substr(4990)},
        {"range ignored", {.ignoreRange = true}, "bytes=100-5000", HttpRequestState::Finished, 200, file},
        {"chunked", {.noContentLength = true}, "", HttpRequestState::Finished, 200, file, true},
        {"not json",
         {.notJson = true},
         "",
         HttpRequestState::Finished,
         200,
         "<html><body>not json</body></html>"},
        {"other bytes", {.otherBytes = true}, "", HttpRequestState::Finished, 200, inverted},
        {"dropped mid-body", {.dropAfterBytes = 1000}, "", HttpRequestState::Error, 0, ""},
        {"chunked and dropped",
         {.noContentLength = true, .dropAfterBytes = 0},
         "",
         HttpRequestState::Error,
         0,
         "",
         true},
    };
    server.SetBody("/f.ab", file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the faults of the case before, so a case needs to name only its own.
        server.SetFaults("/f.ab", c.faults);
        HttpCallRecord record;
        auto request = Make(HttpMethod::Get, "/f.ab", record);
        if (*c.range) request->AddHeader("Range", c.range);
        request->Send();
        ASSERT_TRUE(RunUntilDone(record));

        EXPECT_EQ(record.state, c.state) << record.error;
        EXPECT_EQ(record.finalCalls, 1);
        // A reply cut off midway is an error without a response, and its partial body is not
        // handed over. With a Content-Length the cut shows as missing bytes, in a chunked reply as
        // the missing closing chunk.
        if (c.state != HttpRequestState::Finished) {
            EXPECT_FALSE(record.hadResponse);
            EXPECT_FALSE(record.error.empty());
            continue;
        }
        EXPECT_EQ(record.status, c.status);
        // Compared inside EXPECT_TRUE so that a failure prints the size and not thousands of
        // binary bytes.
        EXPECT_TRUE(record.body == c.body) << record.body.size() << " bytes";
        // A 416 still tells the full length, 5000, from which a caller can see that it asked past
        // the end.
        if (c.status == 416) {
            EXPECT_EQ(record.headers.First("Content-Range"), "bytes */5000");
        }
        if (c.chunked) {
            EXPECT_FALSE(record.headers.Has("Content-Length"));
            EXPECT_EQ(record.headers.First("Transfer-Encoding"), "chunked");
        }
    }
}

TEST_F(HttpTest, ConnectionClosedWithoutAReplyFinishesWithoutAResponse) {
    server.SetFaults("/api/profile", LoopbackFaults{.dropBeforeReply = true});
    server.OnPost("/api/profile", [](const testsupport::RecordedRequest&) { return LoopbackReply{}; });
    HttpCallRecord record;
    Make(HttpMethod::Post, "/api/profile", record)->Send();
    ASSERT_TRUE(RunUntilDone(record));

    // Finished alone doesn't mean that there is a reply: a connection closed before the first byte
    // ends this way, unlike one cut in mid-body, so callbacks have to check the response for null.
    EXPECT_EQ(record.state, HttpRequestState::Finished);
    EXPECT_FALSE(record.hadResponse);
}

// libcurl repeats a request when a reused connection turns out dead before any reply byte, since
// the server may have closed it while idle. For a POST with an effect that could apply it twice. A
// request on a new connection isn't repeated, which is what SetFreshConnection secures.
TEST_F(HttpTest, FreshConnectionRequestIsNotSentAgainWhenTheServerDropsIt) {
    struct Case {
        const char* name;
        bool freshFirst;
        bool freshDropped;
        std::size_t sends;
    };
    // In the last case only the first request is fresh. Its connection isn't kept, so the second
    // has to open a new one and is sent once, though it didn't ask for that.
    const Case cases[] = {
        {"a dropped kept-alive connection: libcurl sends again", false, false, 2},
        {"a fresh connection beside a kept-alive one", false, true, 1},
        {"the connection of a fresh request is not kept", true, false, 1},
    };
    for (const auto& c : cases) {
        // A server of its own per case, so that no connection kept from an earlier case is reused.
        testsupport::LoopbackServer caseServer;
        caseServer.Start();
        const auto ok = [](const testsupport::RecordedRequest&) { return LoopbackReply{}; };
        caseServer.OnPost("/api/first", ok);
        caseServer.OnPost("/api/commit", ok);
        caseServer.SetFaults("/api/commit", LoopbackFaults{.dropBeforeReply = true});
        // Returns only when the request is done, so the first connection is already kept or closed
        // when the second request picks one.
        const auto post = [&](const std::string& path, bool fresh, HttpCallRecord& record) {
            auto request = engine::HttpRequest::Create(HttpMethod::Post, caseServer.Url(path), Record(record));
            request->SetFreshConnection(fresh);
            request->Send();
            return RunUntilDone(record);
        };

        HttpCallRecord first, dropped;
        ASSERT_TRUE(post("/api/first", c.freshFirst, first)) << c.name;
        ASSERT_EQ(first.status, 200) << c.name;
        ASSERT_TRUE(post("/api/commit", c.freshDropped, dropped)) << c.name;

        EXPECT_EQ(dropped.state, HttpRequestState::Finished) << c.name;
        EXPECT_FALSE(dropped.hadResponse) << c.name;
        // Counted at the server, as the record can't show a repeat: the callback comes once in
        // either case.
        EXPECT_EQ(caseServer.RequestsTo("/api/commit").size(), c.sends) << c.name;
    }
}

TEST_F(HttpTest, ServerServesFilesBelowItsFolder) {
    const auto folder = DataFolder() / "served";
    std::filesystem::create_directories(folder / "ui" / "remotedyn");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the server reads it.
    std::ofstream(folder / "ui" / "remotedyn" / "a.ab", std::ios::binary) << "bundle bytes";
    server.ServeFolder(folder);

    HttpCallRecord found, missing;
    Make(HttpMethod::Get, "/ui/remotedyn/a.ab", found)->Send();
    Make(HttpMethod::Get, "/ui/remotedyn/b.ab", missing)->Send();
    // Both requests are under way together and may end in either order, so the wait is for the sum
    // of their final calls.
    ASSERT_TRUE(TheEngine().RunUntil([&] { return found.finalCalls + missing.finalCalls == 2; }, 900));

    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, "bundle bytes");
    EXPECT_EQ(missing.status, 404);
}

namespace {

// A reply too long or with too big a head ends as an error without its reply, read no further than its bound.
TEST_F(HttpTest, RepliesPastTheirBoundsEndAsErrorsWithoutAReply) {
    const std::string body = Bytes(5000);
    server.SetBody("/f.ab", body);
    HeaderList manyHeaders;
    // The <= makes one header more than kMaxHeaders, so the bound is passed even without the
    // headers the server adds.
    for (int i = 0; i <= static_cast<int>(engine::CurlTransfer::kMaxHeaders); ++i)
        manyHeaders.emplace_back("x-h" + std::to_string(i), "v");
    server.OnPost("/many", [manyHeaders](const auto&) { return LoopbackReply{200, manyHeaders, "ok"}; });
    // The value alone fills kMaxHeaderBytes; the name and the status line take the head past it,
    // with only one large header.
    const HeaderList bigHeader{{"x-big", std::string(engine::CurlTransfer::kMaxHeaderBytes, 'a')}};
    server.OnPost("/big", [bigHeader](const auto&) { return LoopbackReply{200, bigHeader, "ok"}; });

    struct Case {
        const char* name;
        HttpMethod method;
        const char* path;
        std::size_t maxBody;
        LoopbackFaults faults;
        std::size_t streamFragment;
        const char* error;  // empty: finished with the whole body
    };
    // The body has 5000 bytes, so a bound of 4999 is one too few and 5000 just fits. A
    // Content-Length gives the excess away before the body; a chunked or streamed body shows it
    // only while its bytes are counted as they arrive.
    const Case cases[] = {
        {"Content-Length above the bound", HttpMethod::Get, "/f.ab", 4999, {}, 0, "reply too large"},
        {"chunked body past the bound", HttpMethod::Get, "/f.ab", 4999, {.noContentLength = true}, 0,
         "reply too large"},
        {"streamed body past the bound", HttpMethod::Get, "/f.ab", 4999, {.noContentLength = true}, 1024,
         "reply too large"},
        {"body at the bound", HttpMethod::Get, "/f.ab", 5000, {.noContentLength = true}, 0, ""},
        {"too many headers", HttpMethod::Post, "/many", 0, {}, 0, "reply headers too large"},
        {"too big a head", HttpMethod::Post, "/big", 0, {}, 0, "reply headers too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetFaults("/f.ab", c.faults);
        HttpCallRecord record;
        auto request = Make(c.method, c.path, record);
        request->SetMaxBodySize(c.maxBody);
        request->EnableStreaming(c.streamFragment);
        request->Send();
        ASSERT_TRUE(RunUntilDone(record));
        if (*c.error) {
            EXPECT_EQ(record.state, HttpRequestState::Error);
            EXPECT_EQ(record.error, c.error);
            EXPECT_FALSE(record.hadResponse);
            continue;
        }
        EXPECT_EQ(record.state, HttpRequestState::Finished) << record.error;
        // The one case that finishes is a GET for /f.ab, and all of its bytes must be there
        // although it reaches the bound.
        if (c.method == HttpMethod::Get) EXPECT_TRUE(record.body == body);
    }
}

TEST(HttpHeadersTest, ANameSpelledManyWaysIsOneEntryWithEveryValueInOrder) {
    engine::HttpHeaders headers;
    // Even numbers use "x-SAME" and odd ones "X-Same". The entry keeps the spelling of its first
    // Add, i = 0, and collects the values "0" to "999".
    for (int i = 0; i < 1000; ++i) headers.Add(i % 2 ? "X-Same" : "x-SAME", std::to_string(i));
    headers.Add("Other", "o");
    ASSERT_EQ(headers.Entries().size(), 2u);
    EXPECT_EQ(headers.Entries()[0].name, "x-SAME");
    const auto* values = headers.Find("x-same");
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->size(), 1000u);
    EXPECT_EQ(values->back(), "999");
    EXPECT_EQ(headers.First("OTHER"), "o");
    EXPECT_FALSE(headers.Has("missing"));
}

}  // namespace
