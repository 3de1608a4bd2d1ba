/*
 * Fills the parts that item dialogs share from one Goods: the price is written at once, while the
 * picture arrives later through the caller's callback.
 */
#include "screens/store/GoodsDialogFace.h"

#include <string>

#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "framework/utils/StringUtils.h"
#include "game/player/Goods.h"
#include "platform/engine/Sprite.h"
#include "ui/common/Global.h"

void GoodsDialogFace::ShowPrice(const Goods& goods, const engine::Ref<engine::Image>& imageMoney,
                                const engine::Ref<engine::Text>& txtPrice) {
    if (imageMoney)
        imageMoney->SetSprite(
            Global::GetCurrencyRes(StringUtils::StringToUInt(goods.itemPriceType()), false));
    if (txtPrice) txtPrice->SetText(std::to_string(goods.itemPrice()));
}

// The caller keeps the returned handle and disposes of it. Without a manager `onReady` is not
// called at all, so a loading mark raised beforehand stays up.
std::shared_ptr<ResObject> GoodsDialogFace::RequestThumbnail(const Goods& goods,
                                                             ResObject::ReadyCallback onReady) {
    if (!NewDecoAssetManager::Instance) return nullptr;
    return NewDecoAssetManager::Instance->GetRes<engine::Sprite>(
        PathManager::GetFullUrlFormResPath(goods.url2dFullUrl()), std::move(onReady));
}
