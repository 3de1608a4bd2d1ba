#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "assets/tables/rows/TableLimitedTimeDiscount.h"

// The shop rows on sale, carried as JSON in SGetShopSale.config: {"shopConfig": [entries]}.
struct SaleConfigText {
    std::vector<TableLimitedTimeDiscount> shopConfig;

    // The first entry that names the shop row, or null.
    const TableLimitedTimeDiscount* FindByShopId(int shopId) const;

    // None for an empty text (the sale list stays as it was) and for a text that is not a JSON
    // object of this layout; null values are skipped, names match without regard to case.
    static std::optional<SaleConfigText> Parse(std::string_view configText);
};
