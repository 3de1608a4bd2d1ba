#include "screens/homeshow/UIHomeShowController.h"

void UIHomeShowController::PrivateAwake() {
    ItemListHomeShowBag = std::make_unique<::ItemListHomeShowBag>(GetItem(kGoodsScrollView), nullptr);
}

void UIHomeShowController::OnFrame(float) {
    if (ItemListHomeShowBag) ItemListHomeShowBag->UpData();
}

void UIHomeShowController::OnDestroy() {
    if (ItemListHomeShowBag) ItemListHomeShowBag->Dispose();
    ItemListHomeShowBag.reset();
}
