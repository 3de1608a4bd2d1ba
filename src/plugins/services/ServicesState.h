#pragma once

#include <atomic>
#include <mutex>

namespace Mirelkit {

// Whether the app-services library is ready: false until its dependency check has reported it
// available, then true for the run. Written from the check's worker thread; read from any thread.
class ServicesState {
public:
    static ServicesState& Instance();

    bool Initialized() const { return _initialized.load(); }
    void Initialized(bool value) { _initialized.store(value); }

private:
    ServicesState() = default;

    std::atomic<bool> _initialized{false};

    static inline std::atomic<ServicesState*> instance{nullptr};
    static inline std::mutex syslock;
};

}  // namespace Mirelkit
