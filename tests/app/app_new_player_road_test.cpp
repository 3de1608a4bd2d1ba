/*
 * Walks a first start of the client from the login window to the room. The privacy question is
 * answered before the play button is tapped, and the test then runs until the home bar or a
 * message box turns up. The room is checked only once the home bar is there.
 */
#include <gtest/gtest.h>

#include <string>

#include "client_road_fixture.h"
#include "game/RoomManager.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/window/UIManager.h"

namespace {

std::string OpenBoxText() {
    const auto box = UIManager::Instance()->GetOpenedWindow<UIMsgBoxController>();
    return box ? box->TxtContent->GetComponent<engine::Text>()->GetText() : "";
}

class NewPlayerRoadTest : public ClientRoadFixture {};

TEST_F(NewPlayerRoadTest, ANewPlayersPostLoginLoadLoadsTheTutorialRoomAndOpensTheHomeBar) {
    StartClient();
    ASSERT_TRUE(player_.WaitForWindow("UILogin", 3000)) << OpenBoxText();
    ASSERT_TRUE(player_.AnswerPrivacy(true));
    ASSERT_TRUE(player_.Tap("UILogin/BtnPlaygame"));

    // An open message box ends the wait too, so an error dialog is reported with its text at once
    // instead of using up the whole bound.
    const bool home = player_.PlayUntil(
        [] { return UIManager::Instance()->GetUIWindow<UIWindow>("UIInHomeBottom") || !OpenBoxText().empty(); },
        3000);
    EXPECT_EQ(OpenBoxText(), "");
    ASSERT_TRUE(home);
    ASSERT_TRUE(player_.WaitForWindow("UIInHomeBottom"));
    EXPECT_FALSE(UIManager::Instance()->GetUIWindow<UIWindow>("UILobbyBottom"));
    ASSERT_TRUE(RoomManager::Instance);
    EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 101u);
    EXPECT_TRUE(RoomManager::Instance->IsCurrentRoomReady(false));
}

}  // namespace
