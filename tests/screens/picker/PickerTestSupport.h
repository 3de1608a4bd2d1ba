#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "game/RoomTestSupport.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/SceneObject.h"

// A catalogue item of the picker's tests; item type 3 unless told.
struct PickerItem {
    int32_t id = 0;
    uint32_t level = 0;
    std::string size{};
    uint32_t color = 0;
    uint32_t material = 0;
    std::string brand{};
    int32_t type = 3;
    std::string priceType = "1002";
    uint32_t price = 10;
    std::string label{};
};

inline std::shared_ptr<Goods> MakeGoods(const PickerItem& row) {
    auto item = std::make_shared<Item>();
    item->set_item_id(static_cast<uint32_t>(row.id));
    item->set_item_type(static_cast<uint32_t>(row.type));
    item->set_item_level(row.level);
    item->set_item_size(row.size);
    item->set_item_color(row.color);
    item->set_item_material(row.material);
    item->set_item_brand(row.brand);
    item->set_item_price_type(row.priceType);
    item->set_item_price(row.price);
    item->set_item_label(row.label);
    item->set_thumbnail_url("thumbs/" + std::to_string(row.id) + ".png");
    item->set_thumbnail_full_url("thumbs/" + std::to_string(row.id) + ".png");
    item->set_resource_full_url("models/item_vase.ab");
    return std::make_shared<Goods>(item);
}

inline engine::Ref<engine::BoxCollider> MakeBox(const glm::vec3& size) {
    auto box = engine::SceneObject::Create("box")->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

// The game positions of the item-view events queued for analytics, oldest first.
inline std::vector<int> ViewDecorPositions() {
    std::vector<int> positions;
    for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
        BiEventHome home;
        if (home.ParseFromString(event.payload()) && home.has_game_event() &&
            home.game_event().game_event_type() == BiEventHome::GAME_EVENT_VIEW_DECOR)
            positions.push_back(home.game_event().position());
    }
    return positions;
}

inline std::vector<int32_t> IdsOf(const std::vector<std::shared_ptr<Goods>>& goods) {
    std::vector<int32_t> ids;
    for (const auto& entry : goods) ids.push_back(entry->itemID());
    return ids;
}

// Six items of type 3 in the order A to F: A and B for the player to own, C above the player's level, D
// too big for a box 1 × 0.6 × 1, E to be recommended, F plain; A, B, D and F have colour 2 or 3 and
// materials 5 or 6.
struct PickerCatalogue {
    static constexpr int32_t kA = 301, kB = 302, kC = 303, kD = 304, kE = 305, kF = 306;
    static constexpr int32_t kType = 3;
    static constexpr int32_t kNode = 1;

    static std::vector<PickerItem> Rows() {
        return {{.id = kA, .color = 2, .material = 5}, {.id = kB, .color = 3, .material = 5},
                {.id = kC, .level = 99, .color = 2},   {.id = kD, .size = "0.5,3,0.5", .color = 2},
                {.id = kE, .size = "0.5,0.5,0.5"},     {.id = kF, .color = 2, .material = 6}};
    }
    static void Cache() {
        for (const PickerItem& row : Rows()) CachedItemData::Instance().CacheGoods(row.id, MakeGoods(row));
    }
};

// Room 12 of the room tests, whose node 1 (box 1 × 0.6 × 1) takes item type 3, with six items of type 3
// cached in the order A to F: A and B owned by the player (once and twice), C above the player's level,
// D too big for node 1, E in node 1's `recmd_item` (which also names D and C), F plain. Room 13 recommends
// nothing. Nothing is loaded until Load.
class PickerRoomTest : public RoomTest, public PickerCatalogue {
protected:
    PickerRoomTest() : RoomTest("305,304,303") {
        Cache();
        Own({{std::to_string(kA), 1}, {std::to_string(kB), 2}});
    }

    static std::shared_ptr<Goods> Cached(int32_t id) { return CachedItemData::Instance().GetGoodsById(id); }
};
