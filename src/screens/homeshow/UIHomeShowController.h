#pragma once

#include <memory>

#include "platform/engine/ComponentRegistry.h"
#include "screens/picker/ItemListHomeShowBag.h"
#include "ui/window/UIWindowController.h"

// The design show page "UIHomeShow", as far as its item list: made over its scroll view when the window
// wakes, updated every frame, disposed with the window.
class UIHomeShowController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIHomeShow";
    static constexpr const char* kGoodsScrollView = "Bottom/GoodsItem/GoodsScrollView";

    std::unique_ptr<::ItemListHomeShowBag> ItemListHomeShowBag;

    void PrivateAwake() override;

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;
};

ENGINE_REGISTER_COMPONENT(UIHomeShowController, "UIHomeShowController")
