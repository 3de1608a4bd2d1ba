/*
 * Free functions that forward object lifetime requests to the World of the current Engine.
 * Engine::Current throws when there is no engine, so one must exist before work is passed on.
 */
#include "platform/engine/Lifecycle.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

void Destroy(Ref<Object> object) {
    Engine::Current().Objects().DestroyLater(std::move(object));
}

void DestroyImmediate(Ref<Object> object) {
    // A null reference returns here before the engine is asked for.
    if (Object* live = object.Get()) Engine::Current().Objects().DestroyNow(*live);
}

void DontDestroyOnLoad(Ref<SceneObject> object) {
    if (SceneObject* live = object.Get()) Engine::Current().Objects().KeepAcrossLoads(*live);
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original) {
    // With no parent, Copy takes the world pose whatever the flag says.
    return Instantiate(std::move(original), Ref<Transform>(), true);
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return Ref<SceneObject>();
    }
    // A new Instantiator for each call, so reference pairs from an earlier copy cannot leak into
    // this one.
    Instantiator instantiator(Engine::Current().Objects());
    return Ref<SceneObject>::From(&instantiator.Copy(*original, parent.Get(), worldPositionStays));
}

std::vector<Ref<Component>> AllLoadedComponents() {
    return Engine::Current().Objects().Components();
}

}  // namespace engine
