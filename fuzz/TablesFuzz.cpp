// Configuration tables as a bundle or the debug folder delivers them: any row class, from the text of a
// table file (rows under "v" or a bare array), and the sale and time-bundle texts of the shop replies.
// Input: a first line naming the decoder (a table file name such as "shop", or kSaleConfig or
// kTimeBundleConfig), then the text.
#include <string>
#include <string_view>

#include "assets/tables/SaleConfigText.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/TimeBundleConfig.h"
#include "assets/tables/rows/TableAdsConfig.h"
#include "assets/tables/rows/TableCurrency.h"
#include "assets/tables/rows/TableDailyBonus.h"
#include "assets/tables/rows/TableDaily_Bonus.h"
#include "assets/tables/rows/TableDebug_Command.h"
#include "assets/tables/rows/TableGame_Shop.h"
#include "assets/tables/rows/TableGuide.h"
#include "assets/tables/rows/TableIAP.h"
#include "assets/tables/rows/TableInterstitial.h"
#include "assets/tables/rows/TableLikeUs.h"
#include "assets/tables/rows/TableLimitedTimeDiscount.h"
#include "assets/tables/rows/TableLocaleEN.h"
#include "assets/tables/rows/TableLocalization_Decor.h"
#include "assets/tables/rows/TableLocalization_UI.h"
#include "assets/tables/rows/TableMixConfig.h"
#include "assets/tables/rows/TableNewUser.h"
#include "assets/tables/rows/TableNotification.h"
#include "assets/tables/rows/TablePiggybank.h"
#include "assets/tables/rows/TablePopUP.h"
#include "assets/tables/rows/TablePromotionPackLevel.h"
#include "assets/tables/rows/TablePromotionPackTime.h"
#include "assets/tables/rows/TableRateUs.h"
#include "assets/tables/rows/TableRating_Guide.h"
#include "assets/tables/rows/TableRewardVideo.h"
#include "assets/tables/rows/TableRoom_Item.h"
#include "assets/tables/rows/TableRoom_ItemBrd.h"
#include "assets/tables/rows/TableRoom_ItemCol.h"
#include "assets/tables/rows/TableRoom_ItemMat.h"
#include "assets/tables/rows/TableRoom_ItemPat.h"
#include "assets/tables/rows/TableRoom_ItemSyl.h"
#include "assets/tables/rows/TableRoom_ItemType.h"
#include "assets/tables/rows/TableRoom_ItemType_BKUP.h"
#include "assets/tables/rows/TableRoom_Node.h"
#include "assets/tables/rows/TableShop.h"
#include "assets/tables/rows/TableSound.h"
#include "assets/tables/rows/TableUser_Level.h"
#include "platform/json/JsonError.h"
#include "support/FuzzSupport.h"

namespace {

constexpr std::string_view kSaleConfig = "SGetShopSale.config";
constexpr std::string_view kTimeBundleConfig = "TimeBundle.config";

template <class... Rows>
struct TableDecoders {
    // Decodes `text` as the table whose file is `fileName`; a text that is no such table throws. False
    // when no row class has that file.
    static bool DeSerialize(std::string_view fileName, std::string_view text) {
        return (DeSerializeAs<Rows>(fileName, text) || ...);
    }

    template <class Row>
    static bool DeSerializeAs(std::string_view fileName, std::string_view text) {
        if (MirelSDK::TableManager::TableFileName(engine::TypeName<Row>()) != fileName) return false;
        MirelSDK::TableManager::DeSerialize<Row>(text);
        return true;
    }
};

using Tables = TableDecoders<TableAdsConfig, TableCurrency, TableDailyBonus, TableDaily_Bonus, TableDebug_Command, TableGame_Shop, TableGuide, TableIAP, TableInterstitial, TableLikeUs, TableLimitedTimeDiscount, TableLocaleEN, TableLocalization_Decor, TableLocalization_UI, TableMixConfig, TableNewUser, TableNotification, TablePiggybank, TablePopUP, TablePromotionPackLevel, TablePromotionPackTime, TableRateUs, TableRating_Guide, TableRewardVideo, TableRoom_Item, TableRoom_ItemBrd, TableRoom_ItemCol, TableRoom_ItemMat, TableRoom_ItemPat, TableRoom_ItemSyl, TableRoom_ItemType, TableRoom_ItemType_BKUP, TableRoom_Node, TableShop, TableSound, TableUser_Level>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PrepareOnce();
    const auto [name, text] = fuzz::SplitFirstLine(fuzz::AsText(data, size));
    if (name == kSaleConfig) {
        if (const auto sale = SaleConfigText::Parse(text); sale && !sale->shopConfig.empty())
            fuzz::Require(sale->FindByShopId(sale->shopConfig.front().Shop_id) != nullptr);
    } else if (name == kTimeBundleConfig) {
        TimeBundleConfig::Parse(text);
    } else {
        try {
            Tables::DeSerialize(name, text);
        } catch (const engine::json::JsonError&) {
        }
    }
    return 0;
}
