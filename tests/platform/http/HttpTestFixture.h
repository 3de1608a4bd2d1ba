/*
 * Gives the HTTP tests a running server, requests aimed at it, and a record of what their
 * callbacks saw. Make builds a request whose callback, from Record, fills an HttpCallRecord; the
 * test sends it, and RunUntilDone steps frames until the final callback has been counted. The
 * record is held by reference, so it must outlive the callbacks of its request.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/http/HttpRequest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

// What the callbacks of one request saw.
struct HttpCallRecord {
    // Calls made with the request done; those made before that count as streamedDeliveries.
    int finalCalls = 0;
    int streamedDeliveries = 0;
    engine::HttpRequestState state = engine::HttpRequestState::Initial;
    bool hadResponse = false;
    int status = 0;
    engine::HttpHeaders headers;
    std::string body;  // the body, or the streamed fragments joined
    std::vector<std::size_t> fragmentSizes;
    bool streamingFinished = false;
    std::string error;
};

// The engine fixture and a running loopback server. Every callback checks that it runs on the main thread in
// the poll phase of a frame: a poller added before the HTTP client's raises a flag that a frame ticker
// lowers.
class HttpTest : public EngineFixture {
protected:
    HttpTest() {
        TheEngine().AddPoller([this] { inPollPhase = true; });
        TheEngine().AddFrameTicker([this](float) { inPollPhase = false; });
        server.Start();
    }

    engine::HttpRequest::Callback Record(HttpCallRecord& record) {
        // Status, headers and body are overwritten or extended by each callback that has a
        // response, and stay as they were when the final one has none.
        return [this, &record](engine::HttpRequest& request, engine::HttpResponse* response) {
            EXPECT_TRUE(inPollPhase) << "callback outside a frame's poll";
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            if (response) {
                record.status = response->StatusCode();
                record.headers = response->Headers();
                record.streamingFinished = response->IsStreamingFinished();
                if (response->IsStreamed()) {
                    // Taking the fragments removes them from the response, so each callback
                    // appends only the new ones and the joined body holds nothing twice.
                    for (const auto& fragment : response->TakeStreamedFragments()) {
                        record.fragmentSizes.push_back(fragment.size());
                        record.body += fragment;
                    }
                } else {
                    record.body = response->Body();
                }
            }
            // A call before the end can only be a streamed delivery, which needs a response to
            // carry its fragments.
            if (!request.IsDone()) {
                EXPECT_EQ(request.State(), engine::HttpRequestState::Processing);
                EXPECT_NE(response, nullptr);
                ++record.streamedDeliveries;
                return;
            }
            ++record.finalCalls;
            record.state = request.State();
            // Speaks of the final callback only: a request that streamed some data and then timed
            // out leaves false here beside a non-empty body.
            record.hadResponse = response != nullptr;
            record.error = request.ErrorMessage();
        };
    }

    std::shared_ptr<engine::HttpRequest> Make(engine::HttpMethod method, const std::string& path,
                                              HttpCallRecord& record) {
        return engine::HttpRequest::Create(method, server.Url(path), Record(record));
    }

    // Gives up after maxFrames, so a lost callback fails the test instead of hanging it.
    bool RunUntilDone(const HttpCallRecord& record, int maxFrames = 900) {
        return TheEngine().RunUntil([&] { return record.finalCalls > 0; }, maxFrames);
    }

    testsupport::LoopbackServer server;
    bool inPollPhase = false;
    std::thread::id mainThread = std::this_thread::get_id();
};
