/*
 * Opens the room page in several show types against the local server and checks what its go button
 * does to the windows, the room's loading bar, the queued events and the messages the server
 * receives. Tests show the page, press buttons by template path and then let frames pass, because
 * loading, server answers and the destruction of closed windows need them. The loading bar is
 * looked up by room id and not owned by the page, so tests set its state themselves where it
 * matters. Where a download must stop halfway, HeldModels is in place before the press.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RoomPageFixture.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableCurrency.h"

namespace {

TEST_F(RoomPageTest, TheShippedPageHoldsEveryChildOnBothRoots) {
    std::vector<std::string> paths;
    // Both layout roots must hold the same children, so the 18 paths become 36, and a child
    // missing from one layout alone still fails.
    for (const char* root : {"MasterContent/", "MasterContentIPAD/"}) {
        for (const char* path :
             {"RoomName", "RoomSimpleDescribe", "RoomCost/RoomCostValue", "RoomCost/RoomCostType",
              "RoomAward/AwardGrid", "RoomDetailedDescribe",
              "RoomDetailAwardScrollView/Viewport/Content/StarAward4/AwardIcon",
              "RoomDetailAwardScrollView/Viewport/Content/StarAward5/PriceType/PriceValue", "BtnGo/Txt",
              "BtnClose", "Loading", "Prefab/AwardItem/AwardType", "Prefab/AwardItem/AwardValue",
              "LoadSlider/DownloadNoticeGroup/DownloadText", "RoomBonus/Pic_Blue", "RoomBonus/Pic_Yellow",
              "RoomBonus/txt", "RoomBonus/TimerGroup"})
            paths.push_back(root + std::string(path));
    }
    ExpectTemplateHolds(Page::kWindowName, paths);
}

TEST_F(RoomPageTest, EnteringADownloadedRoomFollowsItsBarAndOpensTheDecoratingScreen) {
    HeldModels models;
    // The bar comes from a manager shared by room id, so it is initialised here instead of relying
    // on what earlier use left in it.
    Bar().InitData();
    const auto page = Show(kRoom, ShowType::EnterRoom);
    ASSERT_TRUE(page);
    EXPECT_EQ(Label(page->RoomName), Localized("Dining room"));
    EXPECT_EQ(Label(page->RoomCostValue), "5");
    ASSERT_EQ(page->_uiAwards.size(), 1u);
    EXPECT_EQ(page->_uiAwards[0]->GetTextValue(), "+ 100");
    EXPECT_TRUE(QueuedRoomAction(BiEventHome::ROOM_VIEW_INFO));
    EXPECT_TRUE(Shown(page->BtnGo));
    EXPECT_FALSE(Shown(page->LoadSlider));

    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    EXPECT_TRUE(Queued(BiEventHome::GAME_EVENT_FUNNEL_TAP_ENTER_ROOM2));
    // Answer does nothing useful without a waiting request, and the wait for the decorating screen
    // would then run out, so the test stops here.
    ASSERT_TRUE(models.Waiting());
    EXPECT_FALSE(Shown(page->BtnGo));
    EXPECT_TRUE(Shown(page->LoadSlider));
    EXPECT_EQ(Label(page->DownloadText), Localized("&key.UI_ROOM_STATUS_Downloading"));

    // No frame passes between the answer and the check, so the text has to change within the
    // report itself.
    models.Answer(true);
    EXPECT_EQ(Label(page->DownloadText), Localized("&key.UI_ROOM_STATUS_Loading"));
    ASSERT_TRUE(PlayUntil([&] { return IsOpen(UIInHomeBottomController::kWindowName); }));
    EXPECT_EQ(Bar().LoadState(), LOADSTATE::Loaded);
    // The reference taken earlier tests false once its object is destroyed, which tells a
    // destroyed page from one that is merely closed.
    EXPECT_FALSE(page) << "destroyed";
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UILobbyBottom"));
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UIChapterSelect"));
}

TEST_F(RoomPageTest, ThePageAdvancesTheBarOncePerFixedStep) {
    // The room list advances the bars every frame of its own.
    Manager().CloseWindow("UIChapterSelect", true);
    // The closed room list goes away during this frame; otherwise its own updates would add to the
    // steps counted below.
    Frames(1);
    HeldModels models;
    Bar().InitData();
    const auto page = Show(kRoom, ShowType::EnterRoom);
    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    models.Answer(true);
    // One frame of 0.1 s holds two fixed steps of 0.05 s, so a bar driven by fixed steps gains 2 *
    // kFastStep, where one driven once per frame would gain a single step.
    engine::Time::setFixedDeltaTime(0.05f);
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Bar()._nowValue, 2 * RoomLoadingSystem::kFastStep);
}

TEST_F(RoomPageTest, ARoomAlreadyLoadedGoesStraightInWithoutTouchingItsBar) {
    ASSERT_TRUE(Load(kRoom));
    // The bar reaches Loaded through its own updates; the limit of 40 keeps a bar that never gets
    // there from hanging the test.
    for (int update = 0; update < 40 && Bar().LoadState() != LOADSTATE::Loaded; ++update) Bar().Update();
    int changes = 0;
    // Added only once the bar is loaded, so the count holds just the changes caused by opening the
    // page and pressing its button.
    const auto token = Bar().delegateLoadState.Add([&](LOADSTATE) { ++changes; });
    const auto page = Show(kRoom, ShowType::EnterRoom);
    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    // Checked without a frame in between: with the room loaded, the press itself opens the
    // decorating screen and closes the page.
    EXPECT_TRUE(IsOpen(UIInHomeBottomController::kWindowName));
    EXPECT_FALSE(page->mIsOpen);
    EXPECT_EQ(changes, 0);
    // The listener holds a reference to the local count and the bar is not owned by this test, so
    // it must be removed before the count goes out of scope.
    Bar().delegateLoadState.Remove(token);
}

TEST_F(RoomPageTest, AFailedLoadOffersARetryAndItsCloseResetsTheBar) {
    HeldModels models;
    Bar().InitData();
    const auto page = Show(kRoom, ShowType::EnterRoom);
    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    // Leaves the shown value behind the real one, so the bar still has a way to go and a missing
    // freeze would be visible as movement.
    Bar()._realValue = 0.4f;
    Bar()._nowValue = 0.2f;
    // Answers false until no new request is waiting, ten times at most; the frame after each
    // answer gives the loader time to ask again.
    models.FailAll([this] { Frames(1); });
    Frames(1);
    auto box = Manager().GetOpenedWindow<UIMsgBoxController>();
    ASSERT_TRUE(box && box->mIsOpen);
    EXPECT_EQ(TextAt(box->GetSceneObject(), "TxtTitle"), Localized("&key.UI_POPUP_FAILED_Title"));
    EXPECT_EQ(TextAt(box->GetSceneObject(), "TxtContent"), Localized("&key.UI_NTWORKDLFAILED_Content"));
    EXPECT_EQ(TextAt(box->GetSceneObject(), "BtnSure/Text"), Localized("&key.UI_BUTTON_Retry"));
    // The failing attempts ran frames too, so the value may have moved on from 0.2. What must hold
    // is that it has not reached 0.4 and stays put from here.
    const float shown = Bar()._nowValue;
    EXPECT_LT(shown, 0.4f);
    Frames(3);
    EXPECT_FLOAT_EQ(Bar()._nowValue, shown) << "frozen where it is shown";

    // Closing the box gives up the load but keeps the page: the bar returns to UnLoad and the go
    // button comes back for another press.
    Click(box->GetSceneObject(), "BtnClose");
    EXPECT_EQ(Bar().LoadState(), LOADSTATE::UnLoad);
    EXPECT_TRUE(Shown(page->BtnGo));

    // Retry, once the fault is gone, enters.
    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    models.FailAll([this] { Frames(1); });
    Frames(1);
    box = Manager().GetOpenedWindow<UIMsgBoxController>();
    ASSERT_TRUE(box && box->mIsOpen);
    Click(box->GetSceneObject(), "BtnSure");
    // The retry has to issue a new model request during the press itself, as no frame runs before
    // this check.
    ASSERT_TRUE(models.Waiting());
    models.Answer(true);
    EXPECT_TRUE(PlayUntil([&] { return IsOpen(UIInHomeBottomController::kWindowName); }));
}

TEST_F(RoomPageTest, CommonInfoNeverShowsTheButtonAndVoteOpensTheRules) {
    for (const LOADSTATE state :
         {LOADSTATE::UnLoad, LOADSTATE::Downing, LOADSTATE::Loading, LOADSTATE::Loaded}) {
        // Forces the bar into each of the four states, so the hidden button follows from the show
        // type and not from how far the room has loaded.
        Bar().SetLoadState(state);
        const auto page = Show(kRoom, ShowType::CommonInfo);
        EXPECT_FALSE(Shown(page->BtnGo)) << static_cast<int>(state);
        // Even a direct call to switch the button on has no effect in this show type.
        page->SetEnterRoomBtnState(true);
        EXPECT_FALSE(Shown(page->BtnGo));
        // Destroys the page and lets a frame pass, so the next state is met by a newly opened
        // page.
        Manager().CloseWindow(Page::kWindowName, true);
        Frames(1);
    }

    const auto vote = Show(kRoom, ShowType::Vote);
    EXPECT_EQ(GoLabel(vote), Localized("&key.UI_ROOM_DETAILS_BUTTON_AboutVoting"));
    Click(vote->GetSceneObject(), "MasterContent/BtnGo");
    EXPECT_FALSE(vote->mIsOpen);
    const auto rules = Manager().GetUIWindow<UIWindow>(Page::kVoteRulesWindow);
    ASSERT_TRUE(rules && rules->mIsOpen);
    EXPECT_EQ(rules->uiWindowLayer, UIWindowLayer::Tips);
}

TEST_F(RoomPageTest, TheCommitPageFreezesTheBarItOpensAndCommitsOnThePress) {
    ASSERT_TRUE(Load(kRoom));
    const auto page = Show(kRoom, ShowType::CommitRoom);
    const auto bar = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    ASSERT_TRUE(bar && bar->mIsOpen);
    // While _banRefresh is set the bar does not follow new balances, so each way out of a commit
    // that does not succeed has to clear it again.
    EXPECT_TRUE(bar->_banRefresh);
    EXPECT_FALSE(Shown(bar->BtnBack));
    EXPECT_EQ(GoLabel(page), Localized("&key.UI_ROOMDECO_TASKSUBMIT_POPUP_SubmitDesign"));

    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    EXPECT_FALSE(page->mIsOpen) << "closed before the server answers";
    EXPECT_TRUE(QueuedRoomAction(BiEventHome::ROOM_SUBMIT));
    // The page is already closed by now; the request reaches the server only as frames are played.
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CCommitRoom>().size() == 1; }));
    // The recording offers have no piggy bank here, so the commit carries an empty activity id and
    // collects 0.
    EXPECT_EQ(session.Received<CCommitRoom>()[0].activity_id(), "");
    EXPECT_EQ(session.Received<CCommitRoom>()[0].piggy_collect(), 0u);
}

TEST_F(RoomPageTest, AFailedCommitOrAClosedCommitPageLetsTheBarFollowTheBalances) {
    ASSERT_TRUE(Load(kRoom));
    // Makes the server answer the commit with status 500, so the ban can only be lifted by the
    // failure path.
    session.Server().Script("CCommitRoom", {.httpStatus = 500});
    auto page = Show(kRoom, ShowType::CommitRoom);
    const auto bar = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    ASSERT_TRUE(PlayUntil([&] { return !bar->_banRefresh; }));
    // A fresh balance shows that the cleared flag has its effect: the label takes the new cash.
    game.User().OnBagReceived(WireBag{.cash = 4321}.Shared());
    EXPECT_EQ(Label(bar->BtnCashTxt), "4321");

    // Destroys the first bar, so the second page has to open and freeze one of its own.
    Manager().CloseWindow(UILobbyTopController::kWindowName, true);
    Frames(1);
    page = Show(kRoom, ShowType::CommitRoom);
    const auto reopened = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    ASSERT_TRUE(reopened && reopened->_banRefresh);
    Click(page->GetSceneObject(), "MasterContent/BtnClose");
    EXPECT_FALSE(reopened->_banRefresh);
}

TEST_F(RoomPageTest, ALocalRefusalOfTheCommitLetsTheBarFollowTheBalances) {
    ASSERT_TRUE(Load(kRoom));
    // Places an item that has not been bought, which makes the client refuse the commit before
    // anything is sent.
    room.AddItem(kNode, kF);
    const auto page = Show(kRoom, ShowType::CommitRoom);
    const auto bar = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    ASSERT_TRUE(bar && bar->_banRefresh);
    Click(page->GetSceneObject(), "MasterContent/BtnGo");
    EXPECT_FALSE(bar->_banRefresh) << "the unbought preview refused the commit here";
    game.User().OnBagReceived(WireBag{.cash = 4321}.Shared());
    EXPECT_EQ(Label(bar->BtnCashTxt), "4321");
    // A request sent by mistake would need frames to arrive, so the empty list proves something
    // only after these have passed.
    Frames(3);
    EXPECT_TRUE(session.Received<CCommitRoom>().empty());
}

TEST_F(RoomPageTest, ThePiggyBankShareFollowsTheBankState) {
    using State = CommitRoadOffers::ActivityState;
    struct Case {
        std::optional<CommitRoadOffers::PigBank> bank;
        uint32_t itemsWorth;
        uint32_t expected;
    };
    // Worked through: an active bank with 100 and a scale of 0.5 on items worth 120 would reach
    // 100 + 60 = 160 and stops at its limit of 150. Items worth 5 give 2.5, which rounds to 2,
    // while 1.5 rounds to 2 as well, so halves go to the even number. In the last case the share
    // is cut from 70000 to 65535 and the bank's 10 is added afterwards, giving 65545.
    const std::vector<Case> cases{
        {std::nullopt, 120, 0},
        {CommitRoadOffers::PigBank{.State = State::None, .NowPigValue = 100}, 120, 0},
        {CommitRoadOffers::PigBank{.State = State::Show, .NowPigValue = 100, .NowMaxValue = 150}, 120, 100},
        {CommitRoadOffers::PigBank{
             .State = State::Activity, .NowPigValue = 100, .NowScaleValue = 0.5f, .NowMaxValue = 150},
         120, 150},
        {CommitRoadOffers::PigBank{.State = State::Activity, .NowScaleValue = 0.5f, .NowMaxValue = 150}, 5,
         2},
        // The share is a single-precision product: 1 % of 150 is 1.5 there, and rounds to 2.
        {CommitRoadOffers::PigBank{.State = State::Activity, .NowScaleValue = 1 / 100.0f, .NowMaxValue = 150}, 150,
         2},
        // The share stops at 65535 before the level's limit.
        {CommitRoadOffers::PigBank{
             .State = State::Activity, .NowPigValue = 10, .NowScaleValue = 1, .NowMaxValue = 100000},
         70000, 65545},
    };
    ASSERT_TRUE(Load(kRoom));
    const auto page = Show(kRoom, ShowType::CommonInfo);
    for (const Case& c : cases) {
        // Each round caches item 900 again at the case's price and puts it on the same node, so
        // the room's worth is that one price and not a running sum.
        CachedItemData::Instance().CacheGoods(900, MakeGoods({.id = 900, .price = c.itemsWorth}));
        room.AddItem(kNode, 900);
        offers->pigBank = c.bank;
        if (offers->pigBank) offers->pigBank->ActivityId = "pig-7";
        EXPECT_EQ(page->GetPigBankAllValue(), c.expected) << c.itemsWorth;
        // The id depends only on there being a bank: one in state None still gives its id, though
        // its value counts as 0.
        EXPECT_EQ(page->GetPigBankAcitvityId(), c.bank ? "pig-7" : "");
    }
}

TEST_F(RoomPageTest, ACommitThatFillsTheBankLetsItsPopupComeAgain) {
    ASSERT_TRUE(Load(kRoom));
    for (const bool fullBefore : {false, true}) {
        offers->pigBank = CommitRoadOffers::PigBank{.State = CommitRoadOffers::ActivityState::Activity,
                                                    .ActivityId = "pig-7",
                                                    .NowMaxValue = 50,
                                                    .IsNowLevelMax = fullBefore};
        popups.HasTryPopPigBank = true;
        session.Server().Rooms().AddLiveRoom(player, *GameFixture::FindRoom(kRoom));
        // The count grows over both rounds, so each round waits for one more than it started with.
        const uint32_t commits = room.GetClientTodayCommitRoomCount();
        const auto page = Show(kRoom, ShowType::CommitRoom);
        Click(page->GetSceneObject(), "MasterContent/BtnGo");
        // Set after the press but before the answer is played, so the bank becomes full during the
        // commit. In the first round that change clears HasTryPopPigBank; in the second the bank
        // was full already and the flag stays true.
        offers->pigBank->IsNowLevelMax = true;
        ASSERT_TRUE(PlayUntil([&] { return room.GetClientTodayCommitRoomCount() == commits + 1; }));
        EXPECT_EQ(session.Received<CCommitRoom>().back().activity_id(), "pig-7");
        EXPECT_EQ(popups.HasTryPopPigBank, fullBefore) << fullBefore;
        ASSERT_TRUE(Load(kRoom));
    }
}

TEST_F(RoomPageTest, StarRewardsShowACurrencyCountOrAnItemPrice) {
    // Works on a copy, so the record already cached is left as it was; the copy then takes its
    // place under the same id before the page opens.
    auto record = std::make_shared<Room>(*CachedDataRoomList::Instance().GetRoomData(kRoom));
    Reward& currency = *record->add_room_reward4();
    currency.set_reward_type(CUR);
    currency.set_reward_id(GameFixture::kGemId);
    currency.set_reward_num(7);
    Reward& item = *record->add_room_reward5();
    item.set_reward_type(ITEM);
    item.set_reward_id(kA);
    item.set_reward_num(1);
    record->set_room_act_type("2");
    CachedDataRoomList::Instance().DicAllRooms()[kRoom] = record;

    const auto page = Show(kRoom, ShowType::CommonInfo);
    const auto text = [&](const engine::Ref<engine::SceneObject>& star, const std::string& path) {
        return TextAt(star, path);
    };
    const auto gems = MirelSDK::TableManager::Instance()->GetTableByID<TableCurrency>(GameFixture::kGemId);
    ASSERT_TRUE(gems);
    EXPECT_EQ(text(page->StarAward4, "TxtGoodsType"), gems->Currency_Name);
    EXPECT_EQ(text(page->StarAward4, "PriceType/PriceValue"), "7");
    EXPECT_FALSE(page->StarAward4->GetTransform()->Find("Loading")->GetSceneObject()->ActiveSelf());
    // The count is 1 and the price 10, so the label shows which of the two the page used.
    EXPECT_EQ(text(page->StarAward5, "PriceType/PriceValue"), "10") << "the catalogue price, not the count";

    const auto content = page->GetSceneObject()->GetTransform()->Find("MasterContent");
    EXPECT_FALSE(page->RoomName->GetSceneObject()->ActiveSelf()) << "a bonus room shows its badge instead";
    EXPECT_TRUE(content->Find("RoomBonus/Pic_Yellow")->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(content->Find("RoomBonus/Pic_Blue")->GetSceneObject()->ActiveSelf());
}

}  // namespace
