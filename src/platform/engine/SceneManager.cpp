/*
 * Forwards scene calls to the registry and world of the current engine, so scenes, the active name
 * and SceneLoaded subscribers belong to that engine and not to the process.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneRegistry.h"
#include "platform/engine/World.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, std::function<void()> builder) {
    Engine::Current().Scenes().Register(std::move(name), std::move(builder));
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Current().Scenes().RequestLoad(name, mode);
}

const std::string& SceneManager::ActiveSceneName() {
    return Engine::Current().Scenes().ActiveName();
}

Event<const Scene&, LoadSceneMode>& SceneManager::SceneLoaded() {
    return Engine::Current().Scenes().Loaded();
}

// Turns the world's raw pointers into weak Refs, so an object destroyed while the caller walks the
// list reads as null.
std::vector<Ref<SceneObject>> SceneManager::GetRootSceneObjects() {
    std::vector<Ref<SceneObject>> roots;
    for (Transform* root : Engine::Current().Objects().Roots()) roots.push_back(root->GetSceneObject());
    return roots;
}

}  // namespace engine
