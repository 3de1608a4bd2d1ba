#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/ClientStartup.h"
#include "app/MyMain.h"
#include "app/main/EmbeddedGameServer.h"
#include "net/api/APIEnvironment.h"
#include "platform/engine/Application.h"
#include "support/ScriptedPlayer.h"
#include "support/SettingsFixture.h"

// The client started as the executable starts it (the start-up object with MyMain, ClientStartup over
// the shipped content, the packed package folder) on an empty data folder, against its embedded server,
// which records every request; a scripted player plays it.
class ClientRoadFixture : public SettingsFixture {
protected:
    ClientRoadFixture()
        : player_(TheEngine(), [this] { return RequestTypes(); }),
          packageFolder_(engine::Application::StreamingAssetsPath()),
          server_(EmbeddedGameServer::StateFolderBeside(DataFolder()), SourceDir() / "content") {
        server_.Server().SetRecording(true);
    }
    ~ClientRoadFixture() override {
        StopClient();
        MirelSDK::APIEnvironment::Reset();
        engine::Application::SetStreamingAssetsPath(packageFolder_);
        std::filesystem::remove_all(EmbeddedGameServer::StateFolderBeside(DataFolder()));
    }

    void StartClient() {
        ASSERT_TRUE(ClientStartup::Prepare(SourceDir() / "content"));
        server_.ServeTheClient();
        main_ = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
    }
    void StopClient() { engine::DestroyImmediate(main_); }

    localserver::LocalGameServer& Server() { return server_.Server(); }
    // The type names of the game requests the server received, in arrival order.
    std::vector<std::string> RequestTypes() {
        std::vector<std::string> types;
        for (const auto& call : server_.Server().Requests()) types.push_back(call.typeName);
        return types;
    }

    engine::Ref<MyMain> main_;
    testsupport::ScriptedPlayer player_;

private:
    std::string packageFolder_;
    EmbeddedGameServer server_;
};
