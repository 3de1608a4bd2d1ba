#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shop rows on sale, carried as JSON in SGetShopSale.config: {"shopConfig": [entries]}.
struct SaleConfigText {
    struct Entry {
        std::int32_t id = 0;
        std::int32_t Shop_id = 0;
        std::int32_t Bonus_Gem = 0;
        std::string Note;
        std::string Note2;
    };

    std::vector<Entry> shopConfig;

    // The first entry that names the shop row, or null.
    const Entry* FindByShopId(std::int32_t shopId) const;

    // None for an empty text (the sale list stays as it was) and for a text that is not a JSON
    // object of this layout; null values are skipped.
    static std::optional<SaleConfigText> Parse(std::string_view configText);
};
