/*
 * Drives the profile window the way a player would and checks what it shows: the header, the
 * player's own designs, the owned items and the inbox. A test first prepares the state (bag,
 * scripted server reply, cached mails, guide progress), because opening the window already fills
 * the header and asks the server for the designs. It then opens the window from the bottom bar,
 * taps tabs, rows or buttons, lets frames pass where a result comes later, and reads labels,
 * visibility and grid children. The helpers in the fixture turn the window's lists into plain
 * values, so that whole lists can be compared at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "ProfileScreensFixture.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/cache/CachedEmail.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "home/home_api.pb.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ColorUtility.h"
#include "screens/mail/UIPersonalEmailController.h"
#include "screens/personal/UIPersonalController.h"
#include "screens/picker/ManagerItemList.h"
#include "support/ScriptedPlayer.h"

namespace {

using Profile = UIPersonalController;
using localserver::GameFixture;
using testsupport::ScriptedPlayer;

class ProfileTest : public ProfileScreensFixture {
protected:
    // Gives an empty reference both when the window is missing and when it exists but is closed,
    // so a caller needs a single ASSERT_TRUE. The click is checked with EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    engine::Ref<Profile> OpenProfile() {
        EXPECT_TRUE(engine::EventSystem::Click(bottom->BtnOwn));
        const auto profile = Manager().GetOpenedWindow<Profile>();
        return profile && profile->mIsOpen ? profile : engine::Ref<Profile>();
    }
    // The player "Ann" at level 3 (300 experience), best score 4.25, owning the rug twice and the table once.
    void UseAnnsBag() {
        UseBag(300, {{40001, 2}, {GameFixture::kTableItemId, 1}});
        // This is a local copy, so the name and the score reach the server only through SetBag;
        // the game then gets the same bag, which keeps both sides equal.
        Bag bag = session.Server().Bags().BagOf(player);
        bag.set_player_name("Ann");
        bag.set_max_score(4.25f);
        session.Server().Bags().SetBag(player, bag);
        game.User().OnBagReceived(std::make_shared<Bag>(bag));
    }
    // Caches the goods of each id under that id. The items tab test calls it before the profile is
    // opened, so the goods are there when the list is built.
    static void CacheItems(const std::vector<uint32_t>& ids) {
        for (const uint32_t id : ids)
            CachedItemData::Instance().CacheGoods(
                static_cast<int32_t>(id), std::make_shared<Goods>(std::make_shared<Item>(GameFixture::FindItem(id).value())));
    }
    // The picture address is derived from the record id, so designs with different ids ask for
    // their own pictures. The owner is the fixture's player and the room is fixed at 12.
    RoomDetail Design(const std::string& recordId, RoomStatus status, float score) {
        RoomDetail detail;
        detail.set_record_id(recordId);
        detail.set_room_id(12);
        detail.set_player_id(static_cast<uint64_t>(player));
        detail.set_status(status);
        detail.set_score(score);
        detail.set_result_img_url(session.Server().Pictures().AddressOf(recordId));
        return detail;
    }
    // Each attached design cell's record id with whether its hearts show and its caption.
    static std::map<std::string, std::pair<bool, std::string>> Cells(const Profile& profile) {
        // Keyed by record id, so a comparison does not depend on the order of the slots; two cells
        // with the same record would count as one.
        std::map<std::string, std::pair<bool, std::string>> cells;
        for (const auto& slot : profile._listRoomSolution->Slots()) {
            // The cast gives null for a slot without an item as well as for a cell of another
            // type, and both are skipped.
            const auto* cell = dynamic_cast<const Profile::UIRoomItem*>(slot->GetItem().get());
            if (cell) cells[cell->_recordId] = {Shown(cell->_goHearts), cell->_txtRate->GetText()};
        }
        return cells;
    }
    // The rows' object names in grid order. The inbox test expects them to be the mail ids, and an
    // empty result means that the grid has no children.
    static std::vector<std::string> RowNames(const Profile& profile) {
        std::vector<std::string> names;
        const auto grid = profile.EmailGrid->GetTransform();
        for (int index = 0; index < grid->ChildCount(); ++index) names.push_back(grid->GetChild(index)->Name());
        return names;
    }
    // Brings the window's colour constants into the form that a text's Color() returns, so the two
    // can be compared directly.
    static glm::vec4 Hex(const char* text) {
        glm::vec4 color{0};
        engine::ColorUtility::TryParseHtmlString(text, color);
        return color;
    }
    // Empty for a mail window that was never opened and for one that is closed, so it can also
    // confirm that the back button worked.
    static engine::Ref<UIPersonalEmailController> OpenMail() {
        const auto mail = Manager().GetOpenedWindow<UIPersonalEmailController>();
        return mail && mail->mIsOpen ? mail : engine::Ref<UIPersonalEmailController>();
    }
    // Writes state 1 for the mail into the saved game. A mail without an entry counts as unread,
    // as the "rating" row shows in the inbox test.
    static void MarkRead(const std::string& mailId) {
        MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->MailData().MailState().Set(mailId, 1);
    }
};

// The paths are plain strings, so the compiler cannot notice a renamed node. When the window looks
// up a new path, add it here too.
TEST_F(ProfileTest, TheTemplateHoldsEveryPathTheWindowLooksUp) {
    ExpectTemplateHolds(
        Profile::kWindowName,
        {"Personal/BtnPersonalBtn/NameText", "Personal/BtnPersonalBtn/HeadMask/Head", "Personal/BtnPersonalBtn/LevelText",
         "Personal/BtnPersonalBtn/LevelText/Button", "Personal/BtnSetting", "Personal/RoomTextAmount",
         "Personal/ItemTextAmount", "Personal/VoteTextAmount", "TopPageBtns/BtnRoom", "TopPageBtns/BtnItem",
         "TopPageBtns/BtnEmail", "TopPageBtns/BtnSlider/TxtGroup/Text_2/RedSpot",
         "RoomPicScrollView/Viewport/RoomPicGrid/RoomItemBG/Loading",
         "RoomPicScrollView/Viewport/RoomPicGrid/RoomItemBG/PicImage",
         "RoomPicScrollView/Viewport/RoomPicGrid/RoomItemBG/RateBg/HeartGroup",
         "RoomPicScrollView/Viewport/RoomPicGrid/RoomItemBG/RateBg/RateText",
         "GoodsItemsScrollView/Viewport/GoodsItemsGrid/GoodsItem", "EmailScrollView/EmailGrid",
         "EmailItem/TitleText", "EmailItem/Coment", "EmailItem/Read", "EmailItem/EmailIcon", "NoneText"});
}

TEST_F(ProfileTest, AnUnboundPlayersHeaderAndOwnDesignsShowAndATapOpensTheDesignAsOwn) {
    UseAnnsBag();
    // One design for each look of a cell: still in rating, a score above one, and a score below
    // one.
    auto designs = std::make_shared<SListCommittedFinishedRecord>();
    *designs->add_records() = Design("rating-1", COMMITTED, 0);
    *designs->add_records() = Design("done-35", FINISHED, 3.5f);
    *designs->add_records() = Design("done-05", FINISHED, 0.5f);
    // The reply has to be scripted before the window opens, since opening sends the request, and
    // it is sent just once.
    session.Server().Script("CListCommittedFinishedRecord", {.reply = designs});

    const auto profile = OpenProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->NameText->GetText(), "Ann");
    ASSERT_TRUE(profile->Head->GetSprite());
    EXPECT_EQ(profile->Head->GetSprite()->Name(), Profile::kDefaultHead);
    EXPECT_EQ(profile->LevelText->GetText(), Localised("&key.UI_USERINFO_Level") + "3");
    // Counts different items, not pieces: the rug twice and the table once are three pieces but
    // two entries.
    EXPECT_EQ(profile->ItemTextAmount->GetText(), "2");
    EXPECT_EQ(profile->VoteTextAmount->GetText(), "4.25");
    // The caption already holds the text of the Rooms tab, the one shown first; whether it is
    // visible is checked once the designs have arrived.
    EXPECT_EQ(profile->NoneText->GetText(), Localised("&key.UI_USERINFO_TAB_RoomsEmpty"));
    // The amount turns to 3 when the reply has been handled, so waiting for it avoids guessing a
    // number of frames.
    ASSERT_TRUE(PlayUntil([&] { return profile->RoomTextAmount->GetText() == "3"; }));
    EXPECT_EQ(session.Received<CListCommittedFinishedRecord>().size(), 1u);
    EXPECT_FALSE(Shown(profile->NoneText));
    Frames(2);
    using Look = std::map<std::string, std::pair<bool, std::string>>;
    // A design in rating has a caption instead of hearts. Scores have two decimals and no leading
    // zero: 3.5 gives "3.50" and 0.5 gives ".50".
    EXPECT_EQ(Cells(*profile), (Look{{"rating-1", {false, Localised("&key.UI_USERINFO_ROOMS_InRating")}},
                                     {"done-35", {true, "3.50"}},
                                     {"done-05", {true, ".50"}}}));

    // The fault mended: a cell given a design in progress after a finished one shows the template's look.
    CachedDataAllFinishedSolution::Instance().Add(
        std::make_shared<RoomSolution>(std::make_shared<RoomDetail>(Design("saved-1", ING, 0)), 0));
    // The update carries ids only, so "saved-1" had to be cached first. It takes the second place,
    // which "done-35" held before; a cell that was not reset would still show hearts and "3.50".
    profile->OnMySolutionUpdate({"done-35", "saved-1", "done-05"});
    Frames(2);
    EXPECT_EQ(Cells(*profile).at("saved-1"), (std::pair<bool, std::string>{false, ""}));
    // Puts "done-35" back at index 1, which the tap below relies on.
    profile->OnMySolutionUpdate({"rating-1", "done-35", "done-05"});
    Frames(2);

    const auto* second = profile->_listRoomSolution->Slots()[1]->GetItem().get();
    ASSERT_TRUE(engine::EventSystem::Click(second->Object()));
    const auto show = Manager().GetOpenedWindow<UIHomeShowController>();
    ASSERT_TRUE(show && show->mIsOpen);
    EXPECT_EQ(show->_recordId, "done-35");
    EXPECT_TRUE(show->_isOwn);
}

TEST_F(ProfileTest, TheLevelAndSettingButtonsOpenTheirWindowsByName) {
    const auto profile = OpenProfile();
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->FindObj("Personal/BtnSetting")));
    // Fetched as the base UIWindow, since the test is about the name, the open state and the
    // layer, not the window's own type.
    const auto settings = Manager().GetUIWindow<UIWindow>(Profile::kSettingWindow);
    ASSERT_TRUE(settings && settings->mIsOpen);
    EXPECT_EQ(settings->uiWindowLayer, UIWindowLayer::Tips);
    // Closed before the next tap, so that the level button is tried from the profile alone.
    Manager().CloseWindow(Profile::kSettingWindow, true);
    Frames(1);
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->FindObj("Personal/BtnPersonalBtn/LevelText/Button")));
    const auto levels = Manager().GetUIWindow<UIWindow>(Profile::kLevelWindow);
    ASSERT_TRUE(levels && levels->mIsOpen);
    EXPECT_EQ(levels->uiWindowLayer, UIWindowLayer::Tips);
}

TEST_F(ProfileTest, TheItemsTabPressedTwiceKeepsOneListAndAnEmptyBagShowsOnlyItsCaption) {
    CacheItems({40001, GameFixture::kTableItemId});
    UseAnnsBag();
    const auto profile = OpenProfile();
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->BtnItem));
    // The second tap builds the list again over the first one. If the first were not disposed, the
    // grid would hold four slots instead of two.
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->BtnItem));
    Frames(2);
    const auto& list = ManagerItemList::Instance()->UIListPersonalBag;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Slots().size(), 2u);
    const auto grid = profile->FindObj("GoodsItemsScrollView/Viewport/GoodsItemsGrid")->GetTransform();
    int slots = 0;
    // Adds 1 for each child with the slot's clone name, so other children of the grid do not
    // disturb the count.
    for (int index = 0; index < grid->ChildCount(); ++index) slots += grid->GetChild(index)->Name() == "Slot(Clone)";
    EXPECT_EQ(slots, 2) << "the first list's slots are gone";
    EXPECT_FALSE(Shown(profile->NoneText));
    EXPECT_TRUE(Shown(profile->GoodsItemsScrollView));
    EXPECT_FALSE(Shown(profile->RoomPicScrollView));
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->BtnRoom));
    EXPECT_TRUE(Shown(profile->RoomPicScrollView));
    EXPECT_FALSE(Shown(profile->GoodsItemsScrollView));
    EXPECT_FALSE(profile->itemListPersonl) << "the Rooms tab disposes the item list";
    // Fills the list once more, so that the empty bag below has to clear existing slots rather
    // than start from nothing.
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->BtnItem));
    Frames(2);

    UseBag(300);
    // Items is already the open tab; tapping it again is what makes the list follow the new bag.
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->BtnItem));
    Frames(2);
    EXPECT_TRUE(Shown(profile->NoneText));
    EXPECT_EQ(profile->NoneText->GetText(), Localised("&key.UI_USERINFO_TAB_ItemsEmpty"));
    EXPECT_TRUE(ManagerItemList::Instance()->UIListPersonalBag->Slots().empty());
}

TEST_F(ProfileTest, AnEmptyInboxShowsOnlyItsCaption) {
    // Empties the mail cache before opening, so mails cached earlier cannot appear as rows.
    CachedEmail::Instance().RefreshData({});
    const auto profile = OpenProfile();
    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->BtnEmail));
    EXPECT_TRUE(Shown(profile->NoneText));
    EXPECT_EQ(profile->NoneText->GetText(), Localised("&key.UI_USERINFO_TAB_InboxEmpty"));
    EXPECT_TRUE(RowNames(*profile).empty());
    // The scroll view is shown even without rows; what tells the player that the inbox is empty is
    // the caption.
    EXPECT_TRUE(Shown(profile->EmailScrollView));
    EXPECT_FALSE(Shown(profile->RoomPicScrollView));
}

TEST_F(ProfileTest, InboxRowsShowTheirReadStateAndATapOpensTheMailUntilBackOrTheProfileCloses) {
    // Two mails, of which one is marked read, let a single opening show both row looks side by
    // side.
    CacheServerMails({localserver::MailService::PictureMail("news", session.Server().Pictures().AddressOf("news")),
                      localserver::MailService::RatingResultMail("rating", session.Server().Pictures().AddressOf("rating"))});
    MarkRead("news");
    // Recorded before the profile opens, as the inbox guide is expected to be showing right after
    // opening.
    guide.SetGuideFinish(8300);
    const auto profile = OpenProfile();
    EXPECT_EQ(guide.IsShowingGuideId(), Profile::kInboxGuide) << "offered while mails wait";
    Frames(1);
    EXPECT_TRUE(Shown(profile->EmailRedSpot)) << "one mail is unread";

    ASSERT_TRUE(ScriptedPlayer::TapNow(profile->BtnEmail));
    EXPECT_EQ(RowNames(*profile), (std::vector<std::string>{"news", "rating"}));
    Frames(1);
    // The tap on the inbox tab moves the guide on from the tab to a mail.
    EXPECT_EQ(guide.IsShowingGuideId(), Profile::kMailGuide);
    const auto news = profile->FindObj("EmailScrollView/EmailGrid/news");
    const auto rating = profile->FindObj("EmailScrollView/EmailGrid/rating");
    EXPECT_EQ(TextAt(news, "TitleText"), Localised("&key.UI_USERINFO_INBOX_Sender"));
    EXPECT_EQ(TextAt(rating, "Coment"), "Your design was rated");
    // The path is relative to the row, so the same lambda serves both mails.
    const auto colour = [](const engine::Ref<engine::SceneObject>& row, const char* path) {
        return row->GetTransform()->Find(path)->GetSceneObject()->GetComponent<engine::Text>()->Color();
    };
    EXPECT_EQ(colour(news, "TitleText"), Hex(Profile::kReadColor));
    EXPECT_EQ(colour(rating, "Coment"), Hex(Profile::kUnreadColor));
    // EmailIcon marks an unread mail: hidden for "news", shown for "rating" until that row is
    // tapped.
    EXPECT_FALSE(Shown(profile->FindObj("EmailIcon", news)));
    EXPECT_TRUE(Shown(profile->FindObj("EmailIcon", rating)));
    EXPECT_FALSE(Shown(profile->FindObj("Read", rating)));

    ASSERT_TRUE(engine::EventSystem::Click(rating));
    // The row is repainted in place, so the reference taken before the tap still serves and no
    // frame has to pass.
    EXPECT_EQ(colour(rating, "Coment"), Hex(Profile::kReadColor)) << "read at once";
    EXPECT_FALSE(Shown(profile->FindObj("EmailIcon", rating)));
    const auto mail = OpenMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->uiWindowLayer, UIWindowLayer::Email);
    EXPECT_EQ(mail->_mail->mail_id(), "rating");
    // The whole sequence is compared, so a missing, extra or misplaced event fails. Each guide's
    // event comes before the event of the tap it leads to.
    EXPECT_EQ(GameEventTypes(),
              (std::vector<int>{BiEventHome::GAME_EVENT_FUNNEL_TAP_INFO_TAB, BiEventHome::GAME_EVENT_FUNNEL_TAP_INBOX_TAB_GUIDE,
                                BiEventHome::GAME_EVENT_FUNNEL_TAP_INBOX_TAB,
                                BiEventHome::GAME_EVENT_FUNNEL_TAP_NEW_MAIL_GUIDE, BiEventHome::GAME_EVENT_FUNNEL_TAP_NEW_MAIL}));
    ASSERT_TRUE(Shown(BackButton()));
    ASSERT_TRUE(engine::EventSystem::Click(BackButton()));
    Frames(1);
    EXPECT_FALSE(OpenMail());
    EXPECT_FALSE(Shown(BackButton()));

    // Opens a mail again, so that the profile is closed while a mail window is on screen.
    ASSERT_TRUE(engine::EventSystem::Click(profile->FindObj("EmailScrollView/EmailGrid/news")));
    ASSERT_TRUE(OpenMail());
    Manager().CloseWindow(Profile::kWindowName, true);
    Frames(1);
    // Stricter than OpenMail, which would also accept a closed window: here the lookup by name
    // must find nothing at all.
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>(UIPersonalEmailController::kWindowName));
}

}  // namespace
