/*
 * Creates, copies and destroys scene objects through LoggedCall. New objects go under a shared
 * root that GetDefaultRoot builds on first use and caches in _defaultRoot, so the first Create
 * also makes the root.
 */
#include "framework/SceneObjectFactory.h"

#include "framework/utils/LoggedCall.h"

engine::Ref<engine::Transform> SceneObjectFactory::GetDefaultRoot() {
    if (!_defaultRoot) {
        LoggedCall("", [] {
            engine::Ref<engine::SceneObject> root = engine::SceneObject::Create("SceneObjectFactoryRoot");
            engine::DontDestroyOnLoad(root);
            // Assigned last: if a step above throws, the cache stays empty and the next call tries
            // again.
            _defaultRoot = root->GetTransform();
        });
    }
    return _defaultRoot;
}

engine::Ref<engine::SceneObject> SceneObjectFactory::Create(bool keep) {
    return LoggedCall("", [keep]() -> engine::Ref<engine::SceneObject> {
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
    return LoggedCall("", [&]() -> engine::Ref<engine::SceneObject> {
        engine::Ref<engine::Transform> newParent =
            parent ? parent->GetTransform() : engine::Ref<engine::Transform>();
        // Null here means that no parent was given, so the prototype's own is tried. If that is
        // null too, the prototype has no parent and the copy gets none.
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
    // RoutineManager::Release can pass a host whose creation failed, so null is an ordinary input.
    if (!object) {
        return;
    }
    LoggedCall("", [&] { engine::Destroy(object); });
}
