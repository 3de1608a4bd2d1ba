#pragma once

#include "game/player/Goods.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Ref.h"

// An item cell of the picker's lists, with the two tests that both the cells' marks and the lists' sort
// use.
class ItemBase {
public:
    virtual ~ItemBase() = default;

    // The item's level is above the player's.
    static bool IsOverLevel(const Goods& goods);
    // Some side of the item's "x,y,z" size exceeds the box's; an empty or unreadable size, or no box, fits.
    static bool IsOverSize(const Goods& goods, const engine::Ref<engine::BoxCollider>& boxCollider);
};
