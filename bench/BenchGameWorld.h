/*
 * Sets up the engine, tables, save, analytics and player state in the constructor and takes them
 * down in the destructor, so a benchmark needs only one local object. The paths are set before the
 * engine is built, and the table loader before the table location. One frame runs before
 * DataVisiter and UserData are published. The paths, loader and reachability are static, so two
 * worlds alive at once would overwrite each other's.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "BenchTempFolder.h"
#include "analytics/BIManager.h"
#include "assets/tables/TableManager.h"
#include "game/DataVisiter.h"
#include "game/player/UserData.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

// A fresh engine whose tables come from content/configs, with DataVisiter and UserData published, the save
// ready, analytics started and no network; removed again at the end.
class BenchGameWorld {
public:
    BenchGameWorld() {
        const std::filesystem::path sourceRoot = HD_SOURCE_DIR;
        engine::Application::SetPersistentDataPath(folder_.Path().string());
        engine::Application::SetBuiltinResourcesPath((sourceRoot / "content/builtin").string());
        engine_ = std::make_unique<engine::Engine>();
        ReadTablesFromContent();
        MirelSDK::TableManager::Instance()->InitLocation("configs");
        MirelSDK::APIEnvironment::Reachability = [] { return 0; };
        MirelSDK::APIManager::Instance();
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
        MirelSDK::BIManager::Instance();
        engine_->RunFrames(1);
        dataVisiter_->ToGlobal();
        userData_->ToGlobal();
    }
    ~BenchGameWorld() {
        MirelSDK::TableManager::SetTextAssetLoader(nullptr);
        userData_.reset();
        dataVisiter_.reset();
        engine_.reset();
        MirelSDK::APIEnvironment::Reset();
    }

    // The table loader reads content/configs; a benchmark whose resource manager took the loader over
    // hands it back with this.
    static void ReadTablesFromContent() {
        // The path comes without its extension: "configs/room" reads content/configs/room.json.
        // When the read yields no bytes the loader returns null.
        MirelSDK::TableManager::SetTextAssetLoader([](const std::string& path) -> std::shared_ptr<engine::TextAsset> {
            auto bytes = engine::FileBytes::Read(std::filesystem::path(HD_SOURCE_DIR) / "content" / (path + ".json"));
            return bytes ? std::make_shared<engine::TextAsset>(path, std::move(*bytes), true) : nullptr;
        });
    }

    engine::Engine& Engine() { return *engine_; }
    UserData& User() { return *userData_; }

private:
    // Declared first and so destroyed last: the data folder is still there while the engine is
    // taken down.
    BenchTempFolder folder_{"hd-bench-game"};
    std::unique_ptr<engine::Engine> engine_;
    // This and userData_ are built before the constructor body runs, hence before the engine
    // exists.
    std::unique_ptr<DataVisiter> dataVisiter_ = std::make_unique<DataVisiter>();
    std::unique_ptr<UserData> userData_ = std::make_unique<UserData>();
};
