#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/TemplateError.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/Json.h"

namespace engine {

// Reference fixes that wait until the whole tree exists.
class TemplateLinks {
public:
    void Add(std::function<void()> fix) { fixes_.push_back(std::move(fix)); }
    void ResolveAll();

    // The object at `path` from `from`: names of children separated by "/", ".." for the parent, "" for
    // `from` itself. Null when a step is missing.
    static Ref<Transform> Resolve(const Transform& from, const std::string& path);

private:
    std::vector<std::function<void()>> fixes_;
};

// The fields of one template entry (a node part or a component) as a reader sees them. Every getter
// returns its fallback when the field is absent and throws TemplateError when it has the wrong type.
class TemplateContext {
public:
    TemplateContext(const json::Json& fields, SceneObject& object, std::string where, TemplateLinks& links)
        : fields_(fields), object_(object), where_(std::move(where)), links_(links) {}

    SceneObject& Object() const { return object_; }
    const json::Json* Find(const std::string& key) const;

    bool Bool(const std::string& key, bool fallback) const;
    int Int(const std::string& key, int fallback) const;
    float Float(const std::string& key, float fallback) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    glm::vec2 Vec2(const std::string& key, const glm::vec2& fallback) const;
    glm::vec3 Vec3(const std::string& key, const glm::vec3& fallback) const;
    glm::vec4 Vec4(const std::string& key, const glm::vec4& fallback) const;
    // A member holding an object of numbers: each name with its value.
    std::vector<std::pair<std::string, float>> Numbers(const std::string& key) const;

    template <class E>
    E Enum(const std::string& key, E fallback, std::initializer_list<std::pair<const char*, E>> names) const {
        if (!Find(key)) return fallback;
        const std::string text = String(key, {});
        for (const auto& [name, value] : names) {
            if (text == name) return value;
        }
        Fail(key, "unknown value \"" + text + "\"");
    }

    // Once the tree is complete, finds the component T on the object at the relative path held by `key`
    // and hands it to `assign`; a path that leads nowhere is an error.
    template <class T>
    void Link(const std::string& key, std::function<void(Ref<T>)> assign) const {
        if (!Find(key)) return;
        const std::string path = String(key, {});
        Ref<Transform> from = object_.GetTransform();
        const std::string where = where_ + "." + key;
        links_.Add([from, path, where, assign = std::move(assign)] {
            Ref<Transform> target = from ? TemplateLinks::Resolve(*from, path) : Ref<Transform>();
            Ref<T> component = target ? target->GetSceneObject()->template GetComponent<T>() : Ref<T>();
            if (!component) throw TemplateError(where + ": nothing fitting at \"" + path + "\"");
            assign(component);
        });
    }

    [[noreturn]] void Fail(const std::string& key, const std::string& reason) const;

private:
    const json::Json& Require(const std::string& key, bool (json::Json::*test)() const noexcept,
                              const char* expected) const;
    float Component(const json::Json& array, size_t index, const std::string& key) const;
    template <class V, int N>
    V Vector(const std::string& key, const V& fallback) const;

    const json::Json& fields_;
    SceneObject& object_;
    std::string where_;
    TemplateLinks& links_;
};

}  // namespace engine
