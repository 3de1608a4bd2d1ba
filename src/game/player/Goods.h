/*
 * Gives the game code typed access to an item message without copying its fields. The accessors
 * read the message on each call, converting ids and enumerations to int32_t, the type by which the
 * catalogue and the player's package are keyed.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "home/home_common.pb.h"

// One catalogue entry: a read-only view over a protocol Item, shared with the reply that carried it.
class Goods {
public:
    // The item must not be null, since every accessor dereferences it unchecked.
    explicit Goods(std::shared_ptr<const Item> item) : _item(std::move(item)) {}

    const Item& item() const { return *_item; }

    int32_t itemID() const { return static_cast<int32_t>(_item->item_id()); }
    // Like the other text accessors, returns a reference into the message, valid only while
    // something keeps that message alive.
    const std::string& itemName() const { return _item->item_name(); }
    int32_t itemType() const { return static_cast<int32_t>(_item->item_type()); }
    const std::string& url2d() const { return _item->thumbnail_url(); }
    const std::string& url2dFullUrl() const { return _item->thumbnail_full_url(); }
    const std::string& url2dLarge() const { return _item->thumbnail_large_url(); }
    const std::string& url2dLargeFullUrl() const { return _item->thumbnail_large_full_url(); }
    const std::string& url3d() const { return _item->resource_url(); }
    const std::string& url3dFullUrl() const { return _item->resource_full_url(); }
    // A currency id as text; ShopInterface parses it to a number before choosing the balance to
    // check.
    const std::string& itemPriceType() const { return _item->item_price_type(); }
    uint32_t itemPrice() const { return _item->item_price(); }
    uint32_t itemTimes() const { return _item->item_times(); }
    uint32_t itemLevel() const { return _item->item_level(); }
    const std::string& itemSize() const { return _item->item_size(); }
    const std::string& itemBrand() const { return _item->item_brand(); }
    int32_t itemMaterial() const { return static_cast<int32_t>(_item->item_material()); }
    int32_t itemColor() const { return static_cast<int32_t>(_item->item_color()); }
    const std::string& itemStyle() const { return _item->item_style(); }
    const std::string& itemPattern() const { return _item->item_pattern(); }
    const std::string& itemLabel() const { return _item->item_label(); }
    // Any non-zero value counts as yes.
    bool canGotByAds() const { return _item->item_ads() != 0; }

private:
    std::shared_ptr<const Item> _item;
};
