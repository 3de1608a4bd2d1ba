#pragma once

#include <memory>

#include "assets/deco/ResObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Goods;

// What the item dialogs show alike: the price with its currency icon, and the item's thumbnail.
class GoodsDialogFace {
public:
    static void ShowPrice(const Goods& goods, const engine::Ref<engine::Image>& imageMoney,
                          const engine::Ref<engine::Text>& txtPrice);
    // Requests the thumbnail as a sprite; null when no asset manager runs. `onReady` gets null when
    // nothing loaded.
    static std::shared_ptr<ResObject> RequestThumbnail(const Goods& goods, ResObject::ReadyCallback onReady);
};
