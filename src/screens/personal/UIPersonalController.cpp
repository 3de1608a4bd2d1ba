#include "screens/personal/UIPersonalController.h"

#include "game/player/CachedItemData.h"
#include "game/player/UserData.h"

void UIPersonalController::BtnItem_Click() {
    if (itemListPersonl) itemListPersonl->Dispose();
    itemListPersonl = std::make_unique<ItemListPersonl>(GetItem(kGoodsScrollView), nullptr);
    const std::vector<int32_t> owned =
        UserData::Instance ? UserData::Instance->GetAllGoodsIdList() : std::vector<int32_t>{};
    itemListPersonl->SetList(0, CachedItemData::Instance().GetGoodsFormIdList(owned), {}, NowPag::Bag, 0, 0);
}

void UIPersonalController::OnFrame(float) {
    if (itemListPersonl) itemListPersonl->UpData();
}

void UIPersonalController::OnDestroy() {
    if (itemListPersonl) itemListPersonl->Dispose();
    itemListPersonl.reset();
}
