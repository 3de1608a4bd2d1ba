#pragma once

#include <cstdint>

// The kind of an item list and of its cells: where the list is shown and which section it is.
enum class GOODSSHOWTYPE : int32_t {
    GoodsInsideBag = 0,
    GoodsInsideShop = 1,
    GoodsOutsideBag = 2,
    GoodsOutsideShop = 3,
    GoodsRoomVoting = 4,
    GoodsPersion = 5,
};
