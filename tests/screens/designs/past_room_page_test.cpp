/*
 * Tests the past-room page, which is opened with just a room id, takes the room's texts from the
 * client cache and fetches the player's own design and the top designs with two independent
 * requests. The tests wait in stages: first for both requests to reach the server, then for the
 * page to show the effect of a reply, then for pictures where they matter. Tapping a loaded
 * picture leads on to the design show page, whose record id and ownership flag tell which design
 * was handed over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DesignPagesFixture.h"
#include "game/cache/CachedDataRoomList.h"
#include "screens/pastroom/UIPastRoomDetailedMsgPageController.h"

namespace {

using Page = UIPastRoomDetailedMsgPageController;
using localserver::GameFixture;

// The fixture's past room on both sides: the player's design of it and three top designs on the server,
// the room in the client's room-list cache.
class PastRoomPageTest : public DesignPagesFixture {
protected:
    // Runs before any test opens the page, which needs the room in the cache to find its name and
    // description by id.
    PastRoomPageTest() {
        session.Server().Rooms().AddPastRoom(player);
        auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
        rooms->push_back(std::make_shared<Room>(GameFixture::PastRoom()));
        CachedDataRoomList::Instance().SetListRoomData<CListFinishRoom>(rooms);
    }

    // Passes only the room id; everything else on the page has to come from the cache or from the
    // replies.
    static engine::Ref<Page> Open() {
        return Manager()
            .OpenWindow(Page::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal,
                        UIWindowArgs::Of(GameFixture::kPastRoomId))
            .As<Page>();
    }
    // True once the server has received both requests. The page may not have handled the replies
    // yet, so callers that check their effect wait again for a visible change.
    bool Replied() {
        return PlayUntil([&] {
            return !session.Received<CGetTopRecord>().empty() && !session.Received<CGetFinishedRecord>().empty();
        });
    }
    // Each cell's scene object is named after its record id, so the child names give the designs
    // in display order.
    static std::vector<std::string> TopNames(const engine::Ref<Page>& page) {
        std::vector<std::string> names;
        const engine::Ref<engine::Transform> grid = page->OtherPlayerGrid->GetTransform();
        for (int index = 0; index < grid->ChildCount(); ++index) names.push_back(grid->GetChild(index)->Name());
        return names;
    }
    // Each heart's fill, or -1 for a hidden one.
    static std::vector<float> Hearts(const engine::Ref<engine::SceneObject>& container) {
        // Fills run from 0 to 1, so -1 cannot be mistaken for one: a heart that is shown but empty
        // gives 0, a hidden one -1.
        std::vector<float> fills;
        const engine::Ref<engine::Transform> hearts = container->GetTransform();
        for (int index = 0; index < hearts->ChildCount(); ++index) {
            const auto heart = hearts->GetChild(index)->GetSceneObject();
            fills.push_back(heart->ActiveSelf() ? heart->GetComponent<engine::Image>()->FillAmount() : -1.0f);
        }
        return fills;
    }
    // The design show page's record id and whether it shows the player's own design; nothing when the
    // page is not open.
    static std::optional<std::pair<std::string, bool>> ShownDesign() {
        const auto show = Manager().GetOpenedWindow<UIHomeShowController>();
        if (!show || !show->mIsOpen) return std::nullopt;
        return std::make_pair(show->_recordId, show->_isOwn);
    }
    using DesignShown = std::optional<std::pair<std::string, bool>>;
};

TEST_F(PastRoomPageTest, TheTemplateHoldsEveryPathThePageLooksUp) {
    std::vector<std::string> paths;
    // The phone and tablet roots are looked up with the same relative paths, thirteen each, and a
    // name must match the template letter for letter.
    for (const std::string root : {"MasterContent/", "MasterContentIPAD/"}) {
        for (const char* path : {"RoomName", "RoomBonus/Pic_Blue", "RoomBonus/Pic_Yellow", "RoomBonus/txt",
                                 "RoomBonus/TimerGroup", "RoomDetailedDescribe", "Middle/MyRoomImage", "Middle/HearGrade/ScoreTxt",
                                 "Middle/Heart/HeartContainer", "Bottom/OtherPlayerScrollView/OtherPlayerGrid",
                                 "Bottom/PicImage", "BtnClose", "Middle/Loading"})
            paths.push_back(root + path);
    }
    ExpectTemplateHolds(Page::kWindowName, paths);
    ExpectTemplateHolds("UIMsgBoxReRender", {"BtnSure", "BtnSure/Text", "BtnClose"});
}

TEST_F(PastRoomPageTest, TheOwnDesignShowsItsScoreAndHeartsAndTheTopDesignsComeInReplyOrder) {
    const auto page = Open();
    ASSERT_TRUE(page);
    // Checked before any reply is waited for: name and description come from the cached room,
    // while the loading sign still stands for the own design.
    EXPECT_EQ(page->RoomName->GetText(), "Attic");
    EXPECT_EQ(page->RoomDetailedDescribe->GetText(), "A room under the roof");
    EXPECT_TRUE(Shown(page->Loading));
    ASSERT_TRUE(Replied());
    ASSERT_TRUE(PlayUntil([&] { return !Shown(page->Loading); }));

    EXPECT_EQ(page->ScoreTxt->GetText(), "4.75");
    // 4.75 gives four full hearts and 0.75 in the fifth. The value is exact in binary, so plain
    // equality is enough here.
    EXPECT_EQ(Hearts(page->HeartContainer), (std::vector<float>{1, 1, 1, 1, 0.75f}));
    EXPECT_EQ(TopNames(page), (std::vector<std::string>{"past-top-1", "past-top-2", "past-top-3"}));
    EXPECT_FALSE(Shown(page->PicImage->GetSceneObject())) << "the template stays hidden";
    // The top pictures load separately from the own one, so the end of the loading sign says
    // nothing about them; the third cell's sprite is awaited on its own.
    ASSERT_TRUE(PlayUntil([&] {
        const auto grid = page->OtherPlayerGrid->GetTransform();
        return grid->GetChild(2)->GetSceneObject()->GetComponent<engine::Image>()->GetSprite() != nullptr;
    }));
    EXPECT_NE(page->MyRoomImage->GetSprite(), nullptr);
    EXPECT_EQ(page->MyRoomImage->GetSceneObject()->Name(), "past-own");
}

TEST_F(PastRoomPageTest, ADailyRoomShowsItsBadgeInPlaceOfItsName) {
    // GetRoomData hands out the cached room itself, so this change is what the page sees when it
    // opens.
    CachedDataRoomList::Instance().GetRoomData(GameFixture::kPastRoomId)->set_room_act_type("1");
    const auto page = Open();
    const auto badge = page->FindObj("RoomBonus", page->MasterContent);
    // The page has already read the type while opening, so putting it back does not alter what is
    // checked below.
    CachedDataRoomList::Instance().GetRoomData(GameFixture::kPastRoomId)->set_room_act_type("0");
    EXPECT_TRUE(Shown(badge));
    EXPECT_TRUE(Shown(page->FindObj("Pic_Blue", badge)));
    EXPECT_FALSE(Shown(page->FindObj("TimerGroup", badge)));
    EXPECT_FALSE(Shown(page->RoomName->GetSceneObject()));
}

TEST_F(PastRoomPageTest, TappingATopDesignClosesThePageAndShowsItAsAnotherPlayers) {
    const auto page = Open();
    ASSERT_TRUE(Replied());
    // The cells are created when the top designs' reply is handled, so the tap has to wait for all
    // three to exist.
    ASSERT_TRUE(PlayUntil([&] { return TopNames(page).size() == 3; }));
    // Child 1 is the second cell, hence past-top-2 below; the show page is already open when the
    // click returns, while this page goes with the next frame.
    ASSERT_TRUE(engine::EventSystem::Click(page->OtherPlayerGrid->GetTransform()->GetChild(1)->GetSceneObject()));
    EXPECT_EQ(ShownDesign(), (DesignShown{{"past-top-2", false}}));
    Frames(1);
    EXPECT_FALSE(Manager().GetOpenedWindow<Page>());
}

TEST_F(PastRoomPageTest, TheOwnPictureOpensTheOwnDesignOnlyOnceItHasLoaded) {
    // Both the small and the full picture are withheld, so neither can end the loading state.
    session.Server().Pictures().SetMissing(session.Server().Pictures().AddressOf("past-own_small"), true);
    session.Server().Pictures().SetMissing(session.Server().Pictures().AddressOf("past-own"), true);
    const auto page = Open();
    ASSERT_TRUE(Replied());
    // The score proves that the reply itself was handled, so a loading sign that remains is
    // waiting for the picture alone.
    ASSERT_TRUE(PlayUntil([&] { return page->ScoreTxt->GetText() == "4.75"; }));
    Frames(20);
    ASSERT_TRUE(Shown(page->Loading)) << "the picture is missing";
    ASSERT_TRUE(engine::EventSystem::Click(page->MyRoomImage->GetSceneObject()));
    EXPECT_EQ(ShownDesign(), std::nullopt);
    ASSERT_TRUE(Manager().GetOpenedWindow<Page>());

    Manager().CloseWindow(Page::kWindowName, true);
    Frames(1);
    // Only the small picture is served again. The loading sign still goes and the tap works, so
    // the page does not need the full one for this.
    session.Server().Pictures().SetMissing(session.Server().Pictures().AddressOf("past-own_small"), false);
    const auto again = Open();
    ASSERT_TRUE(PlayUntil([&] { return !Shown(again->Loading); }));
    ASSERT_TRUE(engine::EventSystem::Click(again->MyRoomImage->GetSceneObject()));
    EXPECT_EQ(ShownDesign(), (DesignShown{{"past-own", true}}));
}

TEST_F(PastRoomPageTest, AFailedOwnDesignRequestShowsNoScoreNoHeartsAndNothingToTap) {
    // The request still arrives and is answered with an error, so Replied holds as usual; the page
    // must end its loading state without a design.
    session.Server().Script("CGetFinishedRecord", {.errnoCode = 32});
    const auto page = Open();
    ASSERT_TRUE(Replied());
    ASSERT_TRUE(PlayUntil([&] { return !Shown(page->Loading); }));
    EXPECT_EQ(page->ScoreTxt->GetText(), "");
    // All five are hidden. This differs from a score of 0, which shows the first heart empty.
    EXPECT_EQ(Hearts(page->HeartContainer), (std::vector<float>(5, -1.0f)));
    ASSERT_TRUE(engine::EventSystem::Click(page->MyRoomImage->GetSceneObject()));
    Frames(5);
    EXPECT_EQ(ShownDesign(), std::nullopt);
    EXPECT_EQ(page->myRoomSolution, nullptr);
    EXPECT_EQ(TopNames(page).size(), 3u) << "the other request is independent";
}

TEST_F(PastRoomPageTest, RepliesAfterThePageClosedChangeNothing) {
    const auto page = Open();
    // Closed before any frame has delivered a reply. The test keeps its reference, so it can still
    // read what late replies would have changed.
    Manager().CloseWindow(Page::kWindowName, false);
    ASSERT_TRUE(Replied());
    Frames(20);
    EXPECT_TRUE(TopNames(page).empty());
    EXPECT_EQ(page->ScoreTxt->GetText(), "");
    EXPECT_TRUE(Shown(page->Loading));
}

TEST_F(PastRoomPageTest, HeartsShowTheWholePartFullAndTheFractionInTheNextOne) {
    // SetHeartShow is static and works on any container, so five bare images stand in for the
    // template and no page is opened.
    const auto container = engine::SceneObject::Create("HeartContainer");
    for (int index = 0; index < 5; ++index) {
        const auto heart = engine::SceneObject::Create("Heart" + std::to_string(index));
        heart->AddComponent<engine::Image>();
        heart->GetTransform()->SetParent(container->GetTransform(), false);
    }
    // With 3.4 the fourth heart holds 0.4 and the fifth is hidden; with 3.0 the fourth is shown
    // empty. At 5.0 there is no next heart left to take a fraction, and all five are full.
    const std::vector<std::pair<float, std::vector<float>>> cases{
        {3.4f, {1, 1, 1, 0.4f, -1}}, {3.0f, {1, 1, 1, 0, -1}}, {0.0f, {0, -1, -1, -1, -1}}, {5.0f, {1, 1, 1, 1, 1}}};
    // The container is reused, so each score must also undo the last one: 0.0 hides hearts that
    // 3.0 showed, and 5.0 brings them back.
    for (const auto& [score, hearts] : cases) {
        Page::SetHeartShow(container, score);
        const std::vector<float> shown = Hearts(container);
        ASSERT_EQ(shown.size(), hearts.size());
        // Compared with a tolerance, as 3.4f minus 3 is not exactly 0.4f in single precision.
        for (size_t index = 0; index < shown.size(); ++index)
            EXPECT_NEAR(shown[index], hearts[index], 1e-5) << "score " << score << ", heart " << index;
    }
}

}  // namespace
