#pragma once

#include <string_view>

namespace engine {

// Life of a request: Initial until sent, Queued until the next frame's poll picks it up, Processing while it
// runs, then exactly one end state:
//   Finished            the exchange completed; the request has a response, or none when the server closed
//                       the connection without sending anything;
//   Error               the transfer failed (refused connection, dropped connection, bad address, ...);
//   Aborted             the caller aborted it;
//   ConnectionTimedOut  the connect time-out (or the total one) ran out before the connection was made;
//   TimedOut            the total time-out ran out after the connection was made.
enum class HttpRequestState {
    Initial,
    Queued,
    Processing,
    Finished,
    Error,
    Aborted,
    ConnectionTimedOut,
    TimedOut
};

constexpr bool IsEndState(HttpRequestState state) {
    return state != HttpRequestState::Initial && state != HttpRequestState::Queued &&
           state != HttpRequestState::Processing;
}

constexpr std::string_view HttpRequestStateName(HttpRequestState state) {
    switch (state) {
        case HttpRequestState::Initial:
            return "Initial";
        case HttpRequestState::Queued:
            return "Queued";
        case HttpRequestState::Processing:
            return "Processing";
        case HttpRequestState::Finished:
            return "Finished";
        case HttpRequestState::Error:
            return "Error";
        case HttpRequestState::Aborted:
            return "Aborted";
        case HttpRequestState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case HttpRequestState::TimedOut:
            return "TimedOut";
    }
    return "Initial";
}

}  // namespace engine
