/*
 * Points the game's settings at a test's own resource server by editing a private copy of the
 * shipped files. The copy and the edit come first, then the folder switch, then the reset of the
 * cached assets, so the next read finds the new URL.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/settings/AssetConfigController.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/HomeRoomConfigController.h"
#include "assets/settings/SettingsAsset.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Application.h"
#include "platform/json/Json.h"
#include "support/SourceDir.h"

// The shipped built-in resources copied to `builtin` with `url` as the resource server, made the built-in
// folder; the settings assets read afresh.
class ResourceServerSettings {
public:
    // The copy throws if `builtin` already holds the files, so pass a fresh folder for each use.
    static void Use(const std::filesystem::path& builtin, const std::string& url) {
        std::filesystem::copy(SourceDir() / "content/builtin", builtin, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = builtin / "Settings/ConfigurationController.json";
        const auto bytes = engine::FileBytes::Read(file);
        // A failed assertion leaves only this function: the caller runs on, with the old folder
        // still set.
        ASSERT_TRUE(bytes);
        auto settings = engine::json::Parse(std::string(bytes->begin(), bytes->end()));
        settings["Res_Server_URL_Beta"] = url;
        const std::string text = settings.dump();
        engine::FileBytes::Write(file, engine::crypto::Bytes(text.begin(), text.end()));
        engine::Application::SetBuiltinResourcesPath(builtin.string());
        Forget();
    }
    static void Forget() {
        SettingsAsset<ConfigurationController>::Reset();
        SettingsAsset<AssetConfigController>::Reset();
        SettingsAsset<HomeRoomConfigController>::Reset();
    }
};
