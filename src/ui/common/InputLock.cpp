/*
 * Turns pointer input and the exit confirmation off at the first hold and back on when the last
 * one goes. Take adds one to a count on a hidden scene object and Release subtracts one; other
 * changes of the count touch nothing. With two holds the count goes 1, 2, 1, 0, and Apply runs at
 * the first 1 and at the 0.
 */
#include "ui/common/InputLock.h"

#include "platform/engine/Lifecycle.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "ui/BackEventManager.h"

namespace {

// The number of holds taken under the engine that owns this hidden object.
class Holders : public engine::Component {
public:
    int count = 0;
};

// The current engine's count, made on first use.
Holders& CurrentHolders() {
    static engine::Ref<Holders> holders;
    // The reference turns null once its engine's object is gone, so the next call makes a fresh
    // count from 0.
    if (!holders) {
        const engine::Ref<engine::SceneObject> host = engine::SceneObject::Create("InputLock");
        host->SetHideFromHierarchy(true);
        engine::DontDestroyOnLoad(host);
        holders = host->AddComponent<Holders>();
    }
    return *holders;
}

void Apply(bool locked) {
    if (BackEventManager::Instance) BackEventManager::Instance->ForbidenExit = locked;
    engine::EventSystem::SetInputEnabled(!locked);
}

}  // namespace

std::shared_ptr<InputLock> InputLock::TakeShared() {
    auto hold = std::make_shared<InputLock>();
    hold->Take();
    return hold;
}

void InputLock::Take() {
    if (Taken()) return;
    Holders& holders = CurrentHolders();
    _count = engine::Ref<Holders>::From(&holders);
    if (++holders.count == 1) Apply(true);
}

void InputLock::Release() {
    const engine::Ref<Holders> holders = _count.As<Holders>();
    // Cleared before the count is lowered, so a second Release, or the destructor after it, finds
    // null and cannot subtract twice.
    _count = nullptr;
    if (holders && --holders->count == 0) Apply(false);
}
