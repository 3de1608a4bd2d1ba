/*
 * Defers work to an engine poller, then marks the operation done and runs the waiting callbacks.
 */
#include "platform/assets/AsyncOperation.h"

#include "platform/engine/Engine.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done_) {
        callback();
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::CompleteNextFrame(std::function<void()> work) {
    // The captured shared_ptr keeps the operation alive until it has finished. Work that throws is
    // logged and the operation still finishes.
    Engine::Current().AddPollerUntil([self = shared_from_this(), work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            Log::Error(std::string("Asynchronous operation failed: ") + error.what());
        }
        self->Finish();
        return true;
    });
}

void AsyncOperation::Finish() {
    // Set before the callbacks run, so one that registers another has it called at once.
    done_ = true;
    const auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (const auto& callback : callbacks) callback();
}

}  // namespace engine
