/*
 * Holds the data the pack kinds share and keeps each pack's buy count in the device's stored
 * settings. The constructor reads the count under a key built from kind and id, and AddBuyCount
 * writes it back under the same key.
 */
#include "ui/common/PromotionPack.h"

#include "assets/LocaleConfigManager.h"
#include "framework/utils/StringUtils.h"
#include "platform/prefs/Prefs.h"

std::string PromotionPack::TypeName(PackType type) {
    return type == PackType::Conditional ? "Conditional" : "Activity";
}

PromotionPack::PromotionPack(PackType type, int id, const std::string& items, uint64_t startTime)
    : packType(type), _awardItems(StringUtils::StringToAwards(items)), _startTime(startTime), _id(id) {
    // Runs in the body because the key needs packType and _id, which are set by then.
    _buyCount = engine::Prefs::GetInt(BuyCountKey());
}

std::string PromotionPack::GetPackName() const {
    return LocaleConfigManager::Registered().GetLocalizedString("&key." + _pack_Name);
}

std::string PromotionPack::GetPackDes() const {
    return LocaleConfigManager::Registered().GetLocalizedString("&key." + _pack_Des);
}

void PromotionPack::AddBuyCount() {
    ++_buyCount;
    engine::Prefs::SetInt(BuyCountKey(), _buyCount);
    engine::Prefs::Save();
}

std::string PromotionPack::BuyCountKey() const {
    // Activity pack 7 gives "promotionPack_Activity_7_BuyCount"; changing any part of this text
    // would lose the counts already stored.
    return "promotionPack_" + TypeName(packType) + "_" + std::to_string(_id) + "_BuyCount";
}
