/*
 * Keeps one process-wide DeviceFacts behind a mutex, filled from this machine when first read or
 * updated. Set replaces it, Update edits it in place and Reset empties it, so that the next read
 * measures the machine again. The remaining methods work from a copy or from the screen.
 */
#include "platform/services/DeviceInfo.h"

#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

struct Store {
    std::mutex mutex;
    std::optional<DeviceFacts> facts;  // made from this machine on first read
};

Store& TheStore() {
    static Store store;
    return store;
}

// The caller must hold the store's mutex, and the reference may be used only while it does.
DeviceFacts& FactsLocked(Store& store) {
    if (!store.facts) store.facts = DeviceFacts::ThisMachine();
    return *store.facts;
}

}  // namespace

DeviceFacts DeviceInfo::Get() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return FactsLocked(store);
}

void DeviceInfo::Set(DeviceFacts facts) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.facts = std::move(facts);
}

void DeviceInfo::Update(const std::function<void(DeviceFacts&)>& change) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Runs under the mutex, which is not recursive, so `change` must not call back into
    // DeviceInfo's accessors.
    change(FactsLocked(store));
}

void DeviceInfo::Reset() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.facts.reset();
}

std::string DeviceInfo::ResolutionText() {
    // The refresh rate is fixed text; only width and height are read.
    return std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) + " @ 60Hz";
}

std::string DeviceInfo::TimeZoneStandardName() {
    // Works on a copy, so the mutex is free again before the clock is asked.
    const DeviceFacts facts = Get();
    if (!facts.timeZoneReadable) throw std::runtime_error("The local time zone cannot be read");
    return facts.timeZoneStandardName.empty() ? Clock::ZoneStandardName() : facts.timeZoneStandardName;
}

void DeviceInfo::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
    // Taken at the call, so a Set or Update before the callback runs does not alter the answer.
    const AdvertisingIdAnswer answer = Get().advertisingId;
    Engine::Current().AddPollerUntil([callback = std::move(callback), answer] {
        if (callback) callback(answer.adid, answer.success, answer.error);
        return true;
    });
}

}  // namespace engine
