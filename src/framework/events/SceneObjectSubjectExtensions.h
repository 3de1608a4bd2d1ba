/*
 * Lets callers use the event bus of a scene object without fetching its component themselves. Each
 * call looks the SceneSubject up again through SubjectOf, so nothing is cached between calls.
 * SubjectOf returns an empty Ref after its warning, and the public methods turn that into their
 * harmless result.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/DebugUtil.h"
#include "framework/events/SceneSubject.h"
#include "platform/engine/SceneObject.h"

namespace MirelSDK {

// The bus of a scene object's SceneSubject. A missing object or a missing SceneSubject gives a debug
// warning and false, or an event without subscribers; never an exception.
class SceneObjectSubjectExtensions {
public:
    template <SDKEvent T>
    static bool Subscribe(const engine::Ref<engine::SceneObject>& object, IEventHandler<T>* handler) {
        engine::Ref<SceneSubject> subject = SubjectOf(object);
        // The && stops at an empty subject, so the handler is not registered and the caller sees
        // false.
        return subject && subject->Subscribe<T>(handler);
    }

    template <SDKEvent T>
    static bool Unsubscribe(const engine::Ref<engine::SceneObject>& object, const IEventHandler<T>* handler) {
        engine::Ref<SceneSubject> subject = SubjectOf(object);
        return subject && subject->Unsubscribe<T>(handler);
    }

    template <SDKEvent T>
    static std::shared_ptr<T> Notification(const engine::Ref<engine::SceneObject>& object) {
        engine::Ref<SceneSubject> subject = SubjectOf(object);
        // The stand-alone T lets callers use the result without a null test; triggering it reaches
        // nobody.
        return subject ? subject->Notification<T>() : std::make_shared<T>();
    }

private:
    static engine::Ref<SceneSubject> SubjectOf(const engine::Ref<engine::SceneObject>& object) {
        if (!object) {
            DebugUtil::LogWarning("SceneObjectSubjectExtensions: the scene object is missing");
            return {};
        }
        engine::Ref<SceneSubject> subject = object->GetComponent<SceneSubject>();
        if (!subject) {
            DebugUtil::LogWarning("SceneObjectSubjectExtensions: no SceneSubject on " + object->Name());
        }
        return subject;
    }
};

}  // namespace MirelSDK
