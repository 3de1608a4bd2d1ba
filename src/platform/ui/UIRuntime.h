#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutTracker.h"
#include "platform/ui/TweenRunner.h"

namespace engine {

// The UI state of the current engine: the input switch, the pointer, the back key, the tweens. A new
// engine starts with a fresh state. Each frame, after the late update, it steps the tweens and then
// runs the layouts that changed (through a hidden object kept across scene loads). Main thread only.
class UIRuntime {
public:
    struct Press {
        bool down = false;
        glm::vec2 position{0, 0};
        Ref<SceneObject> downReceiver;
        Ref<SceneObject> clickReceiver;
        Ref<SceneObject> dragReceiver;
    };

    // The state of the current engine, made on first use.
    static UIRuntime& Current();
    // The state of the current engine when it has one, else null (never makes one).
    static UIRuntime* Existing();

    bool inputEnabled = true;
    glm::vec2 pointerPosition{0, 0};
    int backKeyFrame = -1;
    bool multiTouchEnabled = true;
    Press press;
    std::vector<Ref<SceneObject>> hovered;  // the objects under the pointer, hit object first
    TweenRunner tweens;
    LayoutTracker layout;

    void Tick(float dt);
};

}  // namespace engine
