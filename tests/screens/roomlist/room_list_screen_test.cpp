/*
 * Checks the room list window as a whole: its template, tabs, empty texts, opening steps, overlap
 * with the lobby bar, and the pack, discount and piggy bank offers. The tests run against a local
 * server, whose replies arrive some frames after a tap, so they wait with PlayUntil before
 * checking a result. Offers come in through the hooks in Global::Hooks(), which a test sets before
 * opening the window, and the calls the window makes are recorded in `offers`. Work that the
 * window delays is checked by running frames of a chosen length, just short of the moment and then
 * past it.
 */
#include "RoomListFixture.h"

#include <algorithm>

#include "assets/pictures/BackStageDownLoadManager.h"
#include "game/room/RoomManagerSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/ScriptedPlayer.h"
#include "ui/guide/UIGuideController.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/popup/UIPopupManager.h"

namespace {

using RoomManagerSupport::Localized;
using testsupport::ScriptedPlayer;

// Offers during a sale: no pack pops up and there is no piggy bank.
class DiscountingOffers : public PopupOffers {
public:
    void TryPopupPromotionPack() override {}
    std::optional<PigBank> GetPigBank() override { return std::nullopt; }
    bool IsInDiscountTime() override { return true; }
};

// The window and its cells find their children by path, so renaming or moving a child in the
// template breaks them at run time. This list has to change together with those lookups.
TEST_F(RoomListTest, TheTemplateHoldsEveryChildTheWindowAndItsCellsLookUp) {
    std::vector<std::string> paths{"LiveRoomScrollView", "VoteRoomScrollView", "PastRoomScrollView", "GuideObj",
                                   "TopPageBtns/BtnLiveRoom", "TopPageBtns/BtnVotingRoom", "TopPageBtns/BtnPastRoom",
                                   "TopPageBtns/BtnSlider", "NoneText"};
    // A path also covers its parents:
    // "ActivitiesButtonGroup/UIPromotionPackLevelButton/TimerGroup/TimerText" fails as well when
    // the button itself is gone.
    for (const std::string button : {"UIPromotionPackLevelButton", "UIPromotionPackTimeButton", "UILimitedTimeDiscountButton"})
        paths.push_back("ActivitiesButtonGroup/" + button + "/TimerGroup/TimerText");
    // Children shared by the three kinds of cell. They are looked up once under each cell's own
    // root, so each template needs its own copy.
    const std::vector<std::string> base{"RoomBaseMsg/RoomName", "RoomBaseMsg/RoomPlace", "RoomBaseMsg/RoomType",
                                        "RoomBaseMsg/RoomPic", "RoomBaseMsg/Loading", "RoomId", "RoomBonus/Pic_Blue",
                                        "RoomBonus/Pic_Yellow", "RoomBonus/txt", "RoomBonus/TimerGroup/TimerText"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> cells{
        {"LiveRoomScrollView/Viewport/RoomGrid/LiveRoomItem",
         {"RoomState", "Unlock/Text", "RoomCost/RoomCostType", "RoomCost/RoomCostValue", "RoomAward/AwardGrid/AwardItem/AwardType",
          "RoomAward/AwardGrid/AwardItem/AwardValue", "RoomDescribe", "Button", "LoadSlider/Fill Area",
          "LoadSlider/DownLoadDescriptionGroup/Text"}},
        {"VoteRoomScrollView/Viewport/RoomGrid/VotingRoomItem", {"RoomBaseMsg/RoomTxtKey"}},
        {"PastRoomScrollView/Viewport/RoomGrid/PastRoomItem", {"RoomBaseMsg/RoomTxt", "RoomBaseMsg/RoomTxtKey"}}};
    // Joins each cell's root with the shared and its own children, for example
    // "PastRoomScrollView/Viewport/RoomGrid/PastRoomItem" with "RoomBaseMsg/RoomTxt".
    for (const auto& [cell, own] : cells) {
        for (const std::string& path : base) paths.push_back(cell + "/" + path);
        for (const std::string& path : own) paths.push_back(cell + "/" + path);
    }
    ExpectTemplateHolds(Controller::kWindowName, paths);
}

TEST_F(RoomListTest, TheTabsAskTheServerOncePerChoiceAndDropARepliesForATabNoLongerShown) {
    SetLive({MakeRoom(1), MakeRoom(2)});
    // Opens the window without Open(), which would already run a frame and so hide the moment
    // before the guide appears.
    const auto list = Manager()
                          .OpenWindow(Controller::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
                          .As<Controller>();
    EXPECT_EQ(guide.IsShowingGuideId(), 0);
    Frames(1);
    EXPECT_EQ(guide.IsShowingGuideId(), Controller::kLiveGuideId) << "one frame after the live tab shows";
    // Dismisses the guide, so that a guide showing later could only come from a new tap on the
    // tab.
    guide.Guide_Click();
    ASSERT_EQ(LiveIds(list), (std::vector<uint32_t>{1, 2}));
    // Kept to compare by identity: a rebuilt list could show the same ids in other cells.
    const auto firstCell = LiveCells(list).front();

    Click(list->GetSceneObject(), "TopPageBtns/BtnLiveRoom");
    Frames(2);
    EXPECT_EQ(LiveCells(list).front(), firstCell) << "the shown tab rebuilds nothing";
    EXPECT_EQ(guide.IsShowingGuideId(), 0) << "and shows no guide";

    // The second tap falls on a tab that is already chosen while its request is still under way,
    // and must not send another.
    Click(list->GetSceneObject(), "TopPageBtns/BtnVotingRoom");
    Click(list->GetSceneObject(), "TopPageBtns/BtnVotingRoom");
    ASSERT_TRUE(PlayUntil([&] { return Shown(list->NoneText->GetSceneObject()); }));
    EXPECT_EQ(session.Received<CListCommittedRoom>().size(), 1u);
    EXPECT_EQ(list->NoneText->GetText(), Localized("&key.UI_ROOM_LIST_VotingEmpty"));
    EXPECT_TRUE(Shown(list->VRSV));
    EXPECT_FALSE(Shown(list->LRSV));

    // Live, voting, live: the voting reply comes after the return to live.
    Click(list->GetSceneObject(), "TopPageBtns/BtnLiveRoom");
    Click(list->GetSceneObject(), "TopPageBtns/BtnVotingRoom");
    Click(list->GetSceneObject(), "TopPageBtns/BtnLiveRoom");
    // Leaving the tab and choosing it again does ask again, so the total goes from one to two. The
    // extra frames then let the reply arrive while the live tab is shown; had it been applied, the
    // empty text or the voting list would appear.
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CListCommittedRoom>().size() == 2; }));
    Frames(5, 0.1f);
    EXPECT_EQ(list->_chapterListType, ChapterListType::LiveRoom);
    EXPECT_TRUE(Shown(list->LRSV));
    EXPECT_FALSE(Shown(list->VRSV));
    EXPECT_FALSE(Shown(list->NoneText->GetSceneObject()));
    EXPECT_EQ(LiveIds(list), (std::vector<uint32_t>{1, 2}));
}

TEST_F(RoomListTest, EmptyListsShowTheirTextAndAFailedPastRequestLeavesTheTab) {
    SetLive({});
    const auto list = Open();
    EXPECT_TRUE(Shown(list->NoneText->GetSceneObject()));
    EXPECT_EQ(list->NoneText->GetText(), Localized("&key.UI_ROOM_LIST_LiveEmpty"));

    // The scripted error has to be in place before the tap that sends the request.
    session.Server().Script("CListFinishRoom", {.errnoCode = 5});
    Click(list->GetSceneObject(), "TopPageBtns/BtnPastRoom");
    // A failed request changes nothing on screen, so the logged message is what tells the test
    // that the reply was handled.
    ASSERT_TRUE(PlayUntil([&] { return CapturedLog().Contains("拉取完成评分列表数据失败"); }));
    EXPECT_EQ(list->_chapterListType, ChapterListType::PastRoom);
    EXPECT_TRUE(Shown(list->PRSV));
    // The label already carries the past tab's wording but stays hidden, because a failure is not
    // the same as an empty list.
    EXPECT_FALSE(Shown(list->NoneText->GetSceneObject()));
    EXPECT_EQ(list->NoneText->GetText(), Localized("&key.UI_ROOM_LIST_PastEmpty"));
}

TEST_F(RoomListTest, OpeningScrollsToTheLoadedRoomAndStartsTheTabsServices) {
    std::vector<std::shared_ptr<Room>> rooms;
    for (uint32_t id = 1; id <= 10; ++id) rooms.push_back(MakeRoom(id));
    rooms.push_back(MakeRoom(kRoom));
    // The room now stands twice among 12 entries, at index 3 and at index 11. That tells scrolling
    // to the first match apart from scrolling to the last.
    rooms.insert(rooms.begin() + 3, MakeRoom(kRoom));
    SetLive(rooms);
    // First opening, with no room loaded, to record where the list stands by default.
    const float top = Open()->LRSV->GetTransform()->Find("Viewport/RoomGrid")->LocalPosition().y;
    Manager().CloseWindow(Controller::kWindowName, true);
    Frames(1);
    // The first opening has recorded its calls too. Without clearing them the comparison at the
    // end would see both openings.
    offers->calls.clear();

    ASSERT_TRUE(Load(kRoom));
    SetLive(rooms);
    const auto list = Open();
    const UIListRows& rows = list->_LiveRoomchapterList->Rows();
    const engine::Ref<engine::Transform> content = list->LRSV->GetTransform()->Find("Viewport/RoomGrid");
    EXPECT_FLOAT_EQ(top, rows.OffsetOf(0)) << "no room loaded: the top";
    EXPECT_FLOAT_EQ(content->LocalPosition().y, rows.OffsetOf(11)) << "the last entry of the loaded room";
    const auto cell = list->LRSV->GetTransform()->Find("Viewport/RoomGrid/LiveRoomItem")->GetSceneObject();
    // The guide's target takes its size from the live cell's template, a little smaller on both
    // axes, so it follows when the cell is resized.
    EXPECT_EQ(engine::RectTransform::Of(list->GuideObj)->SizeDelta(),
              engine::RectTransform::Of(cell)->Size() - glm::vec2(5, 16));
    // The mail request goes over the network, so it is waited for, while the background download
    // switch and the payment calls are checked directly afterwards.
    ASSERT_TRUE(PlayUntil([&] { return !session.Received<CListMail>().empty(); }));
    EXPECT_TRUE(BackStageDownLoadManager::Instance().CanDown());
    EXPECT_EQ(offers->calls,
              (std::vector<std::string>{"HasUnfulfilledPaymentsAndTryVerify", "TryUpdateResByPayment"}));
}

// The tutorial's target over the first live cell: the content's top (its local position 0) is the viewport's
// top, so a tap through the guide's hole lands on that cell.
TEST_F(RoomListTest, TheFirstLiveCellTopsTheListUnderTheGuideTarget) {
    SetLive({MakeRoom(1), MakeRoom(2)});
    const auto list = Open();
    Pass(0.2f);
    const auto cells = LiveCells(list);
    ASSERT_EQ(cells.size(), 2u);
    // Corner 0 is the lower left, 1 the upper left and 2 the upper right. So [1].y is an object's
    // top edge, and the mean of corners 0 and 2 is its centre.
    const auto corners = [](const engine::Ref<engine::SceneObject>& object) {
        return engine::RectTransform::Of(object)->GetWorldCorners();
    };
    const auto cell = corners(cells.front()->Object());
    const auto viewport = corners(list->LRSV->GetTransform()->Find("Viewport")->GetSceneObject());
    EXPECT_NEAR(cell[1].y, viewport[1].y, 10) << "at the list's top";
    const auto guide = corners(list->GuideObj);
    const glm::vec3 centre = (guide[0] + guide[2]) * 0.5f;
    EXPECT_TRUE(centre.y > cell[0].y && centre.y < cell[1].y && centre.x > cell[0].x && centre.x < cell[2].x)
        << "the guide target's centre " << centre.x << "," << centre.y << " is off the first cell";
}

// The bottom bar stays over the room list where they overlap, though the list was made after it: a tap on the
// bar's voting tab over the list reaches the bar.
TEST_F(RoomListTest, ATapOnTheBottomBarOverTheLaterRoomListReachesTheBar) {
    const auto bottom = OpenLobbyBars(UILobbyBottomController::LOBBYBOTTOMCHILD::LobbyUI);
    SetLive({MakeRoom(1), MakeRoom(2)});
    const auto list = Open();
    Pass(0.2f);
    // The guide's window would lie over both the list and the bar and could be the first hit, so
    // it is closed first.
    Manager().CloseWindow(UIGuideController::kWindowName, true);
    Frames(1);
    const auto inside = [](const engine::Ref<engine::SceneObject>& hit, const engine::Ref<engine::SceneObject>& of) {
        return hit && hit->GetTransform()->IsChildOf(*of->GetTransform());
    };
    const engine::Ref<engine::RectTransform> tab = engine::RectTransform::Of(bottom->BtnRate);
    bool overTheList = false;
    // Only part of the tab may lie over the list, so several points are tried until one hits both.
    // There the first hit, the one that takes the tap, must belong to the tab.
    for (const glm::vec2& point : ScreenPointsIn(*tab, 8)) {
        const auto hits = engine::EventSystem::RaycastAll(point);
        overTheList = std::any_of(hits.begin(), hits.end(),
                                  [&](const auto& hit) { return inside(hit.object, list->GetSceneObject()); });
        if (overTheList) {
            EXPECT_TRUE(inside(hits.front().object, bottom->BtnRate))
                << "at " << point.x << "," << point.y << " " << hits.front().object->Name() << " took the tap";
            break;
        }
    }
    // Without this the test would pass unnoticed if the layout changed and the two no longer
    // overlapped.
    ASSERT_TRUE(overTheList) << "the voting tab lies over the room list";
}

TEST_F(RoomListTest, ThePopupPumpShowsAnEntryQueuedBeforeOpeningWithinAFifthOfASecond) {
    // Marks the guide as done so that it doesn't appear on top when the window opens.
    guide.SetGuideFinish(Controller::kLiveGuideId);
    const engine::Ref<UIPopupManager> queue = UIPopupManager::Instance();
    queue->Add(UIPopupManager::PopupType::LikeUs, 0, 0, PromotionPack::PackType::Conditional);
    Manager().OpenWindow(Controller::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal);
    Frames(1, 0.1f);
    // After 0.1 seconds the entry is still waiting, and the second frame reaches 0.2 seconds.
    EXPECT_FALSE(queue->_datas.empty());
    Frames(1, 0.1f);
    // Both outcomes count as taken: the popup is being shown, or the entry has already left the
    // queue.
    EXPECT_TRUE(queue->_poping || queue->_datas.empty()) << "the pump took the entry";
}

TEST_F(RoomListTest, ThePackButtonsFollowTheCurrentPacksOnTheServerClock) {
    const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
    const uint64_t hourMs = 60 * 60 * 1000;
    std::shared_ptr<PromotionPack> conditional;
    std::shared_ptr<PromotionPack> activity;
    // The hook captures both pointers by reference, so assigning a new pack below changes what the
    // window gets without setting the hook again.
    Global::Hooks().currentPromotionPack = [&](PromotionPack::PackType type) {
        return type == PromotionPack::PackType::Conditional ? conditional : activity;
    };
    struct Case {
        bool hasConditional;
        bool onlyOnce;
        bool hasActivity;
        bool levelShown;
        bool timeShown;
    };
    // In order: a conditional pack with `onlyOnce` set hides both buttons, even with an activity
    // pack there; otherwise the conditional pack wins over the activity one; the activity pack
    // shows only when it is alone; and with no pack nothing shows.
    for (const Case c : {Case{true, true, true, false, false}, Case{true, false, true, true, false},
                         Case{false, false, true, false, true}, Case{false, false, false, false, false}}) {
        conditional = c.hasConditional
                          ? std::make_shared<EndingPack>(PromotionPack::PackType::Conditional, now + hourMs)
                          : nullptr;
        activity = c.hasActivity
                       ? std::make_shared<EndingPack>(PromotionPack::PackType::Activity, now + 2 * hourMs)
                       : nullptr;
        offers->onlyOnce = c.onlyOnce;
        const auto list = Open();
        EXPECT_EQ(Shown(list->UIPromotionPackLevelButton), c.levelShown) << c.hasConditional << c.onlyOnce;
        EXPECT_EQ(Shown(list->UIPromotionPackTimeButton), c.timeShown) << c.hasConditional << c.onlyOnce;
        if (c.levelShown) {
            EXPECT_EQ(list->PromotionLevelCountDownTxt->GetText(), "01:00");
        }
        if (c.timeShown) {
            EXPECT_EQ(list->PromotionTimeCountDownTxt->GetText(), "02:00");
        }
        // Each case needs a fresh window, because the buttons are checked as they stand right
        // after opening.
        Manager().CloseWindow(Controller::kWindowName, true);
        Frames(1);
    }

    conditional = std::make_shared<EndingPack>(PromotionPack::PackType::Conditional, now + hourMs);
    const auto list = Open();
    // Counting to the end on the server clock, 10 s a step.
    engine::Clock::Advance(std::chrono::seconds(30));
    // The clock has moved 30 seconds, so 59 minutes and 30 seconds are left, but the label only
    // changes when a frame runs the countdown's step.
    Frames(1, 10);
    EXPECT_EQ(list->PromotionLevelCountDownTxt->GetText(), "00:59");

    // After a pack change only the new pack's countdown writes.
    conditional = std::make_shared<EndingPack>(PromotionPack::PackType::Conditional, now + 5 * hourMs);
    // The label must change during the raise itself, as no frame runs before the check. Of the new
    // pack's five hours 30 seconds are gone, which leaves 4:59:30.
    offers->packChanged.Raise();
    EXPECT_EQ(list->PromotionLevelCountDownTxt->GetText(), "04:59");
    // A minute has now passed in all and 4:59:00 is left, so the label stays. If the first pack's
    // countdown were still alive, its steps would write "00:59" over it.
    for (int step = 0; step < 3; ++step) Pass(10);
    EXPECT_EQ(list->PromotionLevelCountDownTxt->GetText(), "04:59");
}

TEST_F(RoomListTest, TheDiscountButtonShowsWhileTheSaleRunsAndHidesAtAZeroTick) {
    // The sale has to be in place before the window opens, since the button is expected right
    // after opening, without a tick.
    Global::Hooks().popupOffers = std::make_shared<DiscountingOffers>();
    guide.SetGuideFinish(Controller::kLiveGuideId);  // a player past the list's guide, which covers the buttons
    const auto list = Open();
    ASSERT_TRUE(Shown(list->UILimitedTimeDiscountButton));
    // The ticks carry the time left: 75 minutes reads "01:15". The button stays until a tick
    // brings zero.
    offers->countTime.Raise(TimeSpan::FromMinutes(75));
    EXPECT_EQ(list->DiscountTimeCountDownTxt->GetText(), "01:15");
    EXPECT_TRUE(Shown(list->UILimitedTimeDiscountButton));
    ASSERT_TRUE(ScriptedPlayer::TapNow(list->UILimitedTimeDiscountButton));
    EXPECT_EQ(offers->calls.back(), "OpenLimitedTimeDiscount");
    offers->countTime.Raise(TimeSpan::FromTicks(0));
    EXPECT_FALSE(Shown(list->UILimitedTimeDiscountButton));
}

// The pack and the discount buttons shown together stand apart: each takes its own tap.
TEST_F(RoomListTest, ThePackAndTheDiscountButtonShownTogetherEachTakeTheirOwnTap) {
    Global::Hooks().popupOffers = std::make_shared<DiscountingOffers>();
    // Records each query for a pack, which shows that a tap reached the pack button without really
    // opening the pack's popup.
    std::vector<PromotionPack::PackType> asked;
    const auto pack = std::make_shared<EndingPack>(PromotionPack::PackType::Conditional, NowMs() + 60 * 60 * 1000);
    Global::Hooks().currentPromotionPack = [&](PromotionPack::PackType type) {
        asked.push_back(type);
        return type == PromotionPack::PackType::Conditional ? pack : nullptr;
    };
    guide.SetGuideFinish(Controller::kLiveGuideId);
    const auto list = Open();
    ASSERT_TRUE(Shown(list->UIPromotionPackLevelButton));
    ASSERT_TRUE(Shown(list->UILimitedTimeDiscountButton));
    Frames(1);

    // Opening the window asks for packs and makes calls as well, so both records start empty
    // before the taps.
    offers->calls.clear();
    asked.clear();
    ASSERT_TRUE(ScriptedPlayer::TapNow(list->UIPromotionPackLevelButton));
    // Exactly one query and no recorded call means the tap went to the pack button alone. The
    // discount button's tap is then checked by its own call.
    EXPECT_EQ(asked, (std::vector<PromotionPack::PackType>{PromotionPack::PackType::Conditional})) << "the pack opens";
    EXPECT_TRUE(offers->calls.empty());
    ASSERT_TRUE(ScriptedPlayer::TapNow(list->UILimitedTimeDiscountButton));
    EXPECT_EQ(offers->calls, (std::vector<std::string>{"OpenLimitedTimeDiscount"}));
}

TEST_F(RoomListTest, ThePiggyBankIsSetUpAFifthOfASecondAfterOpeningUnlessItsShowPhaseCannotBeBought) {
    // Offers that hand out one given piggy bank with no sale running, so that the discount button
    // plays no part.
    class Piggy : public PopupOffers {
    public:
        explicit Piggy(PigBank bank) : bank(bank) {}
        void TryPopupPromotionPack() override {}
        std::optional<PigBank> GetPigBank() override { return bank; }
        bool IsInDiscountTime() override { return false; }
        PigBank bank;
    };
    using State = PopupOffers::ActivityState;
    struct Case {
        State state;
        bool full;
        bool setUp;
    };
    // In the Activity state the bank is set up whether or not it is full. In the Show state it is
    // set up only when full, here given by IsNowLevelLimiFinish.
    for (const Case c : {Case{State::Activity, false, true}, Case{State::Show, true, true},
                         Case{State::Show, false, false}}) {
        offers->calls.clear();
        Global::Hooks().popupOffers = std::make_shared<Piggy>(
            PopupOffers::PigBank{.IsReady = true, .State = c.state, .IsNowLevelLimiFinish = c.full});
        Open();
        // 0.15 seconds stays short of the delay, so only the two payment calls made at opening are
        // there. The next 0.1 seconds go past it.
        Frames(1, 0.15f);
        EXPECT_EQ(offers->calls.size(), 2u) << "not yet";
        Frames(1, 0.1f);
        const std::vector<std::string> setUp{"HasUnfulfilledPaymentsAndTryVerify", "TryUpdateResByPayment",
                                             "SetPigIcon", "ListenPigBank"};
        // Compares the whole sequence, so the set-up calls must come once each, after the payment
        // calls and in this order.
        EXPECT_EQ(offers->calls == setUp, c.setUp) << static_cast<int>(c.state) << c.full;
        Manager().CloseWindow(Controller::kWindowName, true);
        Frames(1);
    }
}

}  // namespace
