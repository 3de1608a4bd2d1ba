#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/bundles/EncryptDecrypt.h"
#include "plugins/config/PluginsInfoManager.h"
#include "support/SettingsFixture.h"

// The shipped settings' cipher key, with the built-in resources in an empty folder of the test, where
// the plug-in configuration is written.
class PluginConfigFixture : public SettingsFixture {
protected:
    PluginConfigFixture() {
        EncryptDecrypt::Init();
        std::filesystem::create_directories(BuiltinFolder());
        engine::Application::SetBuiltinResourcesPath(BuiltinFolder().string());
    }

    std::filesystem::path BuiltinFolder() const { return DataFolder() / "builtin"; }

    // The configuration file holding `text` as it stands.
    void WriteRawConfig(const std::string& text) const {
        std::ofstream(BuiltinFolder() / Mirelkit::PluginsInfoManager::kFileName, std::ios::binary) << text;
    }
    // The configuration file holding `json`, enciphered.
    void WriteConfigJson(const std::string& json) const { WriteRawConfig(*EncryptDecrypt::Encrypt(json)); }

    template <class... Records>
    void SaveRecords(const std::shared_ptr<Records>&... records) const {
        Mirelkit::PluginConfigInfo info;
        (info.Set(records->pluginName, records), ...);
        Mirelkit::PluginsInfoManager::SaveToResourceJson(info);
    }
};
