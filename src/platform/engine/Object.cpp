/*
 * Numbers every Object, copies included, from one process-wide atomic counter.
 */
#include "platform/engine/Object.h"

namespace engine {
namespace {

int NextInstanceId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Object::Object(std::string name) : instanceId_(NextInstanceId()), name_(std::move(name)) {}

// The destroyed flag is not copied, and the new object does not share the original's ownership: it
// needs its own shared_ptr.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(other), instanceId_(NextInstanceId()), name_(other.name_) {}

Object::~Object() = default;

}  // namespace engine
