#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ClientStartup.h"
#include "app/MyMain.h"
#include "app/main/EmbeddedGameServer.h"
#include "net/api/APIEnvironment.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "support/ChildProcess.h"
#include "support/ScriptedPlayer.h"
#include "support/SettingsFixture.h"
#include "ui/loading/UIGameLoadController.h"

// The client started as the executable starts it (the start-up object with MyMain, ClientStartup over
// the shipped content, the packed package folder) on an empty data folder, against its embedded server,
// which records every request; a scripted player plays it.
class ClientRoadFixture : public SettingsFixture {
protected:
    ClientRoadFixture()
        : player_(TheEngine(), [this] { return RequestTypes(); }),
          packageFolder_(engine::Application::StreamingAssetsPath()),
          server_(std::in_place, EmbeddedGameServer::StateFolderBeside(DataFolder()), SourceDir() / "content") {
        server_->Server().SetRecording(true);
    }
    ~ClientRoadFixture() override {
        StopClient();
        MirelSDK::APIEnvironment::Reset();
        engine::Application::SetStreamingAssetsPath(packageFolder_);
        std::filesystem::remove_all(EmbeddedGameServer::StateFolderBeside(DataFolder()));
    }

    void StartClient() {
        ForgetWhatAnEarlierStartInThisProcessLeft();
        ASSERT_TRUE(ClientStartup::Prepare(SourceDir() / "content"));
        server_->ServeTheClient();
        main_ = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
    }
    void StopClient() { engine::DestroyImmediate(main_); }
    // Stops the client once its save is written and no upload or profile request is in flight, as a
    // player leaves a settled game.
    void StopClientCleanly() {
        const auto settled = [] {
            const auto save = MirelSDK::StorageManager::Instance();
            return save->LastSavedLocalVersion() == save->LocalVersion() && !save->syncLock &&
                   !save->profileLock;
        };
        ASSERT_TRUE(player_.PlayUntil(settled)) << player_.Report();
        StopClient();
    }

    // Whose game server a child process plays against.
    enum class ChildServer {
        ThisOne,  // this fixture's
        ItsOwn,   // one of its own in process, on the same state folder (this one must be stopped)
    };

    // Plays `script` with the player tool (tools/player) in a child process: a start of its own on the
    // same data folder and content, against this server's game and resource side (or its own), its wall
    // clock starting where this one stands. Gives the tool's exit code (-1 when it could not run or was
    // stopped after kToolSeconds) and what it printed.
    int PlayInAChildProcess(const std::string& script, std::string& printed,
                            ChildServer against = ChildServer::ThisOne) {
        const std::filesystem::path folder = EmbeddedGameServer::StateFolderBeside(DataFolder());
        std::ofstream(folder / "child.script") << script;
        const auto clock =
            std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock::UtcNow().time_since_epoch());
        std::vector<std::string> arguments{HD_PLAYER_TOOL, (folder / "child.script").string(),
                                           "--data",       DataFolder().string(),
                                           "--content",    (SourceDir() / "content").string(),
                                           "--clock",      std::to_string(clock.count())};
        if (against == ChildServer::ThisOne)
            arguments.insert(arguments.end(), {"--server", server_->Url(), "--resources", server_->ResourceUrl()});
        const int exitCode = testsupport::RunProgram(arguments, folder / "child.out", {}, kToolSeconds);
        std::stringstream text;
        text << std::ifstream(folder / "child.out").rdbuf();
        printed = text.str();
        return exitCode;
    }

    localserver::LocalGameServer& Server() { return server_->Server(); }
    localserver::LocalServerHost& Host() { return server_->Host(); }

    // The embedded server stopped, `whileStopped` run on its state folder, and a new server started there
    // (its record empty), as the executable's next start finds it.
    void RestartServer(const std::function<void(const std::filesystem::path& stateFolder)>& whileStopped) {
        const std::filesystem::path folder = EmbeddedGameServer::StateFolderBeside(DataFolder());
        server_.reset();
        whileStopped(folder);
        server_.emplace(folder, SourceDir() / "content");
        server_->Server().SetRecording(true);
    }

    // The paths of the resource side's GETs below its platform folder ("Version.1.txt", "v1_0_0/ui/login.ab",
    // "DynRes/models/room_living.ab") among its requests from the `from`-th on; the design pictures are not
    // among them.
    std::vector<std::string> ResourceFetches(size_t from = 0) {
        const std::string folder = std::string(EmbeddedGameServer::kResourcePrefix) + "/" +
                                   localserver::ResourceRelease::kPlatform + "/";
        const std::vector<localserver::ResourceCall> all = Server().ResourceRequests();
        std::vector<std::string> fetches;
        for (size_t index = from; index < all.size(); ++index) {
            const std::string& path = all[index].path;
            if (all[index].method == "GET" && path.starts_with(folder)) fetches.push_back(path.substr(folder.size()));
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
        for (const auto& call : server_->Server().Requests()) types.push_back(call.typeName);
        return types;
    }

    engine::Ref<MyMain> main_;
    testsupport::ScriptedPlayer player_;

private:
    static constexpr std::chrono::seconds kToolSeconds{120};

    // A start begins as in a new process: the app's version not yet checked in this run.
    static void ForgetWhatAnEarlierStartInThisProcessLeft() { UIGameLoadController::versionChecked = false; }

    std::string packageFolder_;
    std::optional<EmbeddedGameServer> server_;
};
