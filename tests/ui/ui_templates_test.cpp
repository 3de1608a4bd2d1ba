/*
 * Checks the shipped UI content against the code that loads it by name. One test compares the
 * whole path map with hand-kept lists, loads the listed pictures, sounds and effects as their own
 * types, then inspects and opens each listed window. The other reads picture names from the
 * catalogue tables and loads each as a sprite. CataloguePictures feeds both, so a new table row
 * needs no edit here, while a new window or other asset has to be added to one of the lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "net/api/APIEnvironment.h"
#include "platform/assets/Template.h"
#include "platform/engine/AudioClip.h"
#include "platform/json/Json.h"
#include "support/SourceDir.h"
#include "support/UIFixture.h"
#include "ui/common/Global.h"

namespace {

// Unlike the fixtures that write their own small assets, this one adds none, so names resolve
// through the path map that Ready() leaves in place.
class ShippedTemplatesTest : public UIFixture {
protected:
    // The login window reaches the account layer, whose request pipeline needs a server (none listens).
    ShippedTemplatesTest() {
        // Set before Ready(), so that the settings are there by the time a window asks for them.
        // The provider is static and outlives the fixture, hence the Reset in the destructor.
        MirelSDK::APIEnvironment::Server = [] {
            return MirelSDK::APIEnvironment::ServerSettings{"http://127.0.0.1:9", "templates", 15};
        };
        Ready();
    }
    ~ShippedTemplatesTest() override { MirelSDK::APIEnvironment::Reset(); }
};

// The pictures the shipped catalogue tables name: currency icons, item-type icons and the filter tabs'
// attribute pictures.
std::vector<std::string> CataloguePictures() {
    // Each table file is paired with the columns that hold picture names. currency.json has two,
    // the normal and the big icon, so every currency row adds two names.
    const std::vector<std::pair<std::string, std::vector<std::string>>> columns{
        {"currency.json", {"Currency_PicRes", "Currency_PicResBig"}},
        {"room_itemtype.json", {"Item_RoomRes", "Item_ShopRes"}},
        {"room_itemcol.json", {"Item_2DRes"}},
        {"room_itemmat.json", {"Item_2DRes"}},
        {"room_itempat.json", {"Item_2DRes"}},
        {"room_itemsyl.json", {"Item_2DRes"}},
        {"room_itembrd.json", {"Item_2DRes"}}};
    // Names are kept as found, table by table, and may repeat when rows share a picture. The path
    // map comparison puts them into a set, where repeats vanish; the loading test just loads such
    // a picture again.
    std::vector<std::string> pictures;
    for (const auto& [file, names] : columns) {
        // Read straight from the source tree, not through the table manager, so the check covers
        // the table text itself. A file that cannot be opened reads as an empty string, which is
        // then what Parse gets.
        std::ifstream table(SourceDir() / "content/configs" / file);
        const engine::json::Json rows = engine::json::Parse(
            std::string(std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()));
        for (const auto& row : rows) {
            // Every row must name a picture in each listed column; there is no skipping of rows
            // without one, and an empty name would be collected and fail to load later.
            for (const std::string& name : names) pictures.push_back(row.at(name).get<std::string>());
        }
    }
    return pictures;
}

// Every child path a shipped window's controller looks up exists in its template, and opening each
// window logs no error.
TEST_F(ShippedTemplatesTest, EveryChildPathAControllerLooksUpExists) {
    // One shipped window and the child paths its controller uses, written relative to the window's
    // root with a slash between levels.
    struct Case {
        std::string window;
        std::vector<std::string> paths;
    };
    // A window with an empty path list, such as UIWaiting, is still opened below, so its template
    // and controller are covered. When a controller starts to look up another child, its path
    // belongs here. UIRateUs lists only the first and the fifth star of its row.
    const std::vector<Case> cases{
        {"UIMsgBox", {"BtnClose", "BtnSure", "BtnSure/Text", "TxtTitle", "TxtContent"}},
        {"UIWaiting", {}},
        {"UIPublicTextFly", {"Animator", "Animator/TxtType"}},
        {"UINotificationGuide", {"BtnSure", "BtnClose"}},
        {"UIGuide",
         {"Hole", "Hole/HoleImage", "Dialogue", "Dialogue/DialogueTxt", "Dialogue/DialogueArrowGroup",
          "GuideSprite", "GuideSprite/FingerArrow", "Circle", "SkipButton", "BtnClose"}},
        {"UILobbyTop",
         {"Top", "Top/BtnBack", "Top/BtnRate/BtnRate", "Top/BtnRate/Text", "Top/BtnKey/BtnRate", "Top/BtnKey/Button",
          "Top/BtnKey/Text", "Top/BtnCash/BtnRate", "Top/BtnCash/Button", "Top/BtnCash/Text", "Top/Btndiamond/BtnRate",
          "Top/Btndiamond/Button", "Top/Btndiamond/Text"}},
        {"UIPublicRewardPanel",
         {"BtnSure", "BtnSure/Text", "BtnAds", "BtnAds/Text", "BtnAds/Image", "BtnClose", "RewardSimple",
          "RewardSimple/IconImage", "RewardSimple/Amount", "RewardFurniture", "RewardFurniture/IconImage", "TxtTitle",
          "TxtContent"}},
        {"UILogin", {"BtnPlaygame", "BtnPlaygame/BtnPlaygameTxt", "BtnFb", "BtnFb/BtnPlaygameTxt"}},
        {"UIAnimation", {}},
        {"UIRateUs",
         {"BaseBoard/CloseButton", "BaseBoard/StarsEvalutionButtonGroup/Star_1/StarButton/StarLight",
          "BaseBoard/StarsEvalutionButtonGroup/Star_5/StarButton/StarLight"}},
        {"UILikeUs", {"BaseBoard/CloseButton", "btn_likeus/GreenImage"}},
        {"UIBindFaceBook", {"BaseBoard/CloseButton", "btn_connect/GreenImage"}},
        {"UIGameSetting",
         {"Btnclose", "Setting/BtnFB", "Setting/BtnFB/Txt", "Setting/BtnFB/BindedState", "Setting/Btncontactus",
          "Setting/Btncontactus/RedPoint", "Setting/Btnrateus", "Setting/Music", "Setting/Sound",
          "Setting/Notification", "PlayID/PlayIDValue", "Version/VersionID"}},
        {"UIContactUs",
         {"ContactUS/Title/close", "ContactUS/Button/UpgradeButton", "ContactUS/Button/InputField",
          "ContactUS/Button/InputField/Text1", "ContactUS/MidImage/ScrollView/Viewport/Content/ContactUsItem/Text_bg/Text/Time",
          "ContactUS/MidImage/ScrollView/Viewport/Content/ContactUsItem2/Text_bg/Text/Time"}},
    };
    // Pictures that no catalogue table read above has to name; those from the tables are added to
    // the comparison separately.
    const std::vector<std::string> pictures{"ui_public_pic_black",      "ui_shop_iap_icon_gem_1",  "ui_shop_iap_icon_gem_2",
                                            "ui_shop_iap_icon_gem_3",   "ui_shop_iap_icon_gem_4",  "ui_shop_iap_icon_cash_1",
                                            "ui_shop_iap_icon_cash_2",  "ui_shop_iap_icon_cash_3", "ui_shop_iap_icon_cash_4",
                                            "ui_pic_awake_loading", "ui_public_icon_show_cash_128",
                                            "ui_public_icon_show_gem_128", "ui_public_icon_show_energy_128",
                                            "ui_search_types_btn_color01", "ui_search_types_btn_color02",
                                            "ui_search_types_btn_material01", "ui_search_types_btn_material02",
                                            "ui_inroom_btn_bg_Click", "ui_inroom_btn_bg_blue",
                                            "ui_inroom_btn_bg_purple", "ui_roomListBtn", "ui_roomListBtn_1",
                                            "ui_rete_btn_Vote_heart", "ui_rete_btn_Vote_heart_grey",
                                            "ui_rete_pic_head", "Guide_Design_1", "Guide_Design_2",
                                            "Guide_Design_3", "Guide_Design_4", "Guide_Design_5",
                                            "Guide_Design_6", "Guide_Design_7", "Guide_Design_8",
                                            "Guide_Design_9", "Guide_Design_10", "ui_personal_tap_choose",
                                            "ui_personal_tap_grey"};
    // Effects are templates rather than windows, so they are loaded below but never opened through
    // the window manager.
    const std::vector<std::string> effects{"FlyCoin_1", "FlyCoin_2"};
    // The rows of the sound table.
    const std::vector<std::string> sounds{"Music_Main",   "Sound_Place",  "Sound_Commit", "Sound_LevelUp",
                                          "Sound_Click",  "Sound_Close",  "Sound_Reward", "Sound_Vote",
                                          "Sound_Unlock", "Sound_Coin",   "Sound_CoinFly"};
    // The bottom bar opens its tab windows, which come from other screens, and the daily award needs its
    // state; their own tests check them.
    const std::vector<std::string> checkedInOwnTest{"UILobbyBottom", "UIDailyAward"};
    // Windows whose controllers live in higher layers are checked in those layers' tests.
    const std::string piggyBank = "ui/activity/piggybank/uiactivitypiggybankprefab/";
    // These names only take part in the path map comparison; nothing below loads or opens them.
    // The entries must be spelled as the map's keys: the piggy bank windows are keyed with their
    // folder, as in ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankMain, the others by
    // bare name.
    const std::vector<std::string> checkedAbove{"UIRoomDetailedMsgPage",
                                                 "UIChapterSelect",
                                                 "UICongratsPanel",
                                                 "UILimitedTimeDiscount",
                                                 "UINoEnoughEnergy",
                                                 "UIShop",
                                                 "UIHomeShow",
                                                 "UIPastRoomDetailedMsgPage",
                                                 "UIMsgBoxReRender",
                                                 "UIBoxItemToBuyNotice",
                                                 "UIBoxItemInformation",
                                                 "UIGoodsMsg",
                                                 "UIGameStore",
                                                 "UIPublicGetRewardByAds",
                                                 "UIPublicGetRewardByAdsPlusTime",
                                                 "GoodsItem",
                                                 "GoodsItemSmall",
                                                 piggyBank + "UIPiggyBankButton",
                                                 piggyBank + "UIPiggyBankMain",
                                                 piggyBank + "UIPiggyBankNotice",
                                                 piggyBank + "UIPiggyBankHelp",
                                                 piggyBank + "UIPiggyBankReward",
                                                 "UIPromotionPackLevelPanel",
                                                 "UIPromotionPackTimePanel",
                                                 "UIPromotionPackMsg",
                                                 "UIPromotionPackPublicRewardPanel",
                                                 "UIPromotionPackItem",
                                                 "UIDebugPanel",
                                                 "UICameraDebug",
                                                 "UIInHomeBottom",
                                                 "UILevelShow",
                                                 "UILevelUp",
                                                 "UIPersonal",
                                                 "UIPersonalEmail",
                                                 "UIVote",
                                                 "UIVoteRules"};
    // The union of all lists. Being a set, it ignores order and accepts a name that stands in two
    // lists, for example a picture that is both listed above and named by a table.
    std::set<std::string> listed(pictures.begin(), pictures.end());
    listed.insert(effects.begin(), effects.end());
    listed.insert(sounds.begin(), sounds.end());
    listed.insert(checkedInOwnTest.begin(), checkedInOwnTest.end());
    listed.insert(checkedAbove.begin(), checkedAbove.end());
    for (const std::string& picture : CataloguePictures()) listed.insert(picture);
    for (const Case& c : cases) listed.insert(c.window);
    // Only the keys of the map are compared; whether a path leads to a usable asset is found out
    // by the loads that follow.
    std::set<std::string> shipped;
    for (const auto& [name, path] : GlobalData::g_pathFile.DicPathFileOther) shipped.insert(name);
    // Equality works both ways: a shipped entry that no list mentions fails, and so does a listed
    // name that is no longer shipped. It is an ASSERT, so with the lists out of step the test
    // stops here and reports the difference of the sets before trying any load.
    ASSERT_EQ(shipped, listed) << "every shipped path-map entry is checked here or in a higher layer's tests";
    // The requested type matters: a name that leads to another kind of asset must not pass as a
    // sprite. The same goes for the audio clips and templates below.
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(Global::LoadRes<engine::Sprite>(picture)) << picture;
    }
    for (const std::string& sound : sounds) {
        EXPECT_TRUE(Global::LoadRes<engine::AudioClip>(sound)) << sound;
    }
    for (const std::string& effect : effects) {
        EXPECT_TRUE(Global::LoadRes<engine::Template>(effect)) << effect;
    }
    for (const Case& c : cases) {
        // The template is checked before the window opens, so a missing child is reported by its
        // path and not just as a logged error from the controller.
        ExpectTemplateHolds(c.window, c.paths);

        // All windows open with the same type and layer, whatever the game uses for them, and stay
        // open while the next ones follow. A window that fails to open ends the test, leaving the
        // later ones unchecked.
        ASSERT_TRUE(Manager().OpenWindow(c.window, UIWindowType::PopupTip, UIWindowLayer::Tips)) << c.window;
    }
    // Checked once after the loop, so a controller that logs an error without failing to open is
    // still caught, though the count does not say which window it was.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}


// Every picture the catalogue tables name ships (the cost, reward, bubble and filter cells show them).
TEST_F(ShippedTemplatesTest, EveryCataloguePictureShips) {
    const std::vector<std::string> pictures = CataloguePictures();
    // With no names the loop below would pass without checking anything, so empty tables have to
    // fail here.
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) EXPECT_TRUE(Global::LoadRes<engine::Sprite>(picture)) << picture;
}

}  // namespace
