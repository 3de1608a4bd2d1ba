#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "ui/window/UIWindow.h"

// The goods message window "UIGoodsMsg": its close button closes it with destroy.
class UIGoodsMsgController : public UIWindow {
public:
    static constexpr const char* kWindowName = "UIGoodsMsg";

    void PrivateAwake() override;
};

ENGINE_REGISTER_COMPONENT(UIGoodsMsgController, "UIGoodsMsgController")
