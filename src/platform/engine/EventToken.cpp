/*
 * Issues registration ids from one process-wide atomic counter that starts at 1, so no early token
 * equals the empty token's 0.
 */
#include "platform/engine/EventToken.h"

#include <atomic>

namespace engine {

EventToken EventToken::Next() {
    static std::atomic<std::uint64_t> next{1};
    return EventToken{next.fetch_add(1, std::memory_order_relaxed)};
}

}  // namespace engine
