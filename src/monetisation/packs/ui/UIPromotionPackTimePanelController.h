#pragma once

#include <memory>

#include "monetisation/packs/ActivityPromotionPack.h"
#include "monetisation/packs/ui/UIPromotPackBase.h"
#include "platform/engine/ComponentRegistry.h"

// The offer of the current activity pack, "UIPromotionPackTimePanel", with a countdown to its end.
class UIPromotionPackTimePanelController : public UIPromotPackBase {
public:
    static constexpr const char* kWindowName = "UIPromotionPackTimePanel";

    std::shared_ptr<ActivityPromotionPack> _activityPromotionPack;

    void PrivateAwake() override;
    // [0] the ActivityPromotionPack.
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void BtnClose_Click() override;
    void SetTimerShow() override;
    void CostButton_Click() override;
};

ENGINE_REGISTER_COMPONENT(UIPromotionPackTimePanelController, "UIPromotionPackTimePanelController")
