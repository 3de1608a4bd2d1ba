#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_road_fixture.h"
#include "game/RoomManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "ui/guide/UIGuideController.h"
#include "ui/window/UIManager.h"

namespace playroute {

constexpr const char* kOwnedGoods =
    "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridOwn";

// The game requests of a new player's post-login load, sent side by side.
const std::vector<std::string> kPostLoginSet{
    "CGetShopSale", "CListCommittedFinishedRecord", "CGetVoteRoom", "CGetBag",   "CListItems",   "CGetGuideRoom",
    "CListRoom",    "CListMail",                    "CGetNormalBundles", "CGetVoteRecord", "CRoomNode"};

// Error lines the route may log today, each with its reason.
const std::vector<std::string> kAllowedErrors{
};

}  // namespace playroute

// The steps of a new player's route through the client, played as a person on a phone would play them:
// every tap goes through the hit test, every wait is bounded.
class PlayRouteFixture : public ClientRoadFixture {
protected:
    // Game requests, without the heartbeats, the analytics batches and the save uploads (checked apart).
    std::vector<std::string> GameRequests() {
        std::vector<std::string> game;
        for (const std::string& type : RequestTypes()) {
            if (type != "CHeartBeat" && type != "CSendEvents" && type != "CUpdateProfile") game.push_back(type);
        }
        return game;
    }

    // Start-up to the login screen, the privacy dialog agreed, play.
    void StartUpAndPlay() {
        StartClient();
        ASSERT_TRUE(player_.WaitForWindow("UILogin", 3000));
        ASSERT_TRUE(player_.AnswerPrivacy(true));
        EXPECT_EQ(player_.PrivacyShownCount(), 1);
        ASSERT_TRUE(player_.Tap("UILogin/BtnPlaygame"));
        ASSERT_TRUE(player_.WaitForWindow("UIInHomeBottom", 3000));
    }

    // The button of the picker's first owned item, once the picker lists one.
    std::string FirstOwnedItem() {
        engine::Ref<engine::SceneObject> slot;
        player_.PlayUntil([&] {
            slot = testsupport::ScriptedPlayer::Find(std::string(playroute::kOwnedGoods) + "/Slot(Clone)");
            return slot && slot->ActiveInHierarchy() && slot->GetTransform()->ChildCount() > 0;
        });
        const std::string id = slot && slot->GetTransform()->ChildCount() > 0 ? slot->GetTransform()->GetChild(0)->Name() : "(none)";
        return std::string(playroute::kOwnedGoods) + "/Slot(Clone)/" + id + "/" + id;
    }

    // Each guided bubble tapped through the guide's hole, then the first owned item for it.
    void PlaceTheGuidedItems(int count) {
        for (int node = 0; node < count; ++node) {
            ASSERT_TRUE(player_.FollowGuide()) << "bubble " << node;
            ASSERT_TRUE(player_.Tap(FirstOwnedItem())) << "item " << node;
        }
    }

    // The guide overlay's target once the overlay is open over one; null when none shows in time.
    engine::Ref<engine::SceneObject> GuideTarget() {
        engine::Ref<engine::SceneObject> target;
        player_.PlayUntil([&] {
            const auto manager = engine::FindFirstActive<UIManager>();
            const auto guide = manager ? manager->GetUIWindow<UIGuideController>(UIGuideController::kWindowName)
                                       : engine::Ref<UIGuideController>();
            target = guide && guide->mIsOpen ? guide->_targetObj : engine::Ref<engine::SceneObject>();
            return static_cast<bool>(target);
        });
        return target;
    }

    // The submit guide marks a frame laid over the submit button; the tap through its hole lands on the button.
    void FollowTheSubmitGuide() {
        const engine::Ref<engine::SceneObject> submitGuide = GuideTarget();
        ASSERT_TRUE(submitGuide);
        EXPECT_EQ(submitGuide->Name(), "SubmitGuide");
        ASSERT_TRUE(player_.FollowGuide()) << "submit";
    }

    // The tutorial room from its welcome box through its commit and the claimed commit result, each step
    // where the guide leads.
    void PlayTheTutorialRoomToTheRoomList() {
        ASSERT_TRUE(RoomManager::Instance);
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 101u);
        ASSERT_TRUE(player_.WaitForText("Let us decorate your first room together."));
        ASSERT_TRUE(player_.Tap("UIMsgBox/BtnSure"));
        ASSERT_NO_FATAL_FAILURE(PlaceTheGuidedItems(5));
        ASSERT_NO_FATAL_FAILURE(FollowTheSubmitGuide());
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        ASSERT_TRUE(player_.FollowGuide()) << "go";
        ASSERT_TRUE(player_.WaitForRequest("CCommitNewPlayerRoom"));
        ASSERT_TRUE(player_.WaitForWindow("UICongratsPanel"));
        ASSERT_TRUE(player_.FollowGuide()) << "claim";
        ASSERT_TRUE(player_.WaitForWindow("UIChapterSelect"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIInHomeBottom"));
    }

    void ExpectNoErrorOutsideTheAllowList() {
        for (const engine::Log::Line& line : CapturedLog().Lines()) {
            if (line.level != engine::LogLevel::Error) continue;
            bool allowed = false;
            for (const std::string& known : playroute::kAllowedErrors) allowed = allowed || line.text.find(known) != std::string::npos;
            EXPECT_TRUE(allowed) << line.text;
        }
    }
};
