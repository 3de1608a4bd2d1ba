/*
 * Opens the promotion pack windows with packs built by hand, clicks their buttons, and checks the
 * texts, item cells, prefs and analytics events that result. LevelPack and TimePack fill a table
 * row with the list from Items, Open hands the pack to a window as its argument, and GameEvents
 * decodes what was queued meanwhile. The fixture puts its subsystems in global places, so its
 * destructor clears the windows before it takes them back. Time comes from the field now, which a
 * test may move while a window is open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "assets/LocaleConfigManager.h"
#include "assets/NewDecoAssetManager.h"
#include "framework/timing/TimerManager.h"
#include "game/GameTestSupport.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
#include "monetisation/packs/ui/UIPromotionPackLevelPanelController.h"
#include "monetisation/packs/ui/UIPromotionPackMsgController.h"
#include "monetisation/packs/ui/UIPromotionPackPublicRewardPanelController.h"
#include "monetisation/packs/ui/UIPromotionPackTimePanelController.h"
#include "net/api/APIEnvironment.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "support/UIFixture.h"
#include "ui/common/UIInterface.h"

namespace {

// In milliseconds, the unit of CurrentTimeMillis. The clock returns this until a test changes now,
// and TimePack starts its packs at it.
constexpr uint64_t kNow = 1'800'000'000'000;
constexpr uint64_t kHourMs = 3'600'000;
// The one item the fixture puts in CachedItemData; an entry with another id, such as 999 below, is
// missing from the catalogue.
constexpr int kCatalogueItem = 30001;

using Level = UIPromotionPackLevelPanelController;
using Time = UIPromotionPackTimePanelController;
using Reward = UIPromotionPackPublicRewardPanelController;

// "cur,1003,1;…" with `count` entries, the second an item of the catalogue when there are two or more.
std::string Items(int count) {
    // An entry's count is its position plus one, so cells can be told apart: Items(3) gives
    // "cur,1003,1;item,30001,2;cur,1003,3", and Items(0) an empty string.
    std::string items;
    for (int index = 0; index < count; ++index)
        items += (index ? ";" : "") + (index == 1 ? "item," + std::to_string(kCatalogueItem) : std::string("cur,1003")) +
                 "," + std::to_string(index + 1);
    return items;
}

// The row id is also the number in the prefs key promotionPack3_TriggerTime. The duration is hours
// written as text: "48" gives an offer with a timer, an empty string one without. Shop_id 5 leads
// to the product id ending in level1 that the events report.
std::shared_ptr<ConditionalPromotionPack> LevelPack(const std::string& duration, const std::string& items = Items(3)) {
    TablePromotionPackLevel row;
    row.id = 3;
    row.UnlockLv = 2;
    row.Duration = duration;
    row.Pack_Name = "PromotPack_Level_1_Name";
    row.Pack_Des = "PromotPack_Level_1_Des";
    row.Original_Price = "9.99";
    row.Proposed_Price = "4.99";
    row.Shop_id = 5;
    row.Item = items;
    row.BackGroundPicUrl = "activities/promot/level_1.jpg";
    return std::make_shared<ConditionalPromotionPack>(row);
}

// The pack runs from kNow to end, so an end of kNow - 1 gives one that is already over. Shop_id 6
// leads to the product id ending in time1.
std::shared_ptr<ActivityPromotionPack> TimePack(uint64_t end, const std::string& items = Items(2)) {
    TablePromotionPackTime row;
    row.id = 8;
    row.Pack_Name = "PromotPack_Time_1_Name";
    row.Shop_id = 6;
    row.Item = items;
    return std::make_shared<ActivityPromotionPack>(row, kNow, end, false);
}

// The shipped pack windows over the game layer, the shipped shop table for the product ids, a catalogue
// holding one item, and the server clock the test sets.
class PromotionPackWindowsTest : public UIFixture {
protected:
    PromotionPackWindowsTest() {
        Ready();
        GameLayer::UseTables({});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        // GameStartLoad is a routine, so starting it does not finish it. The two frames let it run
        // before a test opens a window that reports a product id.
        MirelSDK::TimerManager::Instance()->StartRoutine(iap.GameStartLoad(0, 1));
        Frames(2);
        // The lambda captures this and reads now at each call, so assigning now in a test moves
        // the time for windows that are already open.
        MirelSDK::APIEnvironment::CurrentTimeMillis = [this] { return now; };
        IAPSubSystem::Instance = &iap;
        packs.ToGlobal();
        deco.ToGlobal();
        auto item = std::make_shared<Item>();
        item->set_item_id(kCatalogueItem);
        item->set_thumbnail_full_url("items/30001.png");
        CachedItemData::Instance().CacheGoods(kCatalogueItem, std::make_shared<Goods>(item));
    }
    // The windows go first, with one frame to finish, while the subsystems they use still exist:
    // this body runs before the members are destroyed. Reset then drops the clock lambda, which
    // points into this fixture.
    ~PromotionPackWindowsTest() override {
        Manager().ClearAllWindows();
        Frames(1);
        IAPSubSystem::Instance = nullptr;
        MirelSDK::APIEnvironment::Reset();
    }

    // Opens W under the name derived from its type. The pack goes in as the base type
    // PromotionPack whichever kind it is, which lets a test hand a window the wrong kind.
    template <class W>
    static engine::Ref<W> Open(const std::shared_ptr<PromotionPack>& pack) {
        return Manager()
            .OpenWindow(UIManager::WindowNameOf(engine::TypeName<W>()), UIWindowType::PopupTip, UIWindowLayer::Tips,
                        UIWindowArgs::Of(pack))
            .template As<W>();
    }
    // False both when the manager finds no such window and when it finds one whose mIsOpen is not
    // set, so a test need not know which of the two a close leaves behind.
    template <class W>
    static bool IsOpen() {
        const engine::Ref<W> window = Manager().GetOpenedWindow<W>();
        return window && window->mIsOpen;
    }
    static void ClickIn(const engine::Ref<UIWindow>& window, const std::string& path) {
        Click(window->GetSceneObject(), path);
    }
    // The game events queued for analytics: "type data1 data2 data3".
    static std::vector<std::string> GameEvents() {
        std::vector<std::string> events;
        for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome home;
            // Entries that do not parse or carry no game event are passed over, so other analytics
            // in the queue cannot upset the tests that compare the whole list.
            if (!home.ParseFromString(event.payload()) || !home.has_game_event()) continue;
            const auto& game = home.game_event();
            // An empty field keeps its place between the bars: a timed pack with id 3 reads "120
            // |3|com.mirelworks.homedeco.level1", and an event without data reads "123 ||".
            events.push_back(std::to_string(game.game_event_type()) + " " + game.data1() + "|" + game.data2() + "|" +
                             game.data3());
        }
        return events;
    }
    static int ChildCount(const engine::Ref<engine::SceneObject>& object) {
        return object->GetTransform()->ChildCount();
    }

    uint64_t now = kNow;
    GameLayer game;
    PictureDownloads downloads;
    IAPSubSystem iap;
    PromotionPackSubSystem packs;
    NewDecoAssetManager deco;
};

// Checks the paths in two ways: first in each template, then by opening the four windows and
// searching the log for a failed lookup. The second way catches a path that a window uses but the
// lists here lack.
TEST_F(PromotionPackWindowsTest, TheTemplatesHoldEveryPathTheWindowsLookUp) {
    // Both panels have the same layout below their roots, so one list of paths serves the two.
    for (const std::string root : {"UIPromotionPackLevelPanel", "UIPromotionPackTimePanel"}) {
        std::vector<std::string> paths;
        for (const char* path :
             {"/ImageBg/MiddleGroup/CommodityGroup/BgIamgeLayout", "/ImageBg/TopGroup/TitleText",
              "/ImageBg/MiddleGroup/TimerGroup/TimerText", "/ImageBg/MiddleGroup/TimerGroup",
              "/ImageBg/MiddleGroup/CommodityGroup/TagGroup/ImageBg/Text", "/ImageBg/BottomGroup/OriginalPriceText",
              "/ImageBg/BottomGroup/CostButton", "/ImageBg/BottomGroup/CostButton/Label",
              "/ImageBg/MiddleGroup/TargetPicture", "/ImageBg/MiddleGroup/Loading", "/ImageBg/TopGroup/BtnClose"})
            paths.push_back(root + path);
        ExpectTemplateHolds(root, paths);
    }
    ExpectTemplateHolds("UIPromotionPackPublicRewardPanel", {"UIPromotionPackPublicRewardPanel/RewardGroup/BgIamgeLayout",
                                                             "UIPromotionPackPublicRewardPanel/ClaimButton"});
    ExpectTemplateHolds("UIPromotionPackMsg", {"TxtTitle", "Txt", "BtnClaim", "BtnCancel"});
    ExpectTemplateHolds("UIPromotionPackItem", {"BgImage/CommodityImage", "BgImage/CornerGroup/CornerSignImage/NumberText",
                                                "BgImage/Loading"});
    Open<Level>(LevelPack("48"));
    Open<Time>(TimePack(kNow + kHourMs));
    // The reward window takes two arguments, a word for the kind of pack and the pack itself, so
    // it cannot go through Open.
    Manager().OpenWindow(Reward::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips,
                         UIWindowArgs::Of(std::string("ActivityPack"), std::shared_ptr<PromotionPack>(TimePack(kNow))));
    UIPromotionPackMsgController::Pop("a", "b", nullptr, nullptr);
    EXPECT_FALSE(CapturedLog().Contains("GetItem failed"));
}

// Items(3) gives a currency, the catalogue item and another currency. No frame is run between
// opening and checking, so the downloads are still pending and their loading indicators must be
// on.
TEST_F(PromotionPackWindowsTest, AnOfferShowsThePackTextsPricesAndOneCellPerItem) {
    const auto window = Open<Level>(LevelPack("48"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->uiWindowLayer, UIWindowLayer::Tips);
    EXPECT_EQ(window->TitleText->GetText(), "Starter pack");
    EXPECT_EQ(window->Pack_DesText->GetText(), "Gems and cash for a great start.");
    EXPECT_EQ(window->OriginalPriceText->GetText(), "9.99");
    EXPECT_EQ(window->ProposedPriceText->GetText(), "4.99");
    EXPECT_TRUE(window->Loading->ActiveSelf()) << "the background is still on its way";
    ASSERT_EQ(ChildCount(window->BgIamgeLayout), 3);
    // A currency: its reward picture and count. A catalogue item: its count, its picture on its way.
    const auto cell = [&](int index, const std::string& path) {
        return window->BgIamgeLayout->GetTransform()->GetChild(index)->Find(path)->GetSceneObject();
    };
    EXPECT_EQ(TextAt(window->BgIamgeLayout->GetTransform()->GetChild(0)->GetSceneObject(),
                     "BgImage/CornerGroup/CornerSignImage/NumberText"),
              "1");
    EXPECT_FALSE(cell(0, "BgImage/Loading")->ActiveSelf());
    EXPECT_EQ(TextAt(window->BgIamgeLayout->GetTransform()->GetChild(1)->GetSceneObject(),
                     "BgImage/CornerGroup/CornerSignImage/NumberText"),
              "2");
    EXPECT_TRUE(cell(1, "BgImage/Loading")->ActiveSelf());
    EXPECT_EQ(GameEvents(), std::vector<std::string>{"120 |3|com.mirelworks.homedeco.level1"});
}

// The unknown item still gets a cell, so cells and entries stay in step: item 999 leaves cell 0
// without a count, and the currency in cell 1 still shows its 5.
TEST_F(PromotionPackWindowsTest, AnItemMissingFromTheCatalogueKeepsItsIndicatorAndShowsNoCount) {
    Manager().OpenWindow(Reward::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips,
                         UIWindowArgs::Of(std::string("ConditionalPack"),
                                          std::shared_ptr<PromotionPack>(LevelPack("", "item,999,4;cur,1002,5"))));
    const auto reward = Manager().GetOpenedWindow<Reward>();
    ASSERT_TRUE(reward && reward->_currentConditionalPack);
    ASSERT_EQ(ChildCount(reward->BgIamgeLayout), 2);
    const auto missing = reward->BgIamgeLayout->GetTransform()->GetChild(0)->GetSceneObject();
    EXPECT_TRUE(missing->GetTransform()->Find("BgImage/Loading")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(TextAt(missing, "BgImage/CornerGroup/CornerSignImage/NumberText"), "");
    EXPECT_EQ(TextAt(reward->BgIamgeLayout->GetTransform()->GetChild(1)->GetSceneObject(),
                     "BgImage/CornerGroup/CornerSignImage/NumberText"),
              "5");
    EXPECT_TRUE(GameEvents().empty()) << "the reward window reports nothing";
    ClickIn(reward, "UIPromotionPackPublicRewardPanel/ClaimButton");
    EXPECT_FALSE(IsOpen<Reward>());
}

// The width goes by bands: 590 up to four items, 565 for five and six, 590 again for seven and
// eight, and a zero size for the nine and twelve tried here. The function is checked at the edges
// of the bands, then real windows at one count from each.
TEST_F(PromotionPackWindowsTest, TheItemLayoutIsSizedByTheNumberOfItems) {
    const std::pair<int, glm::vec2> cases[] = {{0, {590, 180}}, {4, {590, 180}}, {5, {565, 180}}, {6, {565, 180}},
                                              {7, {590, 180}}, {8, {590, 180}}, {9, {0, 0}},     {12, {0, 0}}};
    for (const auto& [count, size] : cases) {
        // The width of 123 passed in matches no expected size, so a result that merely kept it
        // would fail.
        EXPECT_EQ(UIPromotPackBase::LayoutSize(static_cast<size_t>(count), {123, 180}),
                  (count <= 4 ? glm::vec2{590, 180} : size))
            << count;
    }
    for (const int count : {4, 6, 8, 12}) {
        const auto window = Open<Time>(TimePack(kNow + kHourMs, Items(count)));
        EXPECT_EQ(ChildCount(window->BgIamgeLayout), count);
        const glm::vec2 expected = count == 6 ? glm::vec2{565, 180} : count == 12 ? glm::vec2{0, 0} : glm::vec2{590, 180};
        EXPECT_EQ(engine::RectTransform::Of(window->BgIamgeLayout)->SizeDelta(), expected) << count;
        // The window is closed and given a frame to go before the next count opens another of the
        // same type.
        window->CloseWindowWithinUIMgr(true);
        Frames(1);
    }
}

// A duration of "48" means a timer, so no confirmation comes between the click and the close. The
// click adds 122 after the 120 of opening.
TEST_F(PromotionPackWindowsTest, ClosingATimedOfferClosesAtOnce) {
    const auto window = Open<Level>(LevelPack("48"));
    EXPECT_TRUE(window->TimerGroup->ActiveSelf());
    ClickIn(window, "UIPromotionPackLevelPanel/ImageBg/TopGroup/BtnClose");
    EXPECT_FALSE(IsOpen<Level>());
    EXPECT_FALSE(IsOpen<UIPromotionPackMsgController>());
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"120 |3|com.mirelworks.homedeco.level1",
                                                      "122 |3|com.mirelworks.homedeco.level1"}));
}

// Uses the whole subsystem and not a pack made by hand, because a refusal has to reach both the
// prefs and the current pack. The box is cancelled once, which must leave the offer as it was, and
// then accepted.
TEST_F(PromotionPackWindowsTest, ClosingAnOnlyOnceOfferAsksFirstAndAcceptingDeclinesThePackForGood) {
    // Stored before Init, so that the pack of row 1 already has its trigger time when the
    // subsystem starts.
    engine::Prefs::SetString("promotionPack1_TriggerTime", std::to_string(kNow));
    GameLayer::UseTables({{"promotionpacklevel", R"([{"id":1,"UnlockLv":2,"Duration":"","Shop_id":5,"Item":"cur,1003,3"}])"}});
    packs.Init();
    packs.OnGameResReady();
    ASSERT_TRUE(packs.CurrentConditionalPack());
    const auto window = UIInterface::Instance().ShowPromotionPack(PromotionPack::PackType::Conditional).As<Level>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->TimerGroup->ActiveSelf());
    // A pack without a timer fills data1 with "instant", where a timed one leaves it empty.
    const std::string pack = "instant|1|com.mirelworks.homedeco.level1";

    ClickIn(window, "UIPromotionPackLevelPanel/ImageBg/TopGroup/BtnClose");
    auto box = Manager().GetOpenedWindow<UIPromotionPackMsgController>();
    ASSERT_TRUE(box && box->mIsOpen);
    EXPECT_EQ(TextAt(box->GetSceneObject(), "TxtTitle"), "Leave this offer?");
    EXPECT_EQ(TextAt(box->GetSceneObject(), "Txt"), "This offer will not come back. Close it anyway?");
    ClickIn(box, "BtnCancel");
    EXPECT_FALSE(IsOpen<UIPromotionPackMsgController>());
    EXPECT_TRUE(IsOpen<Level>());
    EXPECT_FALSE(packs.CurrentConditionalPack()->IsRefused());

    ClickIn(window, "UIPromotionPackLevelPanel/ImageBg/TopGroup/BtnClose");
    // The box is looked up again, since the cancel closed the one from the first click.
    box = Manager().GetOpenedWindow<UIPromotionPackMsgController>();
    ASSERT_TRUE(box && box->mIsOpen);
    ClickIn(box, "BtnClaim");
    EXPECT_FALSE(IsOpen<UIPromotionPackMsgController>());
    EXPECT_FALSE(IsOpen<Level>());
    EXPECT_EQ(engine::Prefs::GetInt("promotionPack1_IsRefused"), 1);
    // In order: offer shown, close clicked, box shown, box cancelled, close clicked, box shown,
    // box accepted. 122 belongs to the click and not to the answer, so it appears once for each
    // try.
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"120 " + pack, "122 " + pack, "123 ||", "124 ||", "122 " + pack,
                                                      "123 ||", "125 ||"}));
    // One update is enough for the subsystem to let go of the refused pack.
    packs.Update(1.0f);
    EXPECT_FALSE(packs.CurrentConditionalPack());
    packs.Release();
}

// The text has no seconds, so 30 s left already reads 00:00. Writing "mark" over it shows whether
// the countdown has written since.
TEST_F(PromotionPackWindowsTest, TheCountdownShowsHoursAndMinutesLeftAndStopsAtTheEnd) {
    const auto window = Open<Time>(TimePack(kNow + 30'000));
    EXPECT_EQ(window->TimerText->GetText(), "00:00");
    window->TimerText->SetText("mark");
    // 42 frames of 0.25 s make 10.5 s, just past one 10 s wait. Only frame time passes here; now
    // stays where the test put it.
    Frames(42, 0.25f);
    EXPECT_EQ(window->TimerText->GetText(), "00:00") << "written again after 10 s";
    window->TimerText->SetText("mark");
    now = kNow + 30'000;
    Frames(42, 0.25f);
    EXPECT_EQ(window->TimerText->GetText(), "mark") << "nothing written at or after the end";
    // Moving time back before the end tells a routine that has ended from one that only skips its
    // write: a running one would now replace the mark with 00:00.
    now = kNow;
    Frames(42, 0.25f);
    EXPECT_EQ(window->TimerText->GetText(), "mark") << "the routine has ended";

    // The remaining duration, whatever the local zone.
    engine::Prefs::SetString("promotionPack3_TriggerTime", std::to_string(kNow - 5 * 60'000));
    const auto later = Open<Level>(LevelPack("48"));
    // Triggered 5 minutes ago with 48 hours to run: 48:00 less 00:05 leaves 47:55. The hours are
    // not cut at 24.
    EXPECT_EQ(later->TimerText->GetText(), "47:55");
    window->CloseWindowWithinUIMgr(true);
    Frames(1);
    const auto over = Open<Time>(TimePack(kNow - 1));
    EXPECT_EQ(over->TimerText->GetText(), "--:--") << "a pack already over leaves the asset's text";
}

// A pack of the other kind leaves _promotionPack null, with no cells and no events. Each button
// gets a fresh window, since the click closes it.
TEST_F(PromotionPackWindowsTest, AnArgumentOfTheWrongKindLeavesTheWindowUnfilledWithButtonsThatOnlyClose) {
    for (const std::string button : {"BtnClose", "CostButton"}) {
        const auto window = Open<Level>(TimePack(kNow + kHourMs));
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->_promotionPack);
        // A filled level window shows this same title, so the text cannot tell the two apart; the
        // null pack and the empty layout do.
        EXPECT_EQ(window->TitleText->GetText(), "Starter pack");
        EXPECT_EQ(ChildCount(window->BgIamgeLayout), 0);
        ClickIn(window, "UIPromotionPackLevelPanel/ImageBg/" +
                            std::string(button == "BtnClose" ? "TopGroup/BtnClose" : "BottomGroup/CostButton"));
        EXPECT_FALSE(IsOpen<Level>()) << button;
        EXPECT_FALSE(IsOpen<UIPromotionPackMsgController>());
    }
    EXPECT_TRUE(GameEvents().empty());
    EXPECT_FALSE(Open<Time>(LevelPack("48"))->_promotionPack);
}

// Buying reports 121 and closes the window without the 122 that the close button adds.
TEST_F(PromotionPackWindowsTest, TheBuyButtonReportsBuysTheCurrentPackAndCloses) {
    const auto window = Open<Time>(TimePack(kNow + kHourMs));
    ClickIn(window, "UIPromotionPackTimePanel/ImageBg/BottomGroup/CostButton");
    EXPECT_FALSE(IsOpen<Time>());
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"120 |8|com.mirelworks.homedeco.time1",
                                                      "121 |8|com.mirelworks.homedeco.time1"}));
}

TEST_F(PromotionPackWindowsTest, NoPictureHandleOutlivesItsWindow) {
    const auto window = Open<Level>(LevelPack("48"));
    // Copying the shared pointers keeps the handles alive after the window is gone, so Disposed
    // can still be asked. Three items give one item handle, as the two currency cells hold none.
    const std::vector<std::shared_ptr<ResObject>> handles = window->_listResObject;
    ASSERT_EQ(handles.size(), 2u) << "the background and the catalogue item";
    window->CloseWindowWithinUIMgr(true);
    Frames(1);
    for (const auto& handle : handles) EXPECT_TRUE(handle->Disposed());
}

}  // namespace
