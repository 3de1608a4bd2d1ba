#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "framework/Manager.h"
#include "platform/assets/SpriteAtlasManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "ui/window/UIWindow.h"
#include "ui/window/UIWindowLayer.h"
#include "ui/window/UIWindowType.h"

// The root of the user-interface tree, kept across scene loads: every window and loading screen is
// created under mRoot, a screen-covering canvas object made below the root's own object when it wakes,
// together with the UI camera and the loading cover. CameraPlanes is the UI camera's view rectangle in
// world space (the stand-in has no frustum), taken once at wake. Each window created gets a sorting offset
// 10 above the previous one, for the whole run. Texts whose font's glyph texture was rebuilt are told
// once at the end of that frame; atlas requests of the toolkit load the atlas through the resource
// manager. Main thread only.
class UIRoot : public MirelSDK::Manager<UIRoot> {
public:
    static constexpr const char* kRootName = "Root";
    static constexpr int kCanvasOrderStep = 10;
    // Where in the built-in content a window's template is found when no bundle gives it.
    static constexpr const char* kBuiltinWindowFolder = "UI/";

    engine::Ref<engine::SceneObject> mRoot;
    engine::Ref<engine::Camera> mUICamera;
    engine::Rect CameraPlanes;
    engine::Ref<engine::SceneObject> mUILoading;
    int mCanvasOrder = kCanvasOrderStep;
    bool isDirty = false;
    std::shared_ptr<engine::Font> dirtyFont;

    int CanvasOrder() const { return mCanvasOrder; }

    // The window's object from its template (through Global::LoadRes) under mRoot with its controller
    // attached and woken; null (logged) when the template or the controller class is missing. The type
    // and layer are recorded by the window manager.
    engine::Ref<UIWindow> CreateWindow(const std::string& windowName, UIWindowType type, UIWindowLayer layer);
    // Adds the current offset to every canvas below `window` (inactive ones included), then raises it.
    void SetCanvasOrder(const engine::Ref<engine::SceneObject>& window);
    // Screen pixels per canvas unit, per axis.
    glm::vec2 GetScreenCanvasScale() const;
    // Loads "{atlasName}/{atlasName}" as a sprite atlas and hands it (or null) to the callback.
    void OnLoadAtlas(const std::string& atlasName, const engine::SpriteAtlasManager::AtlasCallback& callback);

    // The controller class of a window name: its last '/' part followed by "Controller".
    static std::string ControllerClassOf(const std::string& windowName);

protected:
    void OnWake() override;
    void OnStart() override;
    void OnLateFrame(float dt) override;
    void OnDestroy() override;

private:
    void MakeRoot();
    void MakeCamera();
    void MakeLoadingCover();
    void RefreshDirtyFont();

    engine::Ref<engine::Canvas> _canvas;
    engine::EventToken _atlasToken;
    bool _atlasRegistered = false;
};

ENGINE_REGISTER_COMPONENT(UIRoot, "UIRoot")
