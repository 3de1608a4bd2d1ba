/*
 * Keeps one UI state per engine by tying it to a driver component on a hidden object. Once that
 * driver reference tests false, the next Current() builds a fresh state, points the object
 * observer at it and creates a new driver. The driver's frame ticker then calls Tick.
 */
#include "platform/ui/UIRuntime.h"

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/World.h"
#include "platform/ui/RectCache.h"

namespace engine {
namespace {

// Lives on the hidden object; the frame ticker it registers drives the runtime while it lives.
class UIRuntimeDriver : public Component {
protected:
    void OnWake() override {
        Ref<UIRuntimeDriver> self = SelfRef<UIRuntimeDriver>();
        Engine::Current().AddFrameTicker([self](float dt) {
            if (self) UIRuntime::Current().Tick(dt);
        });
    }
};

Ref<UIRuntimeDriver>& Driver() {
    static Ref<UIRuntimeDriver> driver;
    return driver;
}

std::unique_ptr<UIRuntime>& State() {
    static std::unique_ptr<UIRuntime> state;
    return state;
}

}  // namespace

UIRuntime& UIRuntime::Current() {
    if (!Driver() || !State()) {
        State() = std::make_unique<UIRuntime>();
        // The observer is a raw pointer into the state, so it is set before the host is created.
        Engine::Current().Objects().SetObserver(&State()->layout);
        State()->layout.WatchExisting();
        RectCache::DropAll();  // filled while no one watched the tree
        Ref<SceneObject> host = SceneObject::Create("UIRuntime");
        host->SetHideFromHierarchy(true);
        DontDestroyOnLoad(host);
        Driver() = host->AddComponent<UIRuntimeDriver>();
    }
    return *State();
}

UIRuntime* UIRuntime::Existing() {
    return Driver() ? State().get() : nullptr;
}

void UIRuntime::Tick(float dt) {
    // Tweens go first, so layouts they disturb are rebuilt in the same frame.
    tweens.Step(dt);
    layout.Rebuild();
}

}  // namespace engine
