/*
 * Owns the frames of started routines and steps them. Start runs a routine up to its first wait;
 * after that, the two resume passes pick the entries that are due and continue each at its
 * innermost suspended coroutine. Finish marks an entry stopped and destroys its frame, but waits
 * while that routine is executing. Finished entries stay in the list until a pass ends with
 * Compact.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid()) return RoutineHandle();
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->host = &host;
    entry->hostRef = Ref<Component>::From(&host);
    entry->root = routine.Release();
    // The promise keeps this address, so entries are heap-allocated: growing the vector moves the
    // pointers, not the waits.
    entry->root.promise().wait = &entry->wait;
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    Resume(started);
    return RoutineHandle{started.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (const auto& entry : entries_) {
        if (entry->id == handle.id) Finish(*entry);
    }
}

void RoutineScheduler::StopAll(const Component& host) {
    for (const auto& entry : entries_) {
        // Compares addresses because hostRef reads as null once the host is destroyed.
        if (entry->host == &host) Finish(*entry);
    }
}

void RoutineScheduler::StopEverything() {
    for (const auto& entry : entries_) Finish(*entry);
    entries_.clear();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry->id == handle.id && !entry->stopped; });
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeDue(false);
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ResumeDue(true);
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
    // A resumed routine may start others and grow entries_, which would break a direct loop over
    // it. Routines started during the pass are not in this snapshot.
    std::vector<Entry*> waiting;
    for (const auto& entry : entries_) waiting.push_back(entry.get());
    for (Entry* entry : waiting) {
        if (IsDue(*entry, endOfFrame)) Resume(*entry);
    }
    Compact();
}

void RoutineScheduler::Resume(Entry& entry) {
    // No leaf is recorded before the first wait, so the first run begins at the root.
    std::coroutine_handle<> next = entry.wait.leaf ? entry.wait.leaf : std::coroutine_handle<>(entry.root);
    // Cleared before resuming, as the coroutine writes its next wait here while it runs.
    entry.wait = detail::RoutineWait{};
    entry.resuming = true;
    next.resume();
    entry.resuming = false;
    // An error of a nested routine shows up here only if no parent caught it. It is read before
    // Finish, which destroys the promise that holds it.
    if (entry.root && entry.root.done() && entry.root.promise().error) {
        LogFailure(entry, ExceptionText(entry.root.promise().error));
    }
    if (entry.stopped || entry.root.done()) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
    entry.stopped = true;
    // A routine that stops itself is still executing in this frame, so it is only marked; Resume
    // calls Finish again once it has suspended or ended.
    if (entry.resuming || !entry.root) return;
    entry.root.destroy();
    entry.root = {};
    entry.wait = detail::RoutineWait{};
}

bool RoutineScheduler::IsDue(Entry& entry, bool endOfFrame) {
    const detail::RoutineWait& wait = entry.wait;
    if (entry.stopped || entry.resuming || wait.kind == detail::WaitKind::None) return false;
    if (!entry.hostRef) {
        Finish(entry);
        return false;
    }
    // A wait begun in frame 10 is due in frame 11 at the earliest, even Seconds{0}.
    if (Time::frameCount() <= wait.startFrame) return false;
    switch (wait.kind) {
        case detail::WaitKind::NextFrame:
            return !endOfFrame;
        case detail::WaitKind::Seconds:
            return !endOfFrame && Time::time() >= wait.resumeAt;
        case detail::WaitKind::SecondsRealtime:
            return !endOfFrame && Time::unscaledTime() >= wait.resumeAt;
        case detail::WaitKind::EndOfFrame:
            return endOfFrame;
        case detail::WaitKind::Until:
            return !endOfFrame && UntilHolds(entry);
        case detail::WaitKind::None:
            break;
    }
    return false;
}

bool RoutineScheduler::UntilHolds(Entry& entry) {
    try {
        return entry.wait.until();
    } catch (...) {
        LogFailure(entry, ExceptionText());
    }
    Finish(entry);
    return false;
}

void RoutineScheduler::LogFailure(const Entry& entry, const std::string& what) const {
    const Component* host = entry.hostRef.Get();
    Log::Error("Exception in a routine of '" +
               (host != nullptr ? host->Name() : std::string("a destroyed object")) + "': " + what);
}

void RoutineScheduler::Compact() {
    // A stopped entry that still has its frame is kept, since Resume is still using it.
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped && !entry->root; });
}

}  // namespace engine
