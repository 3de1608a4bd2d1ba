#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Ref.h"
#include "screens/picker/GOODSSHOWTYPE.h"
#include "screens/picker/ItemData.h"

// The order of every item list: entries recommended for the decorating screen's node first, then the
// normal ones, then those too big for their node, then those above the player's level. Each entry goes
// to the first of level-locked, too big, recommended, normal that holds; input order stands inside a
// bucket. Only the decorating screen's lists recommend, from the node's `recmd_item`.
class ItemListSort {
public:
    // The box argument is not used: each entry carries its own.
    static std::vector<ItemData> SortList(GOODSSHOWTYPE showType, const std::vector<ItemData>& entries,
                                          const engine::Ref<engine::BoxCollider>& boxCollider,
                                          int32_t selectedNodeId);
    // Whether some text of the ids reads as goodsId (a text that is no number reads as 0); false for none.
    static bool IsInRecmd(int32_t goodsId, const std::vector<std::string>* ids);

private:
    // The split `recmd_item` of the node; none outside the decorating screen or without the node.
    static std::optional<std::vector<std::string>> RecommendedIds(GOODSSHOWTYPE showType,
                                                                  int32_t selectedNodeId);
};
