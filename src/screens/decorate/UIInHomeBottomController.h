#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/ComponentRegistry.h"
#include "screens/picker/SetChangeShopOrBag.h"
#include "ui/window/UIWindowController.h"

// The decorating screen "UIInHomeBottom", as far as its item picker: made over the picker panel when
// the window wakes, run per selected node, updated every frame and disposed with the window.
class UIInHomeBottomController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIInHomeBottom";

    engine::Ref<engine::SceneObject> SelectUI;
    std::unique_ptr<SetChangeShopOrBag> _setChangeShopOrBag;
    engine::Ref<engine::BoxCollider> _boxCollider;
    // Set once the picker's cell has shown the purchase tip of the second tutorial room.
    bool hasPopedGuideTips = false;

    void PrivateAwake() override;
    // Lists the items of the node's type in the picker; a type below 1 only hides the picker panel.
    void SetShop(uint32_t roomId, int32_t nodeId, int32_t typeId, int32_t itemId,
                 engine::Ref<engine::BoxCollider> box);

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;

private:
    void _InitShop();
};

ENGINE_REGISTER_COMPONENT(UIInHomeBottomController, "UIInHomeBottomController")
