#pragma once

#include "platform/engine/Engine.h"

// Creates run-time scene objects below one root kept across scene loads, clones templates and
// destroys objects. Never throws: failures go to the error log and give null. Main thread only.
class SceneObjectFactory {
public:
    static engine::Ref<engine::Transform> GetDefaultRoot();
    static engine::Ref<engine::SceneObject> Create(bool keep);
    // The copy goes under parent when it is present, else under the template's own parent keeping the
    // template's world pose, else at the scene root. A missing template gives null.
    static engine::Ref<engine::SceneObject> Clone(engine::Ref<engine::SceneObject> prototype,
                                                  engine::Ref<engine::SceneObject> parent);
    static void Destroy(engine::Ref<engine::Object> object);

private:
    static inline engine::Ref<engine::Transform> _defaultRoot;
};
