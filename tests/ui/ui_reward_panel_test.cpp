/*
 * Follows the reward popup from the call that opens it to the landing of its icon flight. A direct
 * popup or the reward queue opens the panel with an award; a button press closes it, runs the sure
 * action and starts the flight, whose finish callback triggers the count-up and, for the advert
 * button, the advert action. Recorders stand in for the flight and the count-up, so `calls` holds
 * the order of events and a test decides when the flight lands. The hooks and the queue outlive a
 * single test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/tables/TableManager.h"
#include "game/player/CachedItemData.h"
#include "platform/ui/Image.h"
#include "support/UIFixture.h"
#include "ui/common/Global.h"
#include "ui/lobby/UIAwardItem.h"
#include "ui/lobby/UIPublicRewardPanelController.h"
#include "ui/lobby/UIRewardManager.h"

namespace {

using Calls = std::vector<std::string>;
using Panel = UIPublicRewardPanelController;

// One test caches goods under this id and leaves the next id, 770002, uncached to cover an item
// the catalogue does not know.
constexpr int32_t kCatalogueItem = 770001;

// The shipped panel with the currency table and its two cash pictures; the flight and the top bar's
// count-up are recorded in `calls`, the flight's finish is kept in `landFlight`.
class RewardPanelTest : public UIFixture {
protected:
    RewardPanelTest() {
        CopyFixture("ui/common/btn.png", "UI/Icons/btn.png");
        // Both sprites share the one btn texture, so the tests tell them apart by sprite name and
        // not by pixels.
        for (const std::string name : {"ui_common_icon_cash", "ui_common_icon_cash_big"}) {
            Write("UI/Icons/" + name + ".json", R"({"kind":"sprite","texture":"btn"})");
        }
        std::filesystem::create_directories(Content() / "configs");
        for (const std::string table : {"currency.json", "localeen.json"}) {
            std::filesystem::copy_file(SourceDir() / "content/configs" / table, Content() / "configs" / table);
        }
        Ready();
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        // The map leads from a picture name to its path without the extension, so each entry here
        // must match a .json written above.
        for (const std::string name : {"ui_common_icon_cash", "ui_common_icon_cash_big"}) {
            GlobalData::g_pathFile.DicPathFileOther[name] = "UI/Icons/" + name;
        }
        MirelSDK::TableManager::Instance()->InitLocation("configs");
        Panel::InstallHooks();
        // The recorded text lists the names of the flying objects, which for an award is its id:
        // currency 1002 gives "fly 1002". Nothing lands by itself; the finish callback waits in
        // `landFlight` until a test calls it.
        Global::Hooks().createUIAnimation = [this](std::vector<engine::Ref<engine::SceneObject>> icons,
                                                   engine::Ref<engine::SceneObject> target, auto onFinish) {
            std::string flight = "fly";
            for (const auto& icon : icons) flight += " " + icon->Name();
            calls.push_back(flight + (target ? " to target" : ""));
            landFlight = onFinish;
        };
        Global::Hooks().lobbyTopCountUp = [this] { calls.push_back("count up"); };
    }
    ~RewardPanelTest() override {
        Panel::UninstallHooks();
        // The two lambdas capture this fixture, so they must be gone before it is destroyed.
        Global::Hooks().createUIAnimation = nullptr;
        Global::Hooks().lobbyTopCountUp = nullptr;
        // A test that stops at a failed assertion can leave rewards or a last action in the shared
        // queue, which would then show up in the next test.
        UIRewardManager::Instance()._queueUI.clear();
        UIRewardManager::Instance()._onLastOneClickSure = nullptr;
    }

    // A closed panel can still be registered with the manager until a frame has passed, so mIsOpen
    // decides and a closing panel counts as null. The helpers below dereference the result, so
    // they need an open panel.
    static engine::Ref<Panel> Shown() {
        const auto panel = Manager().GetOpenedWindow<Panel>();
        return panel && panel->mIsOpen ? panel : engine::Ref<Panel>();
    }
    static bool Active(const std::string& path) { return Shown()->FindObj(path)->ActiveSelf(); }
    static std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
        return Shown()->FindObj(path)->GetComponent<engine::Image>()->GetSprite();
    }
    UIRewardManager::Callback Record(const std::string& call) {
        return [this, call] { calls.push_back(call); };
    }

    Calls calls;
    UIRewardManager::Callback landFlight;
};

TEST_F(RewardPanelTest, ACurrencyShowsTheSimpleGroupWithTheBigPictureAndThePlusAmount) {
    Panel::Popup(AwardItem{CUR, 1002, 250}, nullptr, nullptr, "&key.UI_BUTTON_OK", "", "", false, "");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shown()->uiWindowLayer, UIWindowLayer::Tips);
    EXPECT_TRUE(Active("RewardSimple"));
    EXPECT_FALSE(Active("RewardFurniture"));
    ASSERT_TRUE(Picture("RewardSimple/IconImage"));
    EXPECT_EQ(Picture("RewardSimple/IconImage")->Name(), "ui_common_icon_cash_big");
    EXPECT_EQ(TextAt(Shown()->GetSceneObject(), "RewardSimple/Amount"), "+ 250");
    // The title was passed as "&key.UI_BUTTON_OK", so the text shown comes from the locale table
    // loaded in the constructor.
    EXPECT_EQ(TextAt(Shown()->GetSceneObject(), "TxtTitle"), "OK");  // localised
    EXPECT_TRUE(Active("BtnSure"));
    EXPECT_FALSE(Active("BtnAds"));
}

TEST_F(RewardPanelTest, AnItemShowsTheFurnitureGroupWithoutAmountKnownToTheCatalogueOrNot) {
    auto item = std::make_shared<Item>();
    item->set_item_id(kCatalogueItem);
    item->set_item_name("Sofa");
    CachedItemData::Instance().CacheGoods(kCatalogueItem, std::make_shared<Goods>(item));
    for (const int32_t id : {kCatalogueItem, kCatalogueItem + 1}) {
        // The currency popup comes first so that the item has to switch the groups over; on a
        // fresh panel a group left active from the previous award would go unnoticed.
        Panel::Popup(AwardItem{CUR, 1002, 250}, nullptr, nullptr, "", "", "", false, "");
        Panel::Popup(AwardItem{ITEM, id, 3}, nullptr, nullptr, "", "", "", false, "");
        EXPECT_TRUE(Active("RewardFurniture")) << id;
        EXPECT_FALSE(Active("RewardSimple")) << id;
        EXPECT_FALSE(Picture("RewardFurniture/IconImage")) << id;  // no picture service: stays empty
        EXPECT_EQ(Shown()->_uiAwardItem->Award().id, id);
        EXPECT_FALSE(Shown()->_uiAwardItem->GetTextValueGo());
    }
}

TEST_F(RewardPanelTest, TheAdvertButtonReplacesTheConfirmButtonWithTheAdvertRewardOnIt) {
    // The advert reward is written as type, id and count: "cur,1002,80" puts 80 into the button
    // text and the picture of currency 1002 beside it, independent of the main award of 250.
    Panel::Popup(AwardItem{CUR, 1002, 250}, nullptr, nullptr, "", "", "", true, "cur,1002,80");
    EXPECT_TRUE(Active("BtnAds"));
    EXPECT_FALSE(Active("BtnSure"));
    EXPECT_EQ(TextAt(Shown()->GetSceneObject(), "BtnAds/Text"), "Watch for +80");
    ASSERT_TRUE(Picture("BtnAds/Image"));
    EXPECT_EQ(Picture("BtnAds/Image")->Name(), "ui_common_icon_cash");

    // The same panel is filled again without the advert, so the button choice has to be undone and
    // not only set.
    Panel::Popup(AwardItem{CUR, 1002, 250}, nullptr, nullptr, "", "", "", false, "");
    EXPECT_FALSE(Active("BtnAds"));
    EXPECT_TRUE(Active("BtnSure"));
}

TEST_F(RewardPanelTest, EachButtonClosesRunsTheSureActionAndFliesTheIcon_OnlyTheAdvertOneRunsTheAdvertAction) {
    struct Case {
        bool showAdsBtn;
        std::string button;
        Calls expected;
    };
    // The entries up to "fly 1002" come from the click, the later ones from landing the flight.
    // BtnClose is pressed while the advert button is on offer, to show that "ads" depends on the
    // button pressed and not on showAdsBtn.
    const std::vector<Case> cases{
        {true, "BtnAds", {"sure, panel gone", "fly 1002", "count up", "ads"}},
        {false, "BtnSure", {"sure, panel gone", "fly 1002", "count up"}},
        {true, "BtnClose", {"sure, panel gone", "fly 1002", "count up"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The sure action looks at the panel while it runs: it must find it closed already,
        // because such an action may open the next popup.
        Panel::Popup(AwardItem{CUR, 1002, 250}, [this] { calls.push_back(Shown() ? "sure, panel open" : "sure, panel gone"); },
                     Record("ads"), "", "", "", c.showAdsBtn, "");
        // This popup leaves the close button to its own setting, so it is switched on by hand to
        // be clickable in each case.
        Shown()->BtnClose->SetActive(true);
        // The window is held from before the click, as Shown() is null once the button has closed
        // the panel.
        const auto window = Shown()->GetSceneObject();
        Click(window, c.button);
        ASSERT_TRUE(landFlight) << c.button;
        landFlight();
        EXPECT_EQ(calls, c.expected) << c.button;
        // Closing only clears mIsOpen at first; the manager has let go of the window after one
        // more frame.
        Frames(1);
        EXPECT_FALSE(Manager().GetOpenedWindow<Panel>()) << c.button;
    }
}

TEST_F(RewardPanelTest, WithoutAFlightThePanelCountsUpAtOnce) {
    // With no flight hook nobody would call the finish callback later, so the panel has to run it
    // within the click. The count-up and the advert action therefore follow "sure" without
    // landFlight or a frame.
    Global::Hooks().createUIAnimation = nullptr;
    Panel::Popup(AwardItem{CUR, 1003, 5}, Record("sure"), Record("ads"), "", "", "", true, "");
    Click(Shown()->GetSceneObject(), "BtnAds");
    EXPECT_EQ(calls, (Calls{"sure", "count up", "ads"}));
}

TEST_F(RewardPanelTest, QueuedRewardsShowInOrderAndTheLastOneActionRunsOnce) {
    UIRewardManager& queue = UIRewardManager::Instance();
    queue.PopSort();  // empty, nothing to run
    for (const uint32_t count : {1u, 2u, 3u}) {
        const std::string name = std::to_string(count);
        // Adding only queues the reward. Each call also brings its own last action, and the newest
        // replaces the one before, so of "last 1", "last 2" and "last 3" only the third runs.
        queue.AddUI(AwardItem{CUR, 1002, count}, Record("sure " + name), nullptr, Record("last " + name), "", "", "",
                    false, "", CUR);
    }
    EXPECT_FALSE(Shown());
    queue.PopSort();
    for (const std::string amount : {"+ 1", "+ 2", "+ 3"}) {
        ASSERT_TRUE(Shown()) << amount;
        EXPECT_EQ(TextAt(Shown()->GetSceneObject(), "RewardSimple/Amount"), amount);
        // Confirming one reward opens the next within the same click, with no frame in between, so
        // the loop finds the new amount at once.
        Click(Shown()->GetSceneObject(), "BtnSure");
    }
    EXPECT_FALSE(Shown());
    // The flights are never landed here, so there is no "count up". The last action runs between
    // the third sure action and its flight, once the queue is empty.
    EXPECT_EQ(calls, (Calls{"sure 1", "fly 1002", "sure 2", "fly 1002", "sure 3", "last 3", "fly 1002"}));

    calls.clear();
    queue.PopSort();  // a later empty run must not repeat the earlier caller's completion
    EXPECT_TRUE(calls.empty());
}

TEST_F(RewardPanelTest, AServerRewardListShowsItsFirstReward) {
    Reward first;
    first.set_reward_type(CUR);
    first.set_reward_id(1002);
    first.set_reward_num(40);
    Reward second = first;
    second.set_reward_num(99);
    // Only the first entry is used, so the 40 shows and neither the 99 nor the sum of 139. The
    // final true asks for the close button.
    Global::Hooks().rewardListPanelPopup({{first, second}, Record("sure"), "", "", "", true});
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TextAt(Shown()->GetSceneObject(), "RewardSimple/Amount"), "+ 40");
    EXPECT_TRUE(Active("BtnClose"));
    Click(Shown()->GetSceneObject(), "BtnClose");
    EXPECT_EQ(calls, (Calls{"sure", "fly 1002"}));

    // An empty reward still opens the panel but builds no award cell, and the close button stays
    // hidden although the last argument is true again.
    Global::Hooks().rewardPanelPopup({}, Record("unfilled"), "", "", "", true);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Shown()->_uiAwardItem);
    EXPECT_FALSE(Active("BtnClose"));
}

TEST_F(RewardPanelTest, TheCellFormatsItsAmount) {
    Panel::Popup(AwardItem{CUR, 1002, 7}, nullptr, nullptr, "", "", "", false, "");
    UIAwardItem cell(Shown()->_goAward, "IconImage", "Missing", "Amount");
    using Format = UIAwardItem::ValueTextFormat;
    // A format outside the named values, here 5, falls back to the "x" form instead of leaving the
    // text blank.
    const std::vector<std::pair<Format, std::string>> cases{{Format::OnlyNumber, "7"},
                                                            {Format::PlusNumber, "+ 7"},
                                                            {Format::MultiNumber, "x 7"},
                                                            {static_cast<Format>(5), "x 7"}};
    for (const auto& [format, text] : cases) {
        cell.SetAward(AwardItem{CUR, 1002, 7}, format, false);
        EXPECT_EQ(cell.GetTextValue(), text);
    }
    // The popup had put the big picture here; SetAward with false as its last argument replaced it
    // with the small one, on the same image object.
    EXPECT_EQ(Picture("RewardSimple/IconImage")->Name(), "ui_common_icon_cash");
    // After Dispose the cell has let go of its image and text, and the getters answer with null
    // and an empty string.
    cell.Dispose();
    EXPECT_FALSE(cell.GetImage());
    EXPECT_EQ(cell.GetTextValue(), "");
}

}  // namespace
