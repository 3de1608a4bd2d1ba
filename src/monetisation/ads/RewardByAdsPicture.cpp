/*
 * Looks an item up in the catalogue, makes a full path from its picture path and asks the asset
 * manager for the sprite.
 */
#include "monetisation/ads/RewardByAdsPicture.h"

#include <memory>

#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "platform/engine/Sprite.h"

std::shared_ptr<ResObject> LoadRewardByAdsPicture(const engine::Ref<engine::Image>& image, int32_t itemId) {
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(itemId);
    // Null tells the caller that no load was started; the image stays as it was.
    if (!goods || !NewDecoAssetManager::Instance) return nullptr;
    return NewDecoAssetManager::Instance->GetRes<engine::Sprite>(
        PathManager::GetFullUrlFormResPath(goods->url2dFullUrl()),
        [image](const std::shared_ptr<engine::Object>& asset) {
            const auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset);
            if (sprite && image) image->SetSprite(sprite);
        });
}
