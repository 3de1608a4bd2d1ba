#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/ComponentRegistry.h"
#include "screens/picker/SetChangeShopOrBag.h"
#include "ui/window/UIWindowController.h"

// The furniture store "UIGameStore", as far as its item picker: made over the picker area when the
// window wakes, run for a chosen item type, updated every frame and disposed with the window.
class UIGameStoreController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIGameStore";

    engine::Ref<engine::SceneObject> SelectUI;
    std::unique_ptr<SetChangeShopOrBag> _setChangeShopOrBag;

    void PrivateAwake() override;
    // Lists the items of the type in the picker.
    void ShowGoodsOfType(int32_t typeId);

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;
};

ENGINE_REGISTER_COMPONENT(UIGameStoreController, "UIGameStoreController")
