/*
 * Reads the shipped tables under content/ through TableManager and checks them against their row
 * classes and against each other. The fixture installs a loader that maps a table path to a JSON
 * file on disk, and the tests then go through GetTable and GetTableByID. Ids and keys are gathered
 * into sets first, and references in other tables are looked up in those sets. Since a table that
 * can't be read comes back empty with a logged error, the loading test also compares row counts
 * and the error count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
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
#include "framework/utils/StringUtils.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Application.h"
#include "support/EngineFixture.h"
#include "support/SourceDir.h"

using MirelSDK::TableManager;

namespace {

const std::filesystem::path kContent = SourceDir() / "content";

// Holds a list of types without creating any objects, so that one generic check can run for every
// row class.
template <class... T>
struct TableList {
    // The visitor must be callable with a type argument and no parameters, such as a lambda with
    // its own template list. The comma fold calls it once for each type, from left to right.
    template <class F>
    static void ForEach(F&& visit) {
        (visit.template operator()<T>(), ...);
    }
};

// Every row class that has a table file; TableLimitedTimeDiscount and TablePiggybank come from the
// activity configuration instead.
using FileTables =
    TableList<TableAdsConfig, TableCurrency, TableDailyBonus, TableDaily_Bonus, TableDebug_Command,
              TableGame_Shop, TableGuide, TableIAP, TableInterstitial, TableLikeUs, TableLocaleEN,
              TableLocalization_Decor, TableLocalization_UI, TableMixConfig, TableNewUser, TableNotification,
              TablePopUP, TablePromotionPackLevel, TablePromotionPackTime, TableRateUs, TableRating_Guide,
              TableRewardVideo, TableRoom_Item, TableRoom_ItemBrd, TableRoom_ItemCol, TableRoom_ItemMat,
              TableRoom_ItemPat, TableRoom_ItemSyl, TableRoom_ItemType, TableRoom_ItemType_BKUP,
              TableRoom_Node, TableShop, TableSound, TableUser_Level>;

// The tables as the game reads them, from content/configs.
class ContentTablesTest : public EngineFixture {
protected:
    ContentTablesTest() {
        // For the path "configs/shop" this reads content/configs/shop.json. A file that can't be
        // read gives a null asset, which TableManager reports as an error for that table.
        TableManager::SetTextAssetLoader([](const std::string& path) -> std::shared_ptr<engine::TextAsset> {
            auto bytes = engine::FileBytes::Read(kContent / (path + ".json"));
            return bytes ? std::make_shared<engine::TextAsset>(path, std::move(*bytes), true) : nullptr;
        });
        Tables().InitLocation("configs");
    }
    // The loader is static state of TableManager and would otherwise stay in place for tests that
    // follow in the same process.
    ~ContentTablesTest() override { TableManager::SetTextAssetLoader(nullptr); }

    static TableManager& Tables() { return *TableManager::Instance(); }

    // Duplicate ids collapse in the set, so its size can be smaller than the number of rows.
    template <class T>
    std::set<int> Ids() {
        std::set<int> ids;
        for (const T& row : Tables().GetTable<T>()) ids.insert(row.GetID());
        return ids;
    }

    std::set<std::string> LocaleKeys() {
        std::set<std::string> keys;
        for (const TableLocaleEN& row : Tables().GetTable<TableLocaleEN>()) keys.insert(row.key);
        return keys;
    }
};

TEST_F(ContentTablesTest, EveryTableFileLoadsWithExactlyItsClassColumns) {
    int tables = 0;
    FileTables::ForEach([&]<class T>() {
        // Counted before the assertions, so a table that fails them is still included in the total
        // below.
        ++tables;
        const std::string name = TableManager::TableFileName(engine::TypeName<T>());
        const auto bytes = engine::FileBytes::Read(kContent / "configs" / (name + ".json"));
        // A failed ASSERT returns from the lambda only, so the remaining tables are still visited.
        ASSERT_TRUE(bytes) << name;
        const engine::json::Json file = engine::json::Parse(engine::crypto::ToText(*bytes));
        ASSERT_TRUE(file.is_array()) << name;

        std::vector<std::string> columns;
        for (const auto& member : T::Members().Entries()) columns.push_back(member.Name());
        for (const auto& row : file) {
            std::vector<std::string> members;
            for (const auto& [member, value] : row.items()) members.push_back(member);
            // Vectors compare position by position: a row passes only if its members, in the order
            // the parsed JSON yields them, equal the class columns in number, name and order. A
            // missing, extra or renamed column fails here, although reading the table would
            // tolerate it.
            EXPECT_EQ(members, columns) << name << " row " << row.dump();
        }
        // An empty array would pass the row loop without a single comparison.
        EXPECT_FALSE(file.empty()) << name;
        EXPECT_EQ(Tables().GetTable<T>().size(), file.size()) << name;
    });
    // This number has to change together with the FileTables list.
    EXPECT_EQ(tables, 34);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(ContentTablesTest, IdsAgreeAcrossTables) {
    const std::set<int> currencies = Ids<TableCurrency>();
    const std::set<int> items = Ids<TableRoom_Item>();
    const std::set<int> itemTypes = Ids<TableRoom_ItemType>();
    const std::set<int> shop = Ids<TableShop>();
    // Tells whether each award in the text names a known id and has a count other than zero.
    // Awards of type CUR are looked up among the currencies, and every other type among the room
    // items. A text that yields no awards passes, because the loop then has nothing to refuse.
    const auto awardsExist = [&](const std::string& text) {
        for (const AwardItem& award : StringUtils::StringToAwards(text)) {
            const std::set<int>& known = award.type == CUR ? currencies : items;
            if (!known.contains(award.id) || award.count == 0) return false;
        }
        return true;
    };

    // An exact comparison, so adding or removing a currency in the table means updating this set
    // as well.
    EXPECT_EQ(currencies, (std::set<int>{1001, 1002, 1003}));
    for (const auto& item : Tables().GetTable<TableRoom_Item>()) {
        EXPECT_TRUE(itemTypes.contains(item.Item_Type)) << item.id;
        EXPECT_TRUE(currencies.contains(item.Item_PriceType)) << item.id;
        EXPECT_TRUE(Ids<TableRoom_ItemMat>().contains(item.Item_Material)) << item.id;
        EXPECT_TRUE(Ids<TableRoom_ItemCol>().contains(item.Item_Color)) << item.id;
        EXPECT_TRUE(Ids<TableRoom_ItemBrd>().contains(item.Item_Brand)) << item.id;
        EXPECT_TRUE(Ids<TableRoom_ItemSyl>().contains(item.Item_Style)) << item.id;
        EXPECT_TRUE(Ids<TableRoom_ItemPat>().contains(item.Item_Pattern)) << item.id;
    }
    // Rooms are collected from the nodes that name them, so a room counts as existing once at
    // least one node belongs to it.
    std::set<int> rooms;
    for (const auto& node : Tables().GetTable<TableRoom_Node>()) {
        EXPECT_TRUE(itemTypes.contains(node.Nod_Type_ItemType)) << node.id;
        rooms.insert(node.Nod_Room_ID);
    }
    const auto newUser = Tables().GetTableByID<TableNewUser>(1);
    // The row is an optional and is dereferenced below, so the test has to stop here if id 1 is
    // missing.
    ASSERT_TRUE(newUser);
    for (int room : StringUtils::StringToIntList(newUser->Guide_Room))
        EXPECT_TRUE(rooms.contains(room)) << room;
    for (int item : StringUtils::StringToIntList(newUser->Guide_Item))
        EXPECT_TRUE(items.contains(item)) << item;

    for (const auto& pack : Tables().GetTable<TablePromotionPackLevel>()) {
        EXPECT_TRUE(shop.contains(pack.Shop_id)) << pack.id;
        EXPECT_TRUE(awardsExist(pack.Item)) << pack.Item;
    }
    for (const auto& pack : Tables().GetTable<TablePromotionPackTime>()) {
        EXPECT_TRUE(shop.contains(pack.Shop_id)) << pack.id;
        EXPECT_TRUE(awardsExist(pack.Item)) << pack.Item;
    }
    for (const auto& row : Tables().GetTable<TableGame_Shop>()) EXPECT_TRUE(currencies.contains(row.Cur_id));
    for (const auto& row : Tables().GetTable<TableDaily_Bonus>()) {
        EXPECT_TRUE(awardsExist(row.Rewards) && awardsExist(row.VAds_Rewards)) << row.id;
    }
    for (const auto& row : Tables().GetTable<TableUser_Level>()) EXPECT_TRUE(awardsExist(row.LevelReward));
    const auto mix = Tables().GetTableByID<TableMixConfig>(1);
    ASSERT_TRUE(mix);
    // The loop goes over pointers to the members, which avoids copying the strings into the list.
    for (const std::string* award : {&mix->RoomRatingReward, &mix->LinkFBReward, &mix->LikeFBReward,
                                     &mix->DailyFixReward, &mix->ExRewardsCont}) {
        EXPECT_TRUE(awardsExist(*award)) << *award;
    }
    const auto ads = Tables().GetTableByID<TableAdsConfig>(1);
    ASSERT_TRUE(ads);
    EXPECT_TRUE(awardsExist(ads->VAdsShopRewards) && awardsExist(ads->VAdsRoomRewards) &&
                awardsExist(ads->VAdsRatingRewards));

    const std::set<int> sounds = Ids<TableSound>();
    for (int sound : {100100, 100106, 100107}) EXPECT_TRUE(sounds.contains(sound)) << sound;
    const std::set<int> levels = Ids<TableUser_Level>();
    EXPECT_EQ(*levels.begin(), 1);
    // Ids in the set are distinct and start at 1, so a highest id equal to their number means
    // there are no gaps. Levels {1, 2, 4} would fail, with 4 against a size of 3.
    EXPECT_EQ(*levels.rbegin(), static_cast<int>(levels.size()));
}

TEST_F(ContentTablesTest, KeysNamedByTablesHaveTexts) {
    const std::set<std::string> keys = LocaleKeys();
    // Collects the keys from all the tables first; a key used by several rows is simply checked
    // more than once.
    std::vector<std::string> named;
    for (const auto& guide : Tables().GetTable<TableGuide>()) named.push_back(guide.DesTxt);
    for (const auto& pack : Tables().GetTable<TablePromotionPackLevel>()) {
        named.insert(named.end(), {pack.Pack_Name, pack.Pack_Des});
    }
    for (const auto& pack : Tables().GetTable<TablePromotionPackTime>()) {
        named.insert(named.end(), {pack.Pack_Name, pack.Pack_Des});
    }
    for (const auto& row : Tables().GetTable<TableNotification>()) named.push_back(row.Noti_Text);
    for (const std::string& key : named) EXPECT_TRUE(keys.contains(key)) << key;
}

TEST_F(ContentTablesTest, TheBundleTextsCoverTheBuiltInOnes) {
    // The built-in path is global to the process, so it is saved here and put back once the backup
    // texts have been read.
    const std::string builtinPath = engine::Application::BuiltinResourcesPath();
    engine::Application::SetBuiltinResourcesPath((kContent / "builtin").string());
    LocaleConfigManager locale;
    locale.initBackUpConfig();
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and
    // would skip a later restore.
    engine::Application::SetBuiltinResourcesPath(builtinPath);

    const auto builtin = locale.localeConfigs.find(Locale::ENGLISH);
    ASSERT_NE(builtin, locale.localeConfigs.end());
    // Copied before InitLocaleConfig runs, so the comparison below uses the built-in texts even if
    // that call changes localeConfigs.
    const std::map<std::string, std::string> builtinTexts(builtin->second.begin(), builtin->second.end());
    // Only the backup texts have been read so far, so this answer comes from them.
    EXPECT_EQ(locale.GetLocalizedString("&key.UI_NTWORKERROR_TItle"), "Network error");

    ASSERT_TRUE(locale.InitLocaleConfig());
    for (const auto& [key, text] : builtinTexts) {
        // The stored keys carry no prefix, while the lookup expects "&key." in front. A built-in
        // key that is lost or has another text after loading fails here.
        EXPECT_EQ(locale.GetLocalizedString("&key." + key), text) << key;
    }
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

}  // namespace
