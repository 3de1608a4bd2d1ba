#include "screens/store/UIGameStoreController.h"

#include "ui/common/Global.h"

void UIGameStoreController::PrivateAwake() {
    SelectUI = Global::GetParObjByPlatform(GetSceneObject(), "SelectUIIPAD", "SelectUI");
    _setChangeShopOrBag = std::make_unique<SetChangeShopOrBag>(WHEREFORM::FromOutSideRoom, SelectUI, nullptr);
}

void UIGameStoreController::ShowGoodsOfType(int32_t typeId) {
    _setChangeShopOrBag->RunLogic(0, typeId, 0, nullptr, 0, nullptr);
}

void UIGameStoreController::OnFrame(float) {
    if (_setChangeShopOrBag) _setChangeShopOrBag->DoUpdata();
}

void UIGameStoreController::OnDestroy() {
    if (_setChangeShopOrBag) _setChangeShopOrBag->DisposeItemList();
    _setChangeShopOrBag.reset();
}
