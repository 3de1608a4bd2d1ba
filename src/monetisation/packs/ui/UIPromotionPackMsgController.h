#pragma once

#include <functional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "ui/dialogs/UIMsgBoxController.h"

// The confirmation "UIPromotionPackMsg" shown when the player closes the offer of a pack offered only
// once: "BtnClaim" runs the accept action and then closes, "BtnCancel" closes and then runs the cancel
// action, the back key closes it. It stands apart from the message-box stack.
class UIPromotionPackMsgController : public UIMsgBoxController {
public:
    static constexpr const char* kWindowName = "UIPromotionPackMsg";

    // Localises the texts, opens the box as a popup tip in the Tips layer and hands it the two actions;
    // null when it cannot be opened.
    static engine::Ref<UIPromotionPackMsgController> Pop(const std::string& strTitle, const std::string& strContent,
                                                         Callback sureCall, Callback cancelCall);

    void PrivateAwake() override;
    bool OnBack() override;
    void OnCloseWindow(bool) override {}

private:
    void OnClaim();
    void OnCancel();
};

ENGINE_REGISTER_COMPONENT(UIPromotionPackMsgController, "UIPromotionPackMsgController")
