#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The pack description carried as JSON in SGetNormalBundles.TimeBundle.config: the columns of a
// promotion-pack time row, matched by exact name.
struct TimeBundleConfig {
    std::int32_t id = 0;
    std::int32_t User_Type = 0;
    std::string Pack_Name;
    std::string Pack_Des;
    std::string Original_Price;
    std::string Proposed_Price;
    std::int32_t Shop_id = 0;
    std::string Note;
    // The pack's contents as an award list ("cur,1003,100;item,5,1").
    std::string Item;
    std::string BackGroundPic;
    std::string BackGroundPicUrl;
    std::int32_t Is_visible = 0;

    // None for an empty text, a text that is not a JSON object, or a member of the wrong type:
    // such a bundle gives no pack.
    static std::optional<TimeBundleConfig> Parse(std::string_view configText);
};
