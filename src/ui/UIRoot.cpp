/*
 * Builds the user-interface tree and serves it for the rest of the run. Waking makes the canvas
 * object, the camera measured from it and the hidden cover; starting then subscribes to atlas
 * requests. Windows are instantiated below mRoot, given a controller found by name, and stacked
 * through the running mCanvasOrder. A font rebuild only marks state during the frame, and the late
 * frame step passes it on to the texts.
 */
#include "ui/UIRoot.h"

#include <algorithm>

#include "assets/resources/ResourcesManager.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/Template.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/common/Global.h"
// The window controllers of this layer, registered here so that every program creating windows finds
// them by name.
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/dialogs/UINotificationGuideController.h"
#include "ui/dialogs/UIPublicTextFlyController.h"
#include "ui/dialogs/UIWaitingController.h"
#include "ui/guide/UIGuideController.h"

engine::Ref<UIWindow> UIRoot::CreateWindow(const std::string& windowName, UIWindowType, UIWindowLayer) {
    std::shared_ptr<engine::Template> source = Global::LoadRes<engine::Template>(windowName);
    // A window the start-up needs before any bundle (its message box) ships with the built-in content too.
    if (!source) source = engine::BuiltinResources::Load<engine::Template>(std::string(kBuiltinWindowFolder) + windowName);
    // Neither source had the template, so the caller gets an empty reference and nothing has been
    // added to the tree.
    if (!source) return {};
    const engine::Ref<engine::SceneObject> object = source->Instantiate(mRoot->GetTransform());
    if (!object) return {};
    const std::string className = ControllerClassOf(windowName);
    const std::shared_ptr<engine::Component> component = engine::ComponentRegistry::Create(className);
    const auto controller = std::dynamic_pointer_cast<UIWindow>(component);
    // Null in two cases: no component is registered under className, or the registered one does
    // not derive from UIWindow.
    if (!controller) {
        engine::Log::Error("Cant find UIWindow: " + className +
                           ", check the name or remove any outter namespace.");
        // Leave no orphan on screen for every retry to add again.
        engine::DestroyImmediate(object);
        return {};
    }
    // The name is set before attaching because attaching wakes the controller, which can then
    // already read it.
    controller->SetControllerName(className);
    object->AttachComponent(controller);
    SetCanvasOrder(object);
    return engine::Ref<UIWindow>(controller);
}

void UIRoot::SetCanvasOrder(const engine::Ref<engine::SceneObject>& window) {
    // The offset is added to the order each canvas has in its template, so layering inside a
    // window is kept. With the offset at 10, canvases at 0 and 3 become 10 and 13, and the next
    // window starts from 20. A template order of 10 or more would reach into the next window's
    // range.
    for (const engine::Ref<engine::Canvas>& canvas : window->GetComponentsInChildren<engine::Canvas>(true))
        canvas->SetSortingOrder(canvas->SortingOrder() + mCanvasOrder);
    mCanvasOrder += kCanvasOrderStep;
}

glm::vec2 UIRoot::GetScreenCanvasScale() const {
    // A screen 1080 pixels wide over a canvas 720 units wide gives 1.5 on x; y is worked out
    // separately and may differ.
    const glm::vec2 size = engine::RectTransform::Of(mRoot)->Size();
    return {static_cast<float>(engine::Screen::width()) / size.x,
            static_cast<float>(engine::Screen::height()) / size.y};
}

void UIRoot::OnLoadAtlas(const std::string& atlasName, const engine::SpriteAtlasManager::AtlasCallback& callback) {
    // The atlas sits in a folder of its own name, so "Icons" is loaded from "Icons/Icons".
    std::shared_ptr<engine::SpriteAtlas> atlas =
        MirelSDK::ResourcesManager::Instance()->LoadSpriteAtlas(atlasName + "/" + atlasName);
    if (callback) callback(std::move(atlas));
}

std::string UIRoot::ControllerClassOf(const std::string& windowName) {
    // "Lobby/UIShop" gives "UIShopController"; a name without a slash is used whole.
    const auto slash = windowName.rfind('/');
    return (slash == std::string::npos ? windowName : windowName.substr(slash + 1)) + "Controller";
}

void UIRoot::OnWake() {
    engine::DontDestroyOnLoad(GetSceneObject());
    // A root that already has its tree keeps it, which also prevents a second font listener.
    if (mRoot) return;
    // The root must come first, since MakeCamera reads its corners.
    MakeRoot();
    MakeCamera();
    MakeLoadingCover();
    engine::Font::TextureRebuilt().Add(
        [self = SelfRef<UIRoot>()](std::shared_ptr<engine::Font> font) {
            if (!self) return;
            self->dirtyFont = std::move(font);
            self->isDirty = true;
        },
        SelfRef<engine::Object>());
}

void UIRoot::MakeRoot() {
    mRoot = engine::SceneObject::Create(kRootName);
    mRoot->GetTransform()->SetParent(GetTransform(), false);
    engine::RectTransform::Of(mRoot);
    _canvas = mRoot->AddComponent<engine::Canvas>();
}

void UIRoot::MakeCamera() {
    const engine::Ref<engine::SceneObject> cameraObject = engine::SceneObject::Create("UICamera");
    cameraObject->GetTransform()->SetParent(GetTransform(), false);
    mUICamera = cameraObject->AddComponent<engine::Camera>();
    mUICamera->SetOrthographic(true);
    const auto corners = engine::RectTransform::Of(mRoot)->GetWorldCorners();
    // Taking minima and maxima makes the result independent of the order in which the corners are
    // listed.
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const glm::vec3& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    // Stored as left, bottom, width, height: corners from (-360, -640) to (360, 640) give {-360,
    // -640, 720, 1280} and an orthographic size of 640, half the height.
    CameraPlanes = {left, bottom, right - left, top - bottom};
    mUICamera->SetOrthographicSize((top - bottom) / 2);
}

void UIRoot::MakeLoadingCover() {
    mUILoading = engine::SceneObject::Create("UILoading");
    mUILoading->GetTransform()->SetParent(GetTransform(), false);
    mUILoading->SetActive(false);
}

void UIRoot::OnStart() {
    _atlasToken = engine::SpriteAtlasManager::AtlasRequested().Add(
        [self = SelfRef<UIRoot>()](const std::string& atlasName,
                                   engine::SpriteAtlasManager::AtlasCallback callback) {
            if (self) self->OnLoadAtlas(atlasName, callback);
        },
        SelfRef<engine::Object>());
    _atlasRegistered = true;
}

void UIRoot::OnLateFrame(float) {
    if (isDirty) RefreshDirtyFont();
}

void UIRoot::RefreshDirtyFont() {
    for (const engine::Ref<engine::Component>& component : engine::AllLoadedComponents()) {
        const engine::Ref<engine::Text> text = component.As<engine::Text>();
        // Inactive or disabled texts are passed over, as are texts using another font.
        if (text && text->IsActiveAndEnabled() && text->GetFont() == dirtyFont) text->FontTextureChanged();
    }
    isDirty = false;
    // Drops the root's share of the font so that it isn't kept loaded by this field.
    dirtyFont.reset();
}

void UIRoot::OnDestroy() {
    // The flag covers a root destroyed before OnStart ran, when there is no subscription to
    // remove.
    if (_atlasRegistered) engine::SpriteAtlasManager::AtlasRequested().Remove(_atlasToken);
    _atlasRegistered = false;
}
