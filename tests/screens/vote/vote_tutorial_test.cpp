/*
 * Plays the voting window's tutorial from the first canned pair to its reward. The fixture writes
 * a copy of the shipped window with the fake-data flag on, points the window's name at that copy
 * and waits for the rooms list. The test then votes through five pairs and checks which messages
 * the server received.
 */
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <string>
#include <vector>

#include "VoteScreenFixture.h"
#include "platform/json/Json.h"
#include "platform/ui/Image.h"

namespace {

// The voting window's asset with the tutorial batch on; the rooms list is fetched, so the tutorial's vote
// room (newuser's GuideRating_Room, 103) is known.
class VoteTutorialTest : public VoteScreenFixture {
protected:
    VoteTutorialTest() {
        std::ifstream shipped(SourceDir() / "content/UI/Vote/UIVote.json");
        engine::json::Json window = engine::json::Json::parse(shipped);
        for (auto& component : window["root"]["components"]) {
            if (component["type"] == "VoteWindowAsset") component["_useFakeData"] = true;
        }
        Write("UI/Test/UIVote.json", window.dump());
        Start();
        GlobalData::g_pathFile.DicPathFileOther[UIVoteController::kWindowName] = "UI/Test/UIVote";
        bool listed = false;
        ServerCMD::GetListLiveRoom([&](const std::any&) { listed = true; });
        // A gtest ASSERT macro cannot be used in a constructor, so a list that never arrives is
        // recorded as a failure and the test body still runs.
        EXPECT_TRUE(PlayUntil([&] { return listed; }));
    }

    static std::string PictureOf(const ClassPlayerObj& card) {
        const auto sprite = card._roomImage->GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->Name() : "none";
    }
};

TEST_F(VoteTutorialTest, TheCannedPairsAreVotedWithoutVotesAndPaidOnceAtTheEnd) {
    const auto tab = OpenTab();
    ASSERT_TRUE(tab->_useFakeData);
    EXPECT_EQ(tab->_voteRoom->room_id(), 103u);
    Go(tab);
    EXPECT_EQ(tab->_chooseText->GetText(),
              Localised("&key.UI_RATING_SHOW_RATINGSTATUS_AlreadyRate") + " 0/5");
    EXPECT_EQ(PictureOf(*tab->_classPlayerObj1), Global::LoadRes<engine::Sprite>("Guide_Design_1")->Name());
    EXPECT_EQ(PictureOf(*tab->_classPlayerObj2), Global::LoadRes<engine::Sprite>("Guide_Design_2")->Name());
    EXPECT_EQ(tab->_roomSolution2->PlayerName(), "user_1002");
    EXPECT_FLOAT_EQ(tab->_roomSolution2->Score(), 4.5f);

    // Info and share do nothing here.
    ASSERT_TRUE(engine::EventSystem::Click(tab->_classPlayerObj1->_btnInfo));
    ASSERT_TRUE(engine::EventSystem::Click(tab->_classPlayerObj1->_btnShare));
    // The checks below are for things that must not happen, so the clicks first get a few frames
    // to take effect.
    Frames(3);
    EXPECT_FALSE(Manager().GetUIWindow<UIHomeShowController>(UIHomeShowController::kWindowName));
    EXPECT_TRUE(offers->calls.empty());

    for (int pair = 0; pair < 5; ++pair) {
        SCOPED_TRACE(pair);
        // Pair n shows pictures 2n+1 and 2n+2 and the odd one is checked: pair 0 gives
        // Guide_Design_1, pair 4 gives Guide_Design_9.
        EXPECT_EQ(PictureOf(*tab->_classPlayerObj1),
                  Global::LoadRes<engine::Sprite>("Guide_Design_" + std::to_string(2 * pair + 1))->Name());
        // Checked before each vote, so a reward request sent ahead of the fifth vote fails here.
        EXPECT_TRUE(Received<CGuideRatingReward>().empty());
        Vote(tab, pair % 2 == 0 ? SolutionPlace::Up : SolutionPlace::Down);
    }
    ASSERT_TRUE(PlayUntil([&] { return !Received<CGuideRatingReward>().empty(); }));
    // Leaves time for a second reward request to show up before the count is checked.
    Frames(5);
    EXPECT_EQ(Received<CGuideRatingReward>().size(), 1u);
    EXPECT_TRUE(Received<CVote>().empty());
}

}  // namespace
