#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An operation that completes on the main thread in a later frame (at least one Engine::Step after it
// started, in that frame's platform-completion step).
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return done_; }
    // Runs once when the operation completes; at once when it already has.
    void OnCompleted(std::function<void()> callback);

protected:
    // Runs `work` at the next frame, then marks the operation done and calls back. Needs a current engine.
    void CompleteNextFrame(std::function<void()> work);

private:
    void Finish();

    bool done_ = false;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
