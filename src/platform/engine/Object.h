#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace engine {

// Base of every engine object (scene objects, components, textures). The engine owns them through
// std::shared_ptr; game code holds Ref<T>. Instance ids grow from 1 and are never reused in the process.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();

    int InstanceId() const { return instanceId_; }
    // A component's name is its scene object's name.
    virtual const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    // True once the object has been destroyed (for Destroy: after the end of the frame).
    bool IsDestroyed() const { return destroyed_.load(std::memory_order_acquire); }

protected:
    explicit Object(std::string name = {});
    // A copy is a new object: new id, same name, alive.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend class World;
    void MarkDestroyed() { destroyed_.store(true, std::memory_order_release); }

    int instanceId_;
    std::string name_;
    std::atomic<bool> destroyed_{false};
};

}  // namespace engine
