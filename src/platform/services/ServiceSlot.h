#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace engine {

// The process-wide instance of a replaceable service: `StandIn` (this machine's local implementation)
// until another is set, and again once null is set. Thread-safe.
template <class Service, class StandIn>
class ServiceSlot {
public:
    static std::shared_ptr<Service> Get() {
        State& state = TheState();
        std::lock_guard lock(state.mutex);
        return state.service;
    }

    static void Set(std::shared_ptr<Service> service) {
        if (!service) service = std::make_shared<StandIn>();
        State& state = TheState();
        std::lock_guard lock(state.mutex);
        state.service.swap(service);
    }

private:
    struct State {
        std::mutex mutex;
        std::shared_ptr<Service> service = std::make_shared<StandIn>();
    };

    static State& TheState() {
        static State state;
        return state;
    }
};

}  // namespace engine
