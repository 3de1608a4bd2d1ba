/*
 * Checks how the analytics manager turns play ticks into play-session events and exceptions into
 * error events. One test calls Tick() directly on a hand-made SessionState; the others run the
 * manager through StartAnalytics() and parse the queued events back into BiEventCommon payloads.
 * Whatever the start has to find, such as a stored session state, a pinned clock or the installed
 * hook, is set up before that call.
 */
#include <chrono>
#include <stdexcept>

#include "platform/engine/NullReference.h"
#include "social/others.pb.h"
#include "support/BiTest.h"

using MirelSDK::BIManager;
using namespace std::chrono_literals;

namespace {

constexpr uint64_t kMinute = 60000;

uint64_t NowMs() {
    return MirelSDK::DeviceHelper::CurrentTimeMillis();
}

// The SDK payloads of the queued events.
std::vector<BiEventCommon> QueuedCommon(const std::vector<BiEvent>& events) {
    std::vector<BiEventCommon> payloads;
    for (const BiEvent& event : events) {
        BiEventCommon payload;
        // Events of another payload type are skipped, and so are bytes that do not parse, so the
        // counts in the tests cover readable payloads only.
        if (event.payload_type() == "BiEventCommon" && payload.ParseFromString(event.payload()))
            payloads.push_back(payload);
    }
    return payloads;
}

// An exception wrapping `nested` exceptions; the outermost says "level 0", the innermost is a logic_error.
std::exception_ptr Chain(int nested) {
    // Built from the inside out, each pass wrapping the chain so far. Chain(2) makes "level 2",
    // then wraps it in "level 1" and "level 0", three exceptions in all; Chain(0) skips the loop
    // and returns the lone logic_error.
    std::exception_ptr chain = std::make_exception_ptr(std::logic_error("level " + std::to_string(nested)));
    for (int level = nested - 1; level >= 0; --level) {
        try {
            try {
                // throw_with_nested captures the exception being handled at that moment, so the
                // chain must be rethrown and caught first; outside a handler the nested pointer
                // would be null.
                std::rethrow_exception(chain);
            } catch (...) {
                std::throw_with_nested(std::runtime_error("level " + std::to_string(level)));
            }
        } catch (...) {
            chain = std::current_exception();
        }
    }
    return chain;
}

class BiSessionTest : public BiTest {
protected:
    void SetClockMs(uint64_t ms) {
        engine::Clock::SetFixed(engine::Clock::TimePoint(std::chrono::milliseconds(ms)));
    }
    // Session events travel in the same payload type, so the sub-message that is set tells the two
    // apart.
    static std::vector<BiEventCommon> QueuedErrors() {
        std::vector<BiEventCommon> errors;
        for (const BiEventCommon& payload : QueuedCommon(Queued()))
            if (payload.has_error_event()) errors.push_back(payload);
        return errors;
    }
};

}  // namespace

TEST_F(BiSessionTest, ATickContinuesOrEndsThePlaySession) {
    struct Case {
        const char* name;
        uint64_t sinceLastTick;  // ms from the last tick to now
        uint64_t length;         // ms from the session start to the last tick
        bool clockSetBack;
        bool ends;
    };
    // Both limits are inclusive: a gap of exactly 1,800,000 ms and a length of exactly 21,600,000
    // ms go on, while one millisecond more of length ends the session. Length counts only to the
    // last tick, so the fourth row continues although six hours and 30 seconds have passed since
    // its start.
    const Case cases[] = {
        {"back after 28 minutes", 28 * kMinute, 10 * kMinute, false, false},
        {"back after exactly 30 minutes", 30 * kMinute, 10 * kMinute, false, false},
        {"back after 31 minutes", 31 * kMinute, 10 * kMinute, false, true},
        {"six hours long at the last tick", 30000, 360 * kMinute, false, false},
        {"past six hours at the last tick", 30000, 360 * kMinute + 1, false, true},
        {"clock set back behind the last tick", kMinute, 10 * kMinute, true, true},
    };
    const uint64_t now = NowMs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BIManager::SessionState state;
        state.lastTickTime = c.clockSetBack ? now + c.sinceLastTick : now - c.sinceLastTick;
        state.sessionStartTime = state.lastTickTime - c.length;
        const BIManager::SessionState before = state;

        const auto ended = state.Tick();
        ASSERT_EQ(ended.has_value(), c.ends);
        EXPECT_EQ(state.lastTickTime, now);
        if (c.ends) {
            EXPECT_EQ(ended->session_start_time(), before.sessionStartTime);
            // The session closes at its last tick, not at now, so the absence is not counted as
            // play: the 31-minute row reports ten minutes.
            EXPECT_EQ(ended->session_end_time(), before.lastTickTime);
            EXPECT_EQ(state.sessionStartTime, now);
        } else {
            EXPECT_EQ(state.sessionStartTime, before.sessionStartTime);
        }
        EXPECT_EQ(engine::Prefs::GetString(BIManager::SESSION_STATE_KEY),
                  "{\"sessionStartTime\":" + std::to_string(state.sessionStartTime) +
                      ",\"lastTickTime\":" + std::to_string(now) + "}");
    }
}

TEST_F(BiSessionTest, ReturningAfter31MinutesReportsThePlaySessionAtTheNextTick) {
    StartAnalytics();
    const uint64_t start = NowMs();
    EXPECT_TRUE(QueuedCommon(Queued()).empty()) << "a first run reports no empty play session";
    Play(60);
    const uint64_t lastTick = BI()->CurrentSessionState().lastTickTime;
    EXPECT_GE(lastTick, start + 59000);

    // Only the clock moves here; the gap is noticed by the first tick inside Play(30).
    engine::Clock::Advance(31min);
    Play(30);
    const auto sessions = QueuedCommon(Queued());
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].session_event().session_start_time(), start);
    EXPECT_EQ(sessions[0].session_event().session_end_time(), lastTick);
    EXPECT_GT(BI()->CurrentSessionState().sessionStartTime, lastTick + 31 * kMinute);
}

TEST_F(BiSessionTest, ASessionStateThatIsNotJsonIsDiscardedAndTheStartGoesOn) {
    engine::Prefs::SetString(BIManager::SESSION_STATE_KEY, "{\"sessionStartTime\":");
    StartAnalytics();
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "stored session state discarded"));
    EXPECT_EQ(BI()->CurrentSessionState().sessionStartTime, NowMs());
    EXPECT_TRUE(QueuedCommon(Queued()).empty());
}

TEST_F(BiSessionTest, AtMostTenErrorEventsPassPerTenSecondWindow) {
    SetClockMs(1709294419999);  // the last millisecond of a window
    StartAnalytics();
    for (int index = 0; index < 12; ++index)
        BI()->SendException(std::make_exception_ptr(std::runtime_error("boom")), 0);
    EXPECT_EQ(QueuedErrors().size(), 10u);

    // Windows lie on multiples of 10,000 ms rather than starting at the first error, so one
    // millisecond is enough to renew the allowance. The two events over the limit were dropped,
    // not postponed: the total becomes 10 + 1, not 13.
    SetClockMs(1709294420000);
    BI()->SendException(std::make_exception_ptr(std::runtime_error("boom")), 0);
    EXPECT_EQ(QueuedErrors().size(), 11u);
}

TEST_F(BiSessionTest, AnExceptionBecomesAnErrorEventNamingItsType) {
    struct Case {
        std::exception_ptr error;
        std::string errnoText;
        std::string errmsg;
    };
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("disk full")), "std::runtime_error", "disk full"},
        {std::make_exception_ptr(std::runtime_error("")), "std::runtime_error", ""},
        {std::make_exception_ptr(engine::NullReference()), "engine::NullReference",
         engine::NullReference().what()},
        {std::make_exception_ptr(42), "int", ""},
    };
    StartAnalytics();
    for (const Case& c : cases) BI()->SendException(c.error, 0);

    const auto errors = QueuedErrors();
    // Four events stay below the limit of ten, so none is dropped and the index pairs each event
    // with its row.
    ASSERT_EQ(errors.size(), std::size(cases));
    for (size_t index = 0; index < errors.size(); ++index) {
        SCOPED_TRACE(cases[index].errnoText);
        BiEventCommon::ErrorEvent expected;
        expected.set_errno(cases[index].errnoText);
        expected.set_errmsg(cases[index].errmsg);
        expected.set_log_type("Exception");
        // Comparing serialized bytes also catches a field filled in beyond these three.
        EXPECT_EQ(errors[index].error_event().SerializeAsString(), expected.SerializeAsString());
    }
}

TEST_F(BiSessionTest, ANestedChainIsReportedOutermostFirstUpToDepthSixteen) {
    StartAnalytics();
    BI()->SendException(Chain(20), 0);
    EXPECT_EQ(QueuedErrors().size(), 10u) << "the rate limit still applies";
    EXPECT_TRUE(engine::CrashReporter::Current().Logged().empty()) << "the crash reporter has not started";

    engine::CrashReporter::Current().SetInitialized(true);
    BI()->SendException(Chain(20), 0);
    const auto logged = engine::CrashReporter::Current().Logged();
    // Depth counts from 0, so levels 0 to 16 are logged and 17 to 20, the logic_error among them,
    // are cut off. Seventeen entries also show that the limit of ten does not bind the crash
    // reporter, and that the first chain was not kept for it.
    ASSERT_EQ(logged.size(), 17u);
    for (size_t level = 0; level < logged.size(); ++level) {
        EXPECT_EQ(logged[level].typeName, "std::runtime_error");
        EXPECT_EQ(logged[level].message, "level " + std::to_string(level));
    }
}

TEST_F(BiSessionTest, TheInstalledHookReportsWhatThePipelineCatches) {
    BIManager::InstallHooks();
    StartAnalytics();
    // Both handlers throw the same exception, so the outcome does not depend on whether the
    // request succeeds or fails.
    MirelSDK::APIManager::Instance()->Send<CGetConfig, SGetConfig>(
        CGetConfig(),
        [](const std::shared_ptr<SGetConfig>&) { throw std::out_of_range("bad reply handler"); },
        [](ErrorCode, const std::string&, const std::shared_ptr<SGetConfig>&) {
            throw std::out_of_range("bad reply handler");
        });
    ASSERT_TRUE(PlayUntil([] { return !QueuedErrors().empty(); }, 10));
    const auto errors = QueuedErrors();
    EXPECT_EQ(errors[0].error_event().errno_value(), "std::out_of_range");
    EXPECT_EQ(errors[0].error_event().errmsg(), "bad reply handler");
}
