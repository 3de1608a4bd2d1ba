/*
 * Gives download tests an engine whose resource server, built-in settings and package folder all
 * sit in the test's own data folder. The constructor starts the server, writes settings JSON that
 * holds the server's URL, and subscribes a handler that copies each DownloadFileEvent into
 * `stages`. Tests put files on the server with Serve, let the downloads run, then compare the
 * disk, the server's request log and the recorded stages. The engine paths and the settings are
 * shared beyond one test, so the destructor puts the old paths back and resets the settings again.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/bundles/FilePathTools.h"
#include "assets/settings/AssetConfigController.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/HomeRoomConfigController.h"
#include "assets/settings/SettingsAsset.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/DownloadFileEvent.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Application.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

// An engine with a loopback resource server: the built-in resources (settings pointing at the server, and
// whatever a test adds), the app package folder and the server's files all live in the test's data folder.
// Resource base: <server>/android; remote bundles under <server folder>/android/<version>/.
class DownloadFixture : public EngineFixture {
public:
    struct Stage {
        std::string name;
        std::string stage;
        int bytes;
        std::string data;
        bool operator==(const Stage&) const = default;
    };

protected:
    // The old engine paths are read in the initializer list, before the body overwrites them. The
    // server is started before the settings are written, because the JSON embeds its URL.
    DownloadFixture()
        : previousBuiltin_(engine::Application::BuiltinResourcesPath()),
          previousStreaming_(engine::Application::StreamingAssetsPath()) {
        ResetSettings();
        engine::Application::SetBuiltinResourcesPath(BuiltinFolder().string());
        engine::Application::SetStreamingAssetsPath(PackageFolder().string());
        server.ServeFolder(ServerFolder());
        server.Start();
        WriteFile(BuiltinFolder() / "Settings/ConfigurationController.json",
                  R"({"Res_Server_URL_Beta":")" + server.Url("/") + R"("})");
        WriteFile(BuiltinFolder() / "Settings/AssetConfigController.json", R"({"VersionCode":"7"})");
        WriteFile(BuiltinFolder() / "versionfile/Version.txt", R"({"Version":"v1_0_0","ResGroups":{}})");
        // The handler captures `this` and writes to `stages`, so it must be unsubscribed before
        // the fixture's members are destroyed.
        stageHandler_ = MirelSDK::EventManager::Instance().Subscribe<MirelSDK::SDKEvents::DownloadFileEvent>(
            [this](const MirelSDK::SDKEvents::DownloadFileEvent& event) {
                stages.push_back({event.name, event.stage, event.bytesDownloaded, event.data});
            });
    }

    // Unsubscribing comes first, so that no event reaches this object during the rest of the
    // teardown.
    ~DownloadFixture() override {
        MirelSDK::EventManager::Instance().Unsubscribe<MirelSDK::SDKEvents::DownloadFileEvent>(stageHandler_);
        server.Stop();
        engine::Application::SetBuiltinResourcesPath(previousBuiltin_);
        engine::Application::SetStreamingAssetsPath(previousStreaming_);
        ResetSettings();
    }

    // Runs at both ends of a test, so that settings read under one test's folders do not carry
    // over into the next.
    static void ResetSettings() {
        SettingsAsset<ConfigurationController>::Reset();
        SettingsAsset<AssetConfigController>::Reset();
        SettingsAsset<HomeRoomConfigController>::Reset();
    }

    std::filesystem::path BuiltinFolder() const { return DataFolder() / "builtin"; }
    std::filesystem::path PackageFolder() const { return DataFolder() / "package"; }
    std::filesystem::path ServerFolder() const { return DataFolder() / "server"; }
    std::filesystem::path DownloadFolder() const { return FilePathTools::DownloadFolder(); }

    // A file the resource server serves at /android/<relative>.
    void Serve(const std::string& relative, const std::string& content) {
        WriteFile(ServerFolder() / "android" / relative, content);
    }
    std::string ServerPath(const std::string& relative) const { return "/android/" + relative; }

    // Creates missing parent folders, and writes in binary mode so that sizes and MD5s match the
    // string exactly.
    static void WriteFile(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string, so a test that must tell missing from
    // empty has to check for existence too.
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string Md5(const std::string& content) { return engine::crypto::Hash::Md5Hex(content); }
    // Bytes that differ at every position, so a wrong range or order shows in the MD5.
    static std::string Pattern(std::size_t size) {
        // The i / 251 term keeps the bytes from repeating every 256 positions: byte 0 is 0, while
        // byte 256 is (33536 + 1) & 0xff = 1. A block shifted by 256 bytes would therefore not
        // pass unnoticed.
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
        return bytes;
    }

    // Keeps the order in which the events arrived, so front() and back() are the first and the
    // last attempt.
    std::vector<Stage> StagesOf(const std::string& stage) const {
        std::vector<Stage> found;
        for (const Stage& s : stages) {
            if (s.stage == stage) found.push_back(s);
        }
        return found;
    }

    testsupport::LoopbackServer server;
    std::vector<Stage> stages;

private:
    std::string previousBuiltin_;
    std::string previousStreaming_;
    // Kept because Unsubscribe needs the same handler that Subscribe returned.
    std::shared_ptr<MirelSDK::IEventHandler<MirelSDK::SDKEvents::DownloadFileEvent>> stageHandler_;
};
