#pragma once

#include <stdexcept>

#include "framework/IGlobal.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

// A subsystem that publishes itself, when registered, as GlobalSystem<T>::Instance.
template <class T>
class GlobalSystem : public SubSystem, public IGlobal {
public:
    static inline T* Instance = nullptr;

    // The published instance; throws std::logic_error while none is registered.
    static T& Registered() {
        if (Instance == nullptr) throw std::logic_error(engine::TypeName<T>() + " is not registered");
        return *Instance;
    }

    ~GlobalSystem() override {
        // The published instance lives until its game is destroyed; never leave it dangling.
        if (s_publisher == this) {
            Instance = nullptr;
            s_publisher = nullptr;
        }
    }

    void ToGlobal() override {
        Instance = dynamic_cast<T*>(this);
        s_publisher = Instance ? this : nullptr;
    }

private:
    static inline GlobalSystem* s_publisher = nullptr;
};
