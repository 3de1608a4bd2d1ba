/*
 * Sends requests through the API pipeline to a local server and turns the callbacks into a record
 * a test can inspect. Send returns at once with an empty Outcome; Await then steps frames until a
 * callback has filled it. The record is shared with both callbacks, so it stays valid even if the
 * test lets go of it first.
 */
#pragma once

#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <vector>

#include "net/account/AccountManager.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Time.h"
#include "support/LocalServerFixture.h"

// What one request's callbacks received.
struct Outcome {
    // Counted rather than flagged, so a request that calls back twice, or with both a reply and an
    // error, is noticed through Total().
    int replies = 0;
    int errors = 0;
    ErrorCode code = ErrorCode::SUCCESS;
    std::string text;
    std::shared_ptr<google::protobuf::Message> reply;
    // Written by the error callback only; after a successful reply it still holds the initial
    // LOGOUT.
    MirelSDK::LoginStatus statusAtCallback = MirelSDK::LoginStatus::LOGOUT;
    int frame = 0;

    int Total() const { return replies + errors; }
};

// The pipeline against the local server: sends, records the outcome, steps frames until it arrives.
class PipelineTest : public LocalServerFixture {
protected:
    PipelineTest() {
        // Exceptions the pipeline reports are collected here, so that a test can assert on their
        // texts.
        MirelSDK::APIEnvironment::SendException = [this](const std::string& what, int) {
            reportedExceptions.push_back(what);
        };
    }

    static engine::Ref<MirelSDK::APIManager> API() { return MirelSDK::APIManager::Instance(); }
    static engine::Ref<MirelSDK::AccountManager> Account() { return MirelSDK::AccountManager::Instance(); }

    // T1 is the request message and T2 the reply type the pipeline hands to either callback.
    template <class T1, class T2>
    std::shared_ptr<Outcome> Send(const T1& request) {
        auto outcome = std::make_shared<Outcome>();
        API()->Send<T1, T2>(
            request,
            [outcome](const std::shared_ptr<T2>& reply) {
                ++outcome->replies;
                outcome->reply = reply;
                outcome->frame = engine::Time::frameCount();
            },
            [outcome](ErrorCode code, const std::string& text, const std::shared_ptr<T2>& reply) {
                ++outcome->errors;
                outcome->code = code;
                outcome->text = text;
                outcome->reply = reply;
                outcome->statusAtCallback = Account()->loginStatus;
                outcome->frame = engine::Time::frameCount();
            });
        return outcome;
    }

    // Steps until the outcome arrives, then a few frames more: exactly one callback must have run.
    void Await(const Outcome& outcome) {
        // A failed ASSERT leaves just this method, not the calling test, so the caller may go on
        // with an outcome that has no reply.
        ASSERT_TRUE(RunUntil([&] { return outcome.Total() > 0; }));
        // The additional frames give a wrong second callback the time to arrive before the count
        // is checked.
        Frames(3);
        EXPECT_EQ(outcome.Total(), 1);
    }

    std::vector<std::string> reportedExceptions;
};
