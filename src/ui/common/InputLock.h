#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// One holder's hold on the game-wide input lock: pointer input and the exit confirmation stay off while
// any hold is taken. Release, or destroying the hold, gives it back, so an owner that goes while it holds
// the lock never leaves input off. The holds are counted per engine: a new engine starts unlocked, and a
// hold taken under an earlier one counts for nothing. Main thread only.
class InputLock {
public:
    InputLock() = default;
    ~InputLock() { Release(); }
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

    // A hold already taken, for callbacks to carry: it goes back at the latest with the last copy.
    static std::shared_ptr<InputLock> TakeShared();

    // Taking a hold already taken, or releasing one not taken, does nothing.
    void Take();
    void Release();
    bool Taken() const { return static_cast<bool>(_count); }

private:
    // The count this hold is in; null while it is not taken.
    engine::Ref<engine::Component> _count;
};
