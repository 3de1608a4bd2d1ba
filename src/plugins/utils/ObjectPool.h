#pragma once

#include <any>
#include <memory>
#include <vector>

#include "platform/engine/Log.h"

namespace Mirelkit {

// A pool of reusable objects of one type, reached without knowing the type.
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    // A std::shared_ptr<T> of the pool's type.
    virtual std::any Alloc() = 0;
    // Takes a std::shared_ptr<T> of the pool's type; anything else throws std::bad_any_cast.
    virtual void Free(const std::any& obj) = 0;
    virtual void Shrink() = 0;
};

// The pool of T: freed objects are kept on a stack and handed out again, the last freed first.
template <class T>
class ObjectPoolImp : public IObjectPool {
public:
    std::any Alloc() override { return AllocTyped(); }
    std::shared_ptr<T> AllocTyped() {
        if (m_CachedObjects.empty()) return std::make_shared<T>();
        std::shared_ptr<T> object = std::move(m_CachedObjects.back());
        m_CachedObjects.pop_back();
        return object;
    }

    void Free(const std::any& obj) override { FreeTyped(std::any_cast<std::shared_ptr<T>>(obj)); }
    void FreeTyped(std::shared_ptr<T> obj) { m_CachedObjects.push_back(std::move(obj)); }

    // Fewer than two cached: drops them all; otherwise drops the last freed until half (rounded down) stay.
    void Shrink() override {
        const size_t kept = m_CachedObjects.size() < 2 ? 0 : m_CachedObjects.size() / 2;
        m_CachedObjects.resize(kept);
    }

    size_t CachedCount() const { return m_CachedObjects.size(); }

private:
    std::vector<std::shared_ptr<T>> m_CachedObjects;  // its end is the top
};

// The registry of pools, one per type, created on first use. Main thread only.
class ObjectPool {
public:
    template <class T>
    static ObjectPoolImp<T>& Get() {
        static ObjectPoolImp<T>* const pool = Register(new ObjectPoolImp<T>());
        return *pool;
    }

    // Logs "ObjectPool.Shrink" and shrinks every pool in registration order.
    static void Shrink() {
        engine::Log::Info("ObjectPool.Shrink");
        for (IObjectPool* pool : AllPools()) pool->Shrink();
    }

private:
    template <class Pool>
    static Pool* Register(Pool* pool) {
        AllPools().push_back(pool);
        return pool;
    }
    static std::vector<IObjectPool*>& AllPools() {
        static std::vector<IObjectPool*> m_AllPools;
        return m_AllPools;
    }
};

}  // namespace Mirelkit
