#include "framework/SceneObjectFactory.h"

#include <type_traits>

namespace {

// Runs action; what it throws goes to the error log and gives the neutral value.
template <class Action>
auto Logged(Action&& action) {
    using Result = decltype(action());
    try {
        return action();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    } catch (...) {
        engine::Log::Error("SceneObjectFactory: unknown exception");
    }
    if constexpr (!std::is_void_v<Result>) {
        return Result{};
    }
}

}  // namespace

engine::Ref<engine::Transform> SceneObjectFactory::GetDefaultRoot() {
    if (!_defaultRoot) {
        Logged([] {
            engine::Ref<engine::SceneObject> root = engine::SceneObject::Create("SceneObjectFactoryRoot");
            engine::DontDestroyOnLoad(root);
            _defaultRoot = root->GetTransform();
        });
    }
    return _defaultRoot;
}

engine::Ref<engine::SceneObject> SceneObjectFactory::Create(bool keep) {
    return Logged([keep]() -> engine::Ref<engine::SceneObject> {
        engine::Ref<engine::SceneObject> object = engine::SceneObject::Create();
        if (keep) {
            engine::DontDestroyOnLoad(object);
        }
        object->GetTransform()->SetParent(GetDefaultRoot());
        return object;
    });
}

engine::Ref<engine::SceneObject> SceneObjectFactory::Clone(engine::Ref<engine::SceneObject> prototype,
                                                           engine::Ref<engine::SceneObject> parent) {
    if (!prototype) {
        return {};
    }
    return Logged([&]() -> engine::Ref<engine::SceneObject> {
        engine::Ref<engine::Transform> newParent =
            parent ? parent->GetTransform() : engine::Ref<engine::Transform>();
        if (!newParent) {
            newParent = prototype->GetTransform()->Parent();
        }
        if (!newParent) {
            return engine::Instantiate(prototype);
        }
        return engine::Instantiate(prototype, newParent, true);
    });
}

void SceneObjectFactory::Destroy(engine::Ref<engine::Object> object) {
    if (!object) {
        return;
    }
    Logged([&] { engine::Destroy(object); });
}
