/*
 * Tests TableManager from the file name of a row class, through parsing, to lookups by id. The
 * DeSerialize tests pass text in directly and expect exceptions for bad input. The fixture tests
 * go through a loader backed by a map in memory, where the same kinds of bad text become an empty
 * list and a logged error. That loader also records each path it is asked for, which shows when
 * the bundle was consulted and when a TestConfig folder took its place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableAdsConfig.h"
#include "assets/tables/rows/TableDaily_Bonus.h"
#include "assets/tables/rows/TableLocaleEN.h"
#include "assets/tables/rows/TableLocalization_Decor.h"
#include "assets/tables/rows/TablePiggybank.h"
#include "assets/tables/rows/TablePopUP.h"
#include "assets/tables/rows/TableRoom_ItemType.h"
#include "assets/tables/rows/TableRoom_ItemType_BKUP.h"
#include "assets/tables/rows/TableShop.h"
#include "assets/tables/rows/TableSound.h"
#include "platform/json/JsonError.h"
#include "support/EngineFixture.h"

using MirelSDK::TableManager;

namespace {

// Text assets served from memory; every requested path is recorded.
class TablesTest : public EngineFixture {
protected:
    TablesTest() {
        TableManager::SetTextAssetLoader(
            [this](const std::string& path) -> std::shared_ptr<engine::TextAsset> {
                // Recorded before the lookup, so requests for assets that don't exist are listed
                // too.
                requested.push_back(path);
                const auto found = assets.find(path);
                if (found == assets.end()) return nullptr;
                return std::make_shared<engine::TextAsset>(
                    path, engine::crypto::Bytes(found->second.begin(), found->second.end()), true);
            });
        Tables().InitLocation("configs");
    }
    // The loader captures this fixture by pointer, so it must be removed before the object is
    // gone.
    ~TablesTest() override { TableManager::SetTextAssetLoader(nullptr); }

    static TableManager& Tables() { return *TableManager::Instance(); }

    // Creates the TestConfig folder and, unless the name is empty, one table file in it. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk before
    // the next read.
    void WriteTestConfig(const std::string& name, const std::string& text) {
        const std::filesystem::path folder = DataFolder() / "TestConfig";
        std::filesystem::create_directories(folder);
        if (!name.empty()) std::ofstream(folder / (name + ".json")) << text;
    }

    // Maps a path without extension, such as "configs/shop", to the JSON text served for it. Tests
    // change it between calls to alter what the next read finds.
    std::map<std::string, std::string> assets;
    std::vector<std::string> requested;
};

// Pairs the file name computed for a row class with the expected one, so that the table of cases
// can name types.
template <class T>
std::pair<std::string, std::string> FileOf(const char* expected) {
    return {TableManager::TableFileName(engine::TypeName<T>()), expected};
}

// Every "table" is removed, in whatever case and position: TableMyTableTABLE leaves "my". In
// "tatablele" the cut takes out the middle, and the remaining "ta" and "le" join to "tale".
TEST(TableFileName, IsTheLowerCasedClassNameWithoutTable) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        FileOf<TableShop>("shop"),
        FileOf<TableRoom_ItemType>("room_itemtype"),
        FileOf<TableRoom_ItemType_BKUP>("room_itemtype_bkup"),
        FileOf<TablePopUP>("popup"),
        FileOf<TableDaily_Bonus>("daily_bonus"),
        FileOf<TableLocaleEN>("localeen"),
        FileOf<TableAdsConfig>("adsconfig"),
        FileOf<TableLocalization_Decor>("localization_decor"),
        {TableManager::TableFileName("TableMyTableTABLE"), "my"},
        {TableManager::TableFileName("tatablele"), "tale"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(TableDeSerialize, ReadsArraysAndWrappersOnly) {
    struct Case {
        const char* json;
        std::vector<int> ids;
    };
    // Rows come from a top-level array or from the array under "v". An object without "v" gives no
    // rows, even when its members look like a row, and so does null.
    const Case cases[] = {
        {"[]", {}},
        {R"({"v":[]})", {}},
        {R"({})", {}},
        {R"({"id":5,"Sound_Name":"lone row"})", {}},
        {R"([{"id":5},{"id":7}])", {5, 7}},
        {R"({"v":[{"id":1}],"other":true})", {1}},
        {"null", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> ids;
        for (const TableSound& row : TableManager::DeSerialize<TableSound>(c.json)) ids.push_back(row.id);
        EXPECT_EQ(ids, c.ids) << c.json;
    }
}

TEST(TableDeSerialize, IgnoresUnknownMembersAndKeepsDefaultsForMissingOnes) {
    const auto rows = TableManager::DeSerialize<TableShop>(
        R"([{"id":3,"price":"0.99","colour":"red","show_in_shop":true},{"amount":60}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[0].price, "0.99");
    EXPECT_TRUE(rows[0].show_in_shop);
    EXPECT_EQ(rows[0].amount, 0);
    EXPECT_EQ(rows[0].product_id, "");
    // The second row gives no id, so it keeps the default 0 and is still part of the list.
    EXPECT_EQ(rows[1].id, 0);
    EXPECT_EQ(rows[1].amount, 60);
    EXPECT_FALSE(rows[1].show_in_shop);

    const auto banks = TableManager::DeSerialize<TablePiggybank>(R"([{"id":1,"Upper_Limit":[100,200]}])");
    ASSERT_EQ(banks.size(), 1u);
    EXPECT_EQ(banks[0].Upper_Limit, (std::vector<int>{100, 200}));
    EXPECT_TRUE(banks[0].Shop_id.empty());
}

TEST(TableDeSerialize, ThrowsForTextsThatAreNoTable) {
    const char* cases[] = {
        "",
        "[{\"id\":1},",
        " {\"v\":[]}",             // a blank before "{": wrapped, and v is then no list
        "\xEF\xBB\xBF{\"v\":[]}",  // so is a byte-order mark
        R"({"v":{"id":1}})",
        R"([{"id":"5"}])",
        R"([{"id":2147483648}])",
        R"([{"show_in_shop":1}])",
    };
    // 2147483648 is one more than a 32-bit int can hold, and it is refused rather than wrapped.
    // Types are not converted either: the string "5" is no id and the number 1 is no bool.
    for (const char* json : cases) {
        EXPECT_THROW(TableManager::DeSerialize<TableShop>(json), engine::json::JsonError) << json;
    }
}

TEST_F(TablesTest, InitLocationSetsTheFolderAndTheTestConfigPath) {
    EXPECT_EQ(Tables().tableLocation, "configs");
    EXPECT_EQ(Tables().testConfigPath, engine::Application::PersistentDataPath() + "/TestConfig");
    // No assets are set, so both reads find nothing; they are made only for the paths they
    // request.
    Tables().GetTable<TableShop>();
    Tables().GetTable<TableRoom_ItemType>();
    EXPECT_EQ(requested, (std::vector<std::string>{"configs/shop", "configs/room_itemtype"}));
}

TEST_F(TablesTest, GetTableReadsTheRowsOnEveryCall) {
    assets["configs/sound"] = R"([{"id":100100,"Sound_Name":"Music_Main"}])";
    EXPECT_EQ(Tables().GetTable<TableSound>().size(), 1u);
    // The text changes between two calls on the same manager, so a cached first result would still
    // give one row. The new text also uses the wrapped form.
    assets["configs/sound"] = R"({"v":[{"id":1},{"id":2}]})";
    EXPECT_EQ(Tables().GetTable<TableSound>().size(), 2u);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(TablesTest, MissingOrMalformedTableGivesAnEmptyListAndOneErrorNamingIt) {
    const std::map<std::string, std::string> cases = {
        {"missing", ""}, {"malformed", "[{\"id\":1"}, {"wrong type", R"([{"id":"1"}])"}};
    for (const auto& [what, text] : cases) {
        assets.clear();
        // Without an entry in the map the loader returns null, which is how the missing case
        // differs from an empty text.
        if (what != "missing") assets["configs/shop"] = text;
        // Cleared for each case, so that the count of one error below belongs to this case alone.
        CapturedLog().Clear();
        EXPECT_TRUE(Tables().GetTable<TableShop>().empty()) << what;
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1) << what;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "TableShop")) << what;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "configs/shop")) << what;
        // Comes after the count because it reads the table again, and errors from that read must
        // not be included.
        EXPECT_FALSE(Tables().GetTableByID<TableShop>(1).has_value()) << what;
    }
}

TEST_F(TablesTest, GetTableByIDReturnsTheFirstMatch) {
    assets["configs/shop"] = R"([{"id":4,"name":"a"},{"id":5,"name":"first"},{"id":5,"name":"second"}])";
    const auto row = Tables().GetTableByID<TableShop>(5);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, "first");
    EXPECT_FALSE(Tables().GetTableByID<TableShop>(6).has_value());

    assets["configs/localeen"] = R"([{"key":"A","value":"1"},{"key":"B","value":"2"}])";
    // Neither row gives an id, so both have 0 and the first one is returned.
    const auto locale = Tables().GetTableByID<TableLocaleEN>(0);
    ASSERT_TRUE(locale.has_value());
    EXPECT_EQ(locale->key, "A");
}

TEST_F(TablesTest, ATestConfigFolderOverridesEveryTableInADebugBuild) {
#ifdef NDEBUG
    // The skip returns from the test, so nothing below runs in a release build.
    GTEST_SKIP() << "the override exists in debug builds only";
#endif
    assets["configs/shop"] = R"([{"id":1}])";
    assets["configs/sound"] = R"([{"id":100100}])";
    // Checked before the folder exists; the same call has to notice it once WriteTestConfig has
    // created it.
    EXPECT_FALSE(Tables().CheckDebugConfigDirExists());

    WriteTestConfig("shop", R"([{"id":7},{"id":8}])");
    EXPECT_TRUE(Tables().CheckDebugConfigDirExists());
    const auto shop = Tables().GetTable<TableShop>();
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_EQ(shop[0].id, 7);

    // The bundle has the sound table, the folder does not: an error for that table.
    EXPECT_TRUE(Tables().GetTable<TableSound>().empty());
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "TableSound"));
    // The loader was not asked even for the sound table, so a file missing from the folder does
    // not fall back to the bundle.
    EXPECT_TRUE(requested.empty());
}

}  // namespace
