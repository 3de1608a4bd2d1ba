#pragma once

#include <memory>

#include "monetisation/packs/ActivityPromotionPack.h"
#include "monetisation/packs/ConditionalPromotionPack.h"
#include "monetisation/packs/ui/UIPromotPackBase.h"
#include "platform/engine/ComponentRegistry.h"

// The contents of a pack just bought, "UIPromotionPackPublicRewardPanel": item cells only. It grants
// nothing itself; the game server credits the purchase.
class UIPromotionPackPublicRewardPanelController : public UIPromotPackBase {
public:
    static constexpr const char* kWindowName = "UIPromotionPackPublicRewardPanel";

    std::shared_ptr<ConditionalPromotionPack> _currentConditionalPack;
    std::shared_ptr<ActivityPromotionPack> _currentActivityPack;

    void PrivateAwake() override;
    // [0] "ConditionalPack" or "ActivityPack", [1] the pack of that kind.
    void OnOpenWindow(const UIWindowArgs& objs) override;
};

ENGINE_REGISTER_COMPONENT(UIPromotionPackPublicRewardPanelController, "UIPromotionPackPublicRewardPanelController")
