/*
 * Keeps one due time and one action for each key and runs them from the timer manager's tick.
 * Calls write both records under _recordLock; Update gathers game time and starts a pass, which
 * picks out due keys, runs their actions with the lock released, then removes the entries.
 * Attaching to the tick happens only on the main thread.
 */
#include "framework/timing/DelayActionManager.h"

#include <chrono>
#include <exception>
#include <vector>

#include "platform/engine/Engine.h"

namespace MirelSDK {

namespace {

// HasCurrent comes first so that IsMainThread is asked only when an engine exists.
bool OnMainThread() {
    return engine::Engine::HasCurrent() && engine::Engine::IsMainThread();
}

}  // namespace

DelayActionManager& DelayActionManager::Instance() {
    DelayActionManager* service = instance.load(std::memory_order_acquire);
    if (service == nullptr) {
        // Checked again under the lock so that two first callers create one service. The
        // constructor runs with syslock held, so nothing it reaches may call Instance().
        std::lock_guard lock(syslock);
        service = instance.load(std::memory_order_relaxed);
        if (service == nullptr) {
            service = new DelayActionManager(SteadyMilliseconds);  // lives until the process ends
            instance.store(service, std::memory_order_release);
        }
    }
    if (OnMainThread()) {
        service->AttachToTicks();
    }
    return *service;
}

DelayActionManager::DelayActionManager(Clock clock) : _clock(std::move(clock)) {
    if (OnMainThread()) {
        AttachToTicks();
    }
}

int64_t DelayActionManager::SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void DelayActionManager::AttachToTicks() {
    if (_ticks) {
        return;
    }
    // Records made by other threads before the first attach are kept; only a later attach clears
    // them.
    if (_attachedBefore) {
        std::lock_guard lock(_recordLock);
        m_MainThreadTimeRecord.clear();
        m_MainThreadActionRecord.clear();
        current_time = 0;
    }
    _ticks = Manager<TimerManager>::Instance();
    _ticks->AddDelegate([this](float delta) { Update(delta); });
    _attachedBefore = true;
}

void DelayActionManager::DebounceInMainThread(const std::string& key, int timeMs, Action action) {
    if (!action || key.empty()) {
        return;
    }
    if (timeMs < 1) {
        action();
        return;
    }
    // A repeated call overwrites the due time, which restarts the wait.
    const int64_t dueTime = _clock() + static_cast<int64_t>(timeMs);
    auto shared = std::make_shared<const Action>(std::move(action));
    std::lock_guard lock(_recordLock);
    m_MainThreadTimeRecord[key] = dueTime;
    m_MainThreadActionRecord[key] = std::move(shared);
}

void DelayActionManager::Update(float delta) {
    // The tick that runs a pass adds no time: with deltas of 0.06 the first two gather 0.12 and
    // the third runs it.
    if (current_time < CD) {
        current_time += delta;
        return;
    }
    RunDueActions();
    current_time = 0;
}

void DelayActionManager::RunDueActions() {
    // Keys are copied so that actions can run unlocked and debounce again without deadlock or
    // broken iterators. Keys added meanwhile wait for a later pass.
    std::vector<std::string> keys;
    {
        std::lock_guard lock(_recordLock);
        keys.reserve(m_MainThreadTimeRecord.size());
        for (const auto& entry : m_MainThreadTimeRecord) {
            keys.push_back(entry.first);
        }
    }
    std::vector<std::pair<std::string, int64_t>> ran;
    for (const std::string& key : keys) {
        DueAction due;
        if (!FindDue(key, _clock(), due)) {
            continue;
        }
        if (due.action && *due.action) {
            RunIsolated(key, *due.action);
        }
        ran.emplace_back(key, due.dueTime);
    }
    for (const auto& [key, dueTime] : ran) {
        RemoveIfUnchanged(key, dueTime);
    }
}

bool DelayActionManager::FindDue(const std::string& key, int64_t now, DueAction& due) {
    std::lock_guard lock(_recordLock);
    const auto time = m_MainThreadTimeRecord.find(key);
    if (time == m_MainThreadTimeRecord.end() || now < time->second) {
        return false;
    }
    due.dueTime = time->second;
    const auto action = m_MainThreadActionRecord.find(key);
    // Sharing ownership keeps the action alive while it runs, even if it replaces its own record.
    due.action = action == m_MainThreadActionRecord.end() ? nullptr : action->second;
    return true;
}

void DelayActionManager::RemoveIfUnchanged(const std::string& key, int64_t dueTime) {
    std::lock_guard lock(_recordLock);
    const auto time = m_MainThreadTimeRecord.find(key);
    // An action that debounces its own key sets a due time at least 1 ms past now, hence different
    // from the old one, and its new entry survives.
    if (time != m_MainThreadTimeRecord.end() && time->second == dueTime) {
        m_MainThreadTimeRecord.erase(time);
        m_MainThreadActionRecord.erase(key);
    }
}

// A throwing action is logged, so the remaining keys still run and its own entry is removed, not
// retried.
void DelayActionManager::RunIsolated(const std::string& key, const Action& action) {
    try {
        action();
    } catch (const std::exception& error) {
        engine::Log::Error("DelayActionManager: the action of \"" + key + "\" failed: " + error.what());
    } catch (...) {
        engine::Log::Error("DelayActionManager: the action of \"" + key + "\" failed");
    }
}

}  // namespace MirelSDK
