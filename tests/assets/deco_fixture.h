/*
 * Lets tests run the decoration asset services against a loopback resource server. The constructor
 * writes settings that point at the server, clears the shared managers, registers the services and
 * hooks the analytics, whose events collect in a list. A test then packs a bundle with a Serve
 * helper, asks for it by the matching URL helper, and collects callbacks in a Received object
 * while frames advance. The destructor removes the global hooks again, since they can refer to a
 * fixture that is about to go.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BundlePacker.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/EncryptDecrypt.h"
#include "assets/deco/PathManager.h"
#include "assets/download/AssetAnalyticsHook.h"
#include "assets/download/DownloadManager.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "assets/pictures/BackStageDownLoadSources.h"
#include "assets/pictures/OnlineImgManager.h"
#include "download_fixture.h"
#include "framework/RoutineManager.h"
#include "framework/Texture2DFactory.h"
#include "framework/device/DeviceHelper.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "support/SettingsFixture.h"

// Calls a function every frame (drives subsystems that the subsystem manager would update).
class FrameTicker : public engine::Component {
public:
    std::function<void(float)> tick;

protected:
    void OnFrame(float deltaTime) override {
        // The function may be unset, and calling an empty std::function would throw.
        if (tick) tick(deltaTime);
    }
};

// A download fixture with the decoration services registered as at start-up (routines, the plain download
// queue ticked every frame, the texture factory, NewDecoAssetManager) and decoration bundles packed with
// the bundle packer from tests/assets/deco_content onto the resource server's "DynRes".
class DecoFixture : public DownloadFixture {
protected:
    DecoFixture() {
        // The server's address is known only at run time, so the settings file is written here. It
        // has to exist before ResetSettings, so that the settings read afterwards name this
        // server.
        WriteFile(BuiltinFolder() / "Settings/ConfigurationController.json",
                  R"({"Res_Server_URL_Beta":")" + server.Url("/") + R"(","EncryptDecryptKey":"deco-test-key-16"})");
        ResetSettings();
        // These managers outlive a test, so whatever an earlier one left in them is dropped before
        // the services start.
        ResetSingletons();
        routines.Init();
        routines.ToGlobal();
        downloads.ToGlobal();
        textures.ToGlobal();
        manager.Init();
        manager.ToGlobal();
        auto host = engine::SceneObject::Create("ticker");
        // The lambda refers to this fixture's queue, so the ticker must not run once the fixture
        // is gone.
        host->AddComponent<FrameTicker>()->tick = [this](float dt) { downloads.Update(dt); };
        // Keeps just the event type and the first data string, which is all the tests compare.
        AssetAnalyticsHook::Install([this](AssetAnalyticsHook::GameEventType type, AssetAnalyticsHook::GamePosition,
                                           const std::string&, const std::string& data1, const std::string&,
                                           const std::string&, uint64_t, bool) {
            events.push_back({type, data1});
        });
    }

    ~DecoFixture() override {
        // The installed function captures this fixture. It is removed before the members are
        // destroyed, or a late event would write into a dead list.
        AssetAnalyticsHook::Install(nullptr);
        MirelSDK::DeviceHelper::SetReachabilityProvider(nullptr);
        BackStageDownLoadSources::Install({});
        ResetSingletons();
    }

    static void ResetSingletons() {
        BackStageDownLoadManager::Instance().Reset();
        OnlineImgManager::Instance().Reset();
    }

    // The defaulted comparison lets matchers compare whole events.
    struct Event {
        AssetAnalyticsHook::GameEventType type;
        std::string data1;
        bool operator==(const Event&) const = default;
    };

    static std::filesystem::path Unpacked(const std::string& file) {
        return SourceDir() / "tests/assets/deco_content" / file;
    }
    static std::string Fixture(const std::string& file) { return ReadFile(Unpacked(file)); }

    // Packs the files into the bundle "<folder>/<name>.ab" below `output`; returns the bundle's MD5.
    std::string Pack(const std::string& folder, const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& files,
                     const std::filesystem::path& output) {
        // Each call packs from a new numbered folder, so files of an earlier bundle are not packed
        // a second time into this output.
        const std::filesystem::path content = DataFolder() / ("content_" + std::to_string(++packs_));
        for (const auto& [file, bytes] : files) WriteFile(content / folder / name / file, bytes);
        // The content folder holds this one bundle, so the first result is the one wanted.
        return bundlepack::BundlePacker::Pack({content, output, {}}).front().hash;
    }
    // The JSON names its texture without an extension, so both files must share the bundle's name
    // for the sprite to find its picture.
    static std::vector<std::pair<std::string, std::string>> SpriteFiles(const std::string& name) {
        return {{name + ".png", Fixture("item.png")},
                {name + ".json", R"({"kind": "sprite", "texture": ")" + name + R"("})"}};
    }
    // A sprite bundle on the server at DynRes/ui/remotedyn/<name>.ab; its MD5.
    std::string ServeSprite(const std::string& name) {
        return Pack("ui/remotedyn", name, SpriteFiles(name), ServerFolder() / "android/DynRes");
    }
    // The model bundle DynRes/scene/remotedyn/<name>.ab.
    std::string ServeModel(const std::string& name) {
        return Pack("scene/remotedyn", name, {{name + ".json", Fixture("chair.json")}},
                    ServerFolder() / "android/DynRes");
    }
    // This relative path serves both as the cache key and as the file's place below the download
    // folder.
    static std::string SpritePath(const std::string& name) { return "ui/remotedyn/" + name + ".ab"; }
    static std::string SpriteUrl(const std::string& name) { return PathManager::GetFullUrlFormResPath(SpritePath(name)); }
    static std::string ModelUrl(const std::string& name) {
        return PathManager::GetFullUrlFormResPath("scene/remotedyn/" + name + ".ab");
    }
    std::filesystem::path LocalFile(const std::string& relativePath) const { return DownloadFolder() / relativePath; }
    // Every request to the path, HEAD and GET alike.
    std::size_t RequestCount(const std::string& path) const { return server.RequestsTo(path).size(); }

    // Records every call of a resource callback.
    struct Received {
        std::vector<std::shared_ptr<engine::Object>> assets;
        ResObject::ReadyCallback Record() {
            return [this](const std::shared_ptr<engine::Object>& asset) { assets.push_back(asset); };
        }
    };

    // The provider answers 2 for Wi-Fi and 1 otherwise. It is global and stays in place until the
    // destructor removes it.
    static void UseWifi(bool wifi) {
        MirelSDK::DeviceHelper::SetReachabilityProvider([wifi] { return wifi ? 2 : 1; });
    }

    // Members are destroyed in reverse order, so the manager goes before the textures, the
    // download queue and the routines.
    RoutineManager routines;
    CustomDownloadSubsystem downloads;
    Texture2DFactory textures;
    NewDecoAssetManager manager;
    std::vector<Event> events;

private:
    int packs_ = 0;
};
