#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BundlePacker.h"
#include "VersionFileWriter.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/resources/ResourcesManager.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "support/SettingsFixture.h"

// Bundles packed from a content folder the test writes, listed in a built-in version file (with test
// build settings beside it), and a
// resource manager on a host object. The version manager is created on first use from that file, so
// Pack() comes before the first load. Time runs in one-second frames (Wait).
class ResourcesFixture : public SettingsFixture {
protected:
    using ResourcesManager = MirelSDK::ResourcesManager;

    static constexpr const char* kBundleKey = "resources-test-k";

    ResourcesFixture() {
        WriteBuiltin("Settings/ConfigurationController.json", std::string(R"({"EncryptDecryptKey": ")") + kBundleKey + "\"}");
        WriteBuiltin("Settings/AssetConfigController.json", "{}");
        UseBuiltinFolder(Builtin());
    }

    std::filesystem::path Builtin() const { return DataFolder() / "builtin"; }
    std::filesystem::path Content() const { return DataFolder() / "content"; }

    void Write(const std::string& relative, const std::string& text) const {
        engine::FileBytes::Write(Content() / relative, engine::crypto::AsBytes(text));
    }
    // The folder's bundle depends on `bundles`.
    void DependsOn(const std::string& folder, const std::vector<std::string>& bundles) const {
        std::string list;
        for (const std::string& bundle : bundles) list += (list.empty() ? "\"" : ",\"") + bundle + "\"";
        Write(folder + "/.bundle.json", "{\"dependencies\": [" + list + "]}");
    }
    // A file of the shared asset fixtures copied into the content folder.
    void CopyFixture(const std::string& from, const std::string& to) const {
        std::filesystem::create_directories((Content() / to).parent_path());
        std::filesystem::copy_file(SourceDir() / "tests/assets/fixture_content" / from, Content() / to);
    }

    // Packs the content folder into the download folder and lists every bundle but `unlisted` in the
    // built-in version file.
    void Pack(const std::vector<std::string>& unlisted = {}) const {
        auto packed = bundlepack::BundlePacker::Pack({Content(), FilePathTools::DownloadFolder(), {}});
        std::erase_if(packed,
                      [&](const auto& bundle) { return std::ranges::count(unlisted, bundle.name) > 0; });
        WriteVersionFile(bundlepack::VersionFileWriter::Write("v1_0_0", {}, packed, "Default"));
    }
    // The shipped build settings with this fixture's bundle key, so that the save's cipher keys are the
    // shipped ones; forgets the settings read so far.
    void UseShippedBuildSettings() {
        const auto shipped =
            engine::FileBytes::Read(SourceDir() / "content/builtin/Settings/ConfigurationController.json").value();
        auto settings = engine::json::Parse(engine::crypto::ToText(shipped));
        settings["EncryptDecryptKey"] = kBundleKey;
        WriteBuiltin("Settings/ConfigurationController.json", settings.dump());
        ForgetSettings();
    }
    void WriteVersionFile(const std::string& text) const { WriteBuiltin("versionfile/Version.txt", text); }
    void WriteBuiltin(const std::string& relative, const std::string& text) const {
        engine::FileBytes::Write(Builtin() / relative, engine::crypto::AsBytes(text));
    }

    ResourcesManager& Resources() {
        if (!resources_)
            resources_ = engine::SceneObject::Create("SDK host")->AddComponent<ResourcesManager>();
        return *resources_;
    }
    bool IsOpen(const std::string& bundle) { return Resources().AssetBundleCache.Find(bundle) != nullptr; }
    int Holds(const std::string& bundle) {
        const auto* entry = Resources().AssetBundleCache.Find(bundle);
        return entry ? entry->RefCount : 0;
    }
    std::vector<std::string> OpenBundles() {
        std::vector<std::string> names;
        for (const auto& [name, entry] : Resources().AssetBundleCache.onMemoryAssetbundleDictionary)
            names.push_back(name);
        std::ranges::sort(names);
        return names;
    }

    void Wait(int seconds) { Frames(seconds, 1.0f); }

private:
    engine::Ref<ResourcesManager> resources_;
};
