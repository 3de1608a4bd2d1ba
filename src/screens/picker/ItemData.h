#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/player/Goods.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Ref.h"
#include "screens/picker/PickerKinds.h"

class ItemBase;

// One entry of an item list: the catalogue entry and what its cell needs to know of the place it is
// shown in. The decorating screen's entries carry the room, the selected node, its box and its item; the
// other lists leave them empty.
struct ItemData {
    using CellCallback = std::function<void(ItemBase&)>;

    std::shared_ptr<Goods> goods;
    float scale = 1.0f;
    int32_t roomId = 0;
    int32_t installedItemId = 0;
    engine::Ref<engine::BoxCollider> boxCollider;
    int32_t selectedNodeId = 0;
    NowPag Pag = NowPag::Bag;
    // The list's Item_Click.
    CellCallback goodsClick;
    // Extra callbacks of the information and buy buttons; no list sets them.
    CellCallback btnMsgClick;
    CellCallback btnBuyClick;
};
