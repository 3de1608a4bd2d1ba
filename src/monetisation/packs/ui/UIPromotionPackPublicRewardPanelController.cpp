/*
 * Shows the item cells of a bought pack and a button that closes the window. It finds its own
 * layout and skips the base's creation and opening steps, so no background, prices or countdown
 * are set up.
 */
#include "monetisation/packs/ui/UIPromotionPackPublicRewardPanelController.h"

#include <string>

void UIPromotionPackPublicRewardPanelController::PrivateAwake() {
    BgIamgeLayout = GetItem(std::string(kWindowName) + "/RewardGroup/BgIamgeLayout");
    BindEvent(std::string(kWindowName) + "/ClaimButton", [self = SelfRef<UIPromotionPackPublicRewardPanelController>()](auto) {
        if (self) self->Close();
    });
}

void UIPromotionPackPublicRewardPanelController::OnOpenWindow(const UIWindowArgs& objs) {
    ReleaseResObjects();
    const std::optional<std::string> kind = objs.Text(0);
    if (kind == "ActivityPack") _currentActivityPack = PackOf<ActivityPromotionPack>(objs, 1);
    if (kind == "ConditionalPack") _currentConditionalPack = PackOf<ConditionalPromotionPack>(objs, 1);
    if (_currentActivityPack) _promotionPack = _currentActivityPack;
    else _promotionPack = _currentConditionalPack;
    // Does nothing without a pack, so an argument of the wrong kind is harmless here.
    BuildItemCells();
}
