/*
 * Redirects the engine's global built-in resources path for the length of one test and puts the
 * earlier path back afterwards, dropping the held settings at each switch so that none read from
 * one folder outlives it.
 */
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
#include "support/SourceDir.h"

// An engine test whose built-in resources are the shipped content/builtin (or another folder); the held
// settings assets are loaded again in every test.
class SettingsFixture : public EngineFixture {
protected:
    // The initializer reads the path before the body replaces it; the destructor restores that
    // value even if a test switches folders again.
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

    // Each settings type is reset by its own call, so a type not listed here keeps its held asset
    // across tests.
    static void ForgetSettings() {
        SettingsAsset<ConfigurationController>::Reset();
        SettingsAsset<AssetConfigController>::Reset();
        SettingsAsset<AssetConfigControllerNew>::Reset();
        SettingsAsset<HomeRoomConfigController>::Reset();
    }

private:
    std::string previous_;
};
