#pragma once

#include <optional>
#include <string_view>

#include "assets/tables/rows/TablePromotionPackTime.h"

// The pack description carried as JSON in SGetNormalBundles.TimeBundle.config: the columns of a
// promotion-pack time row, matched by exact name.
class TimeBundleConfig {
public:
    // None for an empty text, a text that is not a JSON object, or a member of the wrong type:
    // such a bundle gives no pack.
    static std::optional<TablePromotionPackTime> Parse(std::string_view configText);
};
