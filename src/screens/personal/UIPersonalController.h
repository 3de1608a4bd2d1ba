#pragma once

#include <memory>

#include "platform/engine/ComponentRegistry.h"
#include "screens/picker/ItemListPersonl.h"
#include "ui/window/UIWindowController.h"

// The profile window "UIPersonal", as far as its items tab: each opening of the tab makes a new item
// list of the player's owned items, updated every frame, disposed with the window.
class UIPersonalController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIPersonal";
    static constexpr const char* kGoodsScrollView = "GoodsItemsScrollView";

    std::unique_ptr<ItemListPersonl> itemListPersonl;

    void PrivateAwake() override {}
    // The items tab: the owned items that the catalogue knows, in bag order.
    void BtnItem_Click();

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;
};

ENGINE_REGISTER_COMPONENT(UIPersonalController, "UIPersonalController")
