#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"

namespace engine {

class SceneObject;

// Scenes of the current engine. A scene is a builder that creates its objects.
class SceneManager {
public:
    static void RegisterScene(std::string name, std::function<void()> builder);
    // Loads at the end of the current frame. Single: every object not kept across loads is destroyed
    // first and the lightmap list cleared; then the builder runs and SceneLoaded is raised. An unknown
    // name logs an error and changes nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // "" until the first load.
    static const std::string& ActiveSceneName();
    static Event<const Scene&, LoadSceneMode>& SceneLoaded();
    // The root objects of every loaded scene, kept ones included, in hierarchy (sibling) order; a copy,
    // so callers may create or destroy objects while walking it.
    static std::vector<Ref<SceneObject>> GetRootSceneObjects();
};

}  // namespace engine
