/*
 * Reads into a local pack, so a failed read discards whatever was already filled in.
 */
#include "assets/tables/TimeBundleConfig.h"

std::optional<TablePromotionPackTime> TimeBundleConfig::Parse(std::string_view configText) {
    TablePromotionPackTime pack;
    try {
        TablePromotionPackTime::Members().ReadText(configText, pack);
    } catch (const engine::json::JsonError&) {
        return std::nullopt;
    }
    return pack;
}
