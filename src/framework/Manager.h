#pragma once

#include <mutex>

#include "platform/engine/Engine.h"

namespace MirelSDK {

// The SDK's singleton family: T derives from Manager<T>. Instance finds the one T or creates it on a
// hidden host object kept across scene loads. The first read must come from the main thread, since it
// may create engine objects; later reads from any thread only return the stored instance.
template <class T>
class Manager : public engine::Component {
public:
    static engine::Ref<T> Instance();

    // Runs once on an instance that Instance created itself; never on an adopted one.
    virtual void InitImmediately() {}

private:
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

template <class T>
engine::Ref<T> Manager<T>::Instance() {
    std::lock_guard lock(m_Lock);
    if (!m_Instance) {
        m_Instance = engine::FindFirstActive<T>();
    }
    if (!m_Instance) {
        engine::Ref<engine::SceneObject> host = engine::SceneObject::Create();
        m_Instance = host->AddComponent<T>();
        host->SetName(engine::TypeName<T>() + " (Singleton)");
        host->SetHideFromHierarchy(true);
        engine::DontDestroyOnLoad(host);
        m_Instance->InitImmediately();
    }
    return m_Instance;
}

}  // namespace MirelSDK
