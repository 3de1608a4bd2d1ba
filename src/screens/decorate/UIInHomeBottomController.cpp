#include "screens/decorate/UIInHomeBottomController.h"

void UIInHomeBottomController::PrivateAwake() {
    _InitShop();
}

void UIInHomeBottomController::_InitShop() {
    SelectUI = GetItem("SpriteSelect/SelectUI");
    if (SelectUI) SelectUI->SetActive(false);
    _setChangeShopOrBag =
        std::make_unique<SetChangeShopOrBag>(WHEREFORM::FromInSideRoom, SelectUI, GetItem("RawImage"));
}

void UIInHomeBottomController::SetShop(uint32_t roomId, int32_t nodeId, int32_t typeId, int32_t itemId,
                                       engine::Ref<engine::BoxCollider> box) {
    if (typeId < 1) {
        if (SelectUI) SelectUI->SetActive(false);
        return;
    }
    if (SelectUI) SelectUI->SetActive(true);
    _boxCollider = box;
    _setChangeShopOrBag->RunLogic(roomId, typeId, itemId, std::move(box), nodeId, nullptr);
}

void UIInHomeBottomController::OnFrame(float) {
    if (_setChangeShopOrBag) _setChangeShopOrBag->DoUpdata();
}

void UIInHomeBottomController::OnDestroy() {
    if (_setChangeShopOrBag) _setChangeShopOrBag->DisposeItemList();
    _setChangeShopOrBag.reset();
}
