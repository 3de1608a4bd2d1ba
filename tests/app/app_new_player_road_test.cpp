#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ClientStartup.h"
#include "app/MyMain.h"
#include "app/main/EmbeddedGameServer.h"
#include "app/main/PrivacyDialogAgreement.h"
#include "game/RoomManager.h"
#include "net/api/APIEnvironment.h"
#include "platform/engine/Application.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/SettingsFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/window/UIManager.h"

namespace {

bool IsOpen(const std::string& window) {
    const engine::Ref<UIWindow> found = UIManager::Instance()->GetUIWindow<UIWindow>(window);
    return found && found->mIsOpen;
}

std::string OpenBoxText() {
    const auto box = UIManager::Instance()->GetOpenedWindow<UIMsgBoxController>();
    return box ? box->TxtContent->GetComponent<engine::Text>()->GetText() : "";
}

// The client started as the executable starts it, on the shipped content, against its embedded server.
class NewPlayerRoadTest : public SettingsFixture {
protected:
    NewPlayerRoadTest()
        : packageFolder_(engine::Application::StreamingAssetsPath()),
          server_(EmbeddedGameServer::StateFolderBeside(DataFolder()), SourceDir() / "content") {
        PrivacyDialogAgreement::Install(TheEngine());
    }
    ~NewPlayerRoadTest() override {
        engine::DestroyImmediate(main_);
        MirelSDK::APIEnvironment::Reset();
        engine::Application::SetStreamingAssetsPath(packageFolder_);
        std::filesystem::remove_all(EmbeddedGameServer::StateFolderBeside(DataFolder()));
    }

    void StartClient() {
        ASSERT_TRUE(ClientStartup::Prepare(SourceDir() / "content"));
        server_.ServeTheClient();
        main_ = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
    }

    engine::Ref<MyMain> main_;

private:
    std::string packageFolder_;
    EmbeddedGameServer server_;
};

TEST_F(NewPlayerRoadTest, ANewPlayersPostLoginLoadLoadsTheTutorialRoomAndOpensTheHomeBar) {
    StartClient();
    ASSERT_TRUE(RunUntil([] { return IsOpen("UILogin"); }, 3000)) << OpenBoxText();
    const engine::Ref<UIWindow> login = UIManager::Instance()->GetUIWindow<UIWindow>("UILogin");
    ASSERT_TRUE(engine::EventSystem::Click(login->FindObj("BtnPlaygame")));

    const bool home = RunUntil([] { return IsOpen("UIInHomeBottom") || !OpenBoxText().empty(); }, 3000);
    EXPECT_EQ(OpenBoxText(), "");
    ASSERT_TRUE(home);
    EXPECT_TRUE(IsOpen("UIInHomeBottom"));
    EXPECT_FALSE(IsOpen("UILobbyBottom"));
    ASSERT_TRUE(RoomManager::Instance);
    EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 101u);
    EXPECT_TRUE(RoomManager::Instance->IsCurrentRoomReady(false));
}

}  // namespace
