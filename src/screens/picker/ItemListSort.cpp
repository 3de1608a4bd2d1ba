/*
 * Orders item entries by dropping each into one of four buckets and joining the buckets in enum
 * order. SortList first fetches the node's recommended ids, then tests each entry against level,
 * size and those ids.
 */
#include "screens/picker/ItemListSort.h"

#include <array>

#include "framework/scene/myHelp.h"
#include "framework/text/StringSplit.h"
#include "game/RoomManager.h"
#include "screens/picker/ItemBase.h"

namespace {

// The order here is the order on screen, and BucketCount must stay last because it sizes the
// array.
enum Bucket : std::size_t { Recommended, Normal, TooBig, LevelLocked, BucketCount };

}  // namespace

std::vector<ItemData> ItemListSort::SortList(GOODSSHOWTYPE showType, const std::vector<ItemData>& entries,
                                             const engine::Ref<engine::BoxCollider>&,
                                             int32_t selectedNodeId) {
    const std::optional<std::vector<std::string>> recommended = RecommendedIds(showType, selectedNodeId);
    std::array<std::vector<ItemData>, BucketCount> buckets;
    for (const ItemData& entry : entries) {
        Bucket bucket = Normal;
        // The first test that holds wins, so a recommended item above the player's level still
        // lands in LevelLocked. Entries A normal, B locked, C recommended, D normal come out as C,
        // A, D, B.
        if (ItemBase::IsOverLevel(*entry.goods)) {
            bucket = LevelLocked;
        } else if (ItemBase::IsOverSize(*entry.goods, entry.boxCollider)) {
            bucket = TooBig;
        } else if (IsInRecmd(entry.goods->itemID(), recommended ? &*recommended : nullptr)) {
            bucket = Recommended;
        }
        buckets[bucket].push_back(entry);
    }
    std::vector<ItemData> sorted;
    sorted.reserve(entries.size());
    for (std::vector<ItemData>& bucket : buckets) sorted.insert(sorted.end(), bucket.begin(), bucket.end());
    return sorted;
}

bool ItemListSort::IsInRecmd(int32_t goodsId, const std::vector<std::string>* ids) {
    if (ids == nullptr) return false;
    for (const std::string& id : *ids) {
        if (myHelp::StrToInt(id) == goodsId) return true;
    }
    return false;
}

std::optional<std::vector<std::string>> ItemListSort::RecommendedIds(GOODSSHOWTYPE showType,
                                                                     int32_t selectedNodeId) {
    if (showType != GOODSSHOWTYPE::GoodsInsideBag && showType != GOODSSHOWTYPE::GoodsInsideShop) return {};
    if (RoomManager::Instance == nullptr) return {};
    const RoomNode* node = RoomManager::Instance->GetRoomNodeCfg(selectedNodeId);
    // An empty optional and an empty vector end alike: nothing is recommended and entries fall
    // through to Normal.
    if (node == nullptr) return {};
    std::vector<std::string> ids;
    // Split gives views, so each part is copied into a string of its own.
    for (const std::string_view part : StringSplit::Split(node->recmd_item(), ',')) ids.emplace_back(part);
    return ids;
}
