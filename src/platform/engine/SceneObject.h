#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/NullReference.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

class Transform;

// A scene object ("game object"): a name, flags, exactly one Transform and its other components.
// Created, changed and destroyed on the main thread only (creation elsewhere throws std::logic_error).
// Calling a member of a destroyed object that changes it throws NullReference.
class SceneObject : public Object {
public:
    static constexpr const char* kDefaultName = "New Game Object";
    static constexpr const char* kUntagged = "Untagged";

    // A new active object at the root of the active scene.
    static Ref<SceneObject> Create(std::string name = kDefaultName);
    // The first object active in the hierarchy named `name`, over all loaded objects in hierarchy order;
    // a name with '/' is a path from a root object ("GameRoot/Child"). Null when none.
    static Ref<SceneObject> Find(const std::string& name);

    ~SceneObject() override;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    bool HideFromHierarchy() const { return hideFromHierarchy_; }
    void SetHideFromHierarchy(bool hide) { hideFromHierarchy_ = hide; }
    // True when the root of this object's tree was marked by DontDestroyOnLoad.
    bool KeptAcrossLoads() const;

    Ref<Transform> GetTransform() const;
    Transform& TransformRef() const { return *transform_; }

    template <class T, class... A>
    Ref<T> AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component class");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto component = std::make_shared<T>(std::forward<A>(args)...);
        Attach(component);
        return Ref<T>(component);
    }
    // Adds a component made elsewhere (by ComponentRegistry::Create); it must belong to no object yet.
    Ref<Component> AttachComponent(std::shared_ptr<Component> component);
    // Adds a component registered with ENGINE_REGISTER_COMPONENT (short or full name); logs and returns
    // null when the name is unknown.
    Ref<Component> AddComponentByName(const std::string& className);

    template <class T>
    Ref<T> GetComponent() const {
        return Ref<T>::From(FindComponent<T>());
    }
    // GetComponent without a handle, for the engine's per-frame loops; null when none.
    template <class T>
    T* FindComponent() const {
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        CollectComponents(found);
        return found;
    }

    // Components of type T on this object and its descendants, self first, in pre-order. Without
    // includeInactive only objects active in the hierarchy are searched.
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        for (const SceneObject* object : Subtree(includeInactive)) object->CollectComponents(found);
        return found;
    }

    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        for (const SceneObject* object : Subtree(includeInactive)) {
            if (auto component = object->GetComponent<T>()) return component;
        }
        return Ref<T>();
    }

    // Every component, Transform first, in the order added.
    std::vector<Ref<Component>> AllComponents() const;

    // Offers `method` to every component's OnMessage while the object is active in the hierarchy; logs an
    // error when no component handles it.
    void SendMessage(const std::string& method, const std::string& argument = {});

private:
    friend class World;
    friend class Transform;
    friend class Instantiator;

    explicit SceneObject(std::string name);
    void Attach(const std::shared_ptr<Component>& component);
    void ThrowIfDestroyed() const;
    // This object and its descendants in pre-order; without includeInactive, only those active in the
    // hierarchy.
    std::vector<const SceneObject*> Subtree(bool includeInactive) const;

    template <class T>
    void CollectComponents(std::vector<Ref<T>>& found) const {
        for (const auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto typed = std::dynamic_pointer_cast<T>(component)) found.emplace_back(typed);
        }
    }

    bool activeSelf_ = true;
    bool keptAcrossLoads_ = false;
    bool hideFromHierarchy_ = false;
    bool destroying_ = false;
    int layer_ = 0;
    std::string tag_ = kUntagged;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
