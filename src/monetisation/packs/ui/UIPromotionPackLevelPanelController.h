#pragma once

#include <memory>

#include "monetisation/packs/ConditionalPromotionPack.h"
#include "monetisation/packs/ui/UIPromotPackBase.h"
#include "platform/engine/ComponentRegistry.h"

// The offer of the current conditional pack, "UIPromotionPackLevelPanel". Its countdown shows only for a
// pack with a duration; closing an only-once pack asks first, and accepting declines the pack for good.
class UIPromotionPackLevelPanelController : public UIPromotPackBase {
public:
    static constexpr const char* kWindowName = "UIPromotionPackLevelPanel";
    static constexpr const char* kConfirmTitle = "&key.UI_PROMOTPACK_LEVEL_POPUP_Title";
    static constexpr const char* kConfirmContent = "&key.UI_PROMOTPACK_LEVEL_POPUP_Content";

    std::shared_ptr<ConditionalPromotionPack> _conditionalPromotionPack;

    void PrivateAwake() override;
    // [0] the ConditionalPromotionPack.
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void BtnClose_Click() override;
    void SetTimerShow() override;
    void CostButton_Click() override;
};

ENGINE_REGISTER_COMPONENT(UIPromotionPackLevelPanelController, "UIPromotionPackLevelPanelController")
