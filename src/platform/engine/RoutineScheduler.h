#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"

namespace engine {

// Runs the routines started on components: resumes them when their wait is over and ends them with
// their host. Internal to the engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& host);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;

    // Resumes routines waiting for the next frame, seconds or a predicate.
    void ResumeFrameWaits();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrameWaits();

private:
    struct Entry {
        int id = 0;
        const Component* host = nullptr;
        Ref<Component> hostRef;
        Routine::Handle root;
        detail::RoutineWait wait;
        bool resuming = false;
        bool stopped = false;
    };

    void Resume(Entry& entry);
    void Finish(Entry& entry);
    bool IsDue(Entry& entry, bool endOfFrame);
    // Evaluates an Until predicate; one that throws is logged and ends the routine.
    bool UntilHolds(Entry& entry);
    void LogFailure(const Entry& entry, const std::string& what) const;
    void ResumeDue(bool endOfFrame);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace engine
