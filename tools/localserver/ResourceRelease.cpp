#include "ResourceRelease.h"

#include "BundlePacker.h"
#include "VersionFileWriter.h"
#include "assets/settings/AssetConfigController.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Hash.h"

namespace localserver {

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text) {
    engine::FileBytes::Write(file, engine::crypto::AsBytes(text));
}

std::string ReadText(const fs::path& file) {
    std::string error;
    const auto bytes = engine::FileBytes::Read(file, &error);
    if (!bytes) throw std::runtime_error("cannot read " + file.string() + ": " + error);
    return engine::crypto::ToText(*bytes);
}

void CopyFile(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to);
}

}  // namespace

void ResourceRelease::Build(const fs::path& content, const Folders& out) {
    fs::remove_all(out.package);
    fs::remove_all(out.resources);
    const fs::path packet = out.package / kPlatform;
    const auto bundles = bundlepack::BundlePacker::Pack({content, packet, {"builtin", "streaming"}});

    const AssetConfigController& settings = AssetConfigController::Instance();
    const fs::path platform = out.resources / kPlatform;
    const fs::path release = platform / settings.RootVersion;
    const std::string modelPrefix = std::string(kModels) + "/";
    for (const auto& bundle : bundles) {
        CopyFile(packet / bundle.name, release / bundle.name);
        if (bundle.name.starts_with(modelPrefix))
            CopyFile(packet / bundle.name, DynResFolder(out.resources) / bundle.name);
    }
    WriteText(
        platform / ("Version." + settings.VersionCode + ".txt"),
        bundlepack::VersionFileWriter::Write(settings.RootVersion, settings.Groups, bundles, "Default"));

    const std::string pathMap = ReadText(content / "streaming" / kPathMap);
    WriteText(packet / kPathMap, pathMap);
    WriteText(release / kPathMap, pathMap);
    WriteText(release / kPathMapChecksum, engine::crypto::Hash::Md5Hex(pathMap));
}

}  // namespace localserver
