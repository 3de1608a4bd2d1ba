#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/settings/AssetConfigController.h"
#include "assets/settings/AssetConfigControllerNew.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/HomeRoomConfigController.h"
#include "assets/settings/SettingsAsset.h"
#include "platform/engine/Application.h"
#include "support/EngineFixture.h"

// The source tree: $HD_SOURCE_DIR (set by CTest), else the first folder up from here holding content/.
inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("HD_SOURCE_DIR")) return dir;
    std::filesystem::path folder = std::filesystem::current_path();
    for (int up = 0; up < 8 && !std::filesystem::exists(folder / "content/builtin"); ++up)
        folder = folder.parent_path();
    return folder;
}

// An engine test whose built-in resources are the shipped content/builtin (or another folder); the held
// settings assets are loaded again in every test.
class SettingsFixture : public EngineFixture {
protected:
    SettingsFixture() : previous_(engine::Application::BuiltinResourcesPath()) {
        UseBuiltinFolder(SourceDir() / "content/builtin");
    }
    ~SettingsFixture() override {
        ForgetSettings();
        engine::Application::SetBuiltinResourcesPath(previous_);
    }

    void UseBuiltinFolder(const std::filesystem::path& folder) {
        engine::Application::SetBuiltinResourcesPath(folder.string());
        ForgetSettings();
    }

    static void ForgetSettings() {
        SettingsAsset<ConfigurationController>::Reset();
        SettingsAsset<AssetConfigController>::Reset();
        SettingsAsset<AssetConfigControllerNew>::Reset();
        SettingsAsset<HomeRoomConfigController>::Reset();
    }

private:
    std::string previous_;
};
