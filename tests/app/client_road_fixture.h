#pragma once

#include <filesystem>
#include <set>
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
    localserver::LocalServerHost& Host() { return server_.Host(); }

    // The paths of the resource side's GETs among its requests from the `from`-th on, below its platform
    // folder ("Version.1.txt", "v1_0_0/ui/login.ab", "DynRes/models/room_living.ab").
    std::vector<std::string> ResourceFetches(size_t from = 0) {
        const std::string folder = std::string(EmbeddedGameServer::kResourcePrefix) + "/" +
                                   localserver::ResourceRelease::kPlatform + "/";
        const std::vector<localserver::ResourceCall> all = Server().ResourceRequests();
        std::vector<std::string> fetches;
        for (size_t index = from; index < all.size(); ++index) {
            const std::string& path = all[index].path;
            if (all[index].method == "GET")
                fetches.push_back(path.starts_with(folder) ? path.substr(folder.size()) : path);
        }
        return fetches;
    }
    // The version file came before any bundle, and the release's files fetched (the dynamic resources
    // left out) are, as a set, `release`.
    static void ExpectReleaseFetches(const std::vector<std::string>& fetches,
                                     const std::set<std::string>& release) {
        const std::string versionFile = "Version." + AssetConfigController::Instance().VersionCode + ".txt";
        std::set<std::string> fetched;
        bool versionSeen = false;
        for (const std::string& fetch : fetches) {
            versionSeen = versionSeen || fetch == versionFile;
            EXPECT_TRUE(versionSeen || !fetch.ends_with(".ab")) << fetch << " before the version file";
            if (!fetch.starts_with(std::string(localserver::ResourceRelease::kDynRes) + "/"))
                fetched.insert(fetch);
        }
        EXPECT_EQ(fetched, release);
    }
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
