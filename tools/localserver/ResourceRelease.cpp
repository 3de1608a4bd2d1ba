/*
 * Builds the app package, the built-in resources and the served release from one content folder.
 * Build packs the content once, and the resulting bundle list drives the rest: the initial
 * packet's version file, the release's copies and the release's own version file. One bundle is
 * rebuilt instead of copied, so that the release differs from the package. The version and bundle
 * groups come from the AssetConfigController singleton, which must hold the loaded settings before
 * Build runs.
 */
#include "ResourceRelease.h"

#include <algorithm>
#include <string>
#include <vector>

#include "BundlePacker.h"
#include "VersionFileWriter.h"
#include "assets/bundles/EncryptDecrypt.h"
#include "assets/settings/AssetConfigController.h"
#include "platform/assets/BundleImage.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Texture2D.h"
#include "platform/json/Json.h"

namespace localserver {

namespace {

namespace fs = std::filesystem;
using bundlepack::PackedBundle;

void WriteText(const fs::path& file, const std::string& text) {
    engine::FileBytes::Write(file, engine::crypto::AsBytes(text));
}

// Turns a failed read into an exception with the path and the reason, so Build stops there instead
// of going on with missing content.
engine::crypto::Bytes ReadBytes(const fs::path& file) {
    std::string error;
    auto bytes = engine::FileBytes::Read(file, &error);
    if (!bytes) throw std::runtime_error("cannot read " + file.string() + ": " + error);
    return std::move(*bytes);
}

std::string ReadText(const fs::path& file) {
    return engine::crypto::ToText(ReadBytes(file));
}

void CopyFile(const fs::path& from, const fs::path& to) {
    // Bundle names can hold folders, as "ui/login.ab" does, so the parent is made first. The copy
    // throws when the target exists, which is why Build empties its folders beforehand.
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to);
}

// The packed bundle rebuilt below `folder` with the text asset `mark` = `text` added to its assets.
PackedBundle WriteMarkedCopy(const PackedBundle& bundle, const fs::path& packedFile, const fs::path& folder,
                             const std::string& mark, const std::string& text) {
    // The packed file is encrypted, so it is decrypted before its index can be parsed.
    const engine::crypto::Bytes image = *EncryptDecrypt::DecryptBytes(ReadBytes(packedFile));
    const engine::BundleImage::Parsed parsed = engine::BundleImage::Parse(image);
    engine::BundleWriter writer(parsed.index.name);
    for (const std::string& dependency : parsed.index.dependencies) writer.AddDependency(dependency);
    // Asset offsets count from the start of the payload: with a payload start of 100, an asset at
    // offset 20 is read from byte 120 of the image. The views point into `image`, which must stay
    // alive until the writer has built the new bundle.
    for (const engine::BundleAssetEntry& asset : parsed.index.assets) {
        writer.AddAsset(
            asset.name, asset.kind,
            engine::crypto::ByteView(image).subspan(parsed.payloadStart + asset.offset, asset.size));
    }
    writer.AddAsset(mark, engine::AssetKind::Text, engine::crypto::AsBytes(text));
    return bundlepack::BundlePacker::WriteImage(bundle.name, bundle.dependencies, writer.Build(), folder);
}

// The content's built-in resources, with the version file of the package's initial packet.
void WriteBuiltin(const fs::path& content, const fs::path& builtin,
                  const std::vector<PackedBundle>& package) {
    const AssetConfigController& settings = AssetConfigController::Instance();
    // A recursive copy creates `builtin` itself but not the folders above it, so its parent must
    // exist by now.
    fs::copy(content / ResourceRelease::kBuiltin, builtin, fs::copy_options::recursive);
    std::vector<PackedBundle> initialPacket;
    // One matching group is enough, and a bundle that several groups claim is still added once.
    std::ranges::copy_if(package, std::back_inserter(initialPacket), [&](const PackedBundle& bundle) {
        return std::ranges::any_of(settings.Groups,
                                   [&](const auto& group) { return group.IsInInitialPacket(bundle.name); });
    });
    // The content may bring a version file of its own, which the copy above carried along. It
    // makes way for one that describes this package; removing a file that is not there is no
    // error.
    fs::remove(builtin / ResourceRelease::kBuiltinVersionFile);
    WriteText(builtin / ResourceRelease::kBuiltinVersionFile,
              bundlepack::VersionFileWriter::Write(settings.RootVersion, settings.Groups, initialPacket,
                                                   "Default"));
}

// The rows of the content's table `file`.
engine::json::Json ReadTable(const fs::path& content, const std::string& file) {
    return engine::json::Parse(ReadText(content / "configs" / file));
}

// A small JPEG picture.
engine::crypto::Bytes SmallPicture() {
    const std::vector<uint8_t> jpg = engine::Texture2D(2, 2).EncodeToJPG();
    return {jpg.begin(), jpg.end()};
}

// The 2D picture of every item of the catalogue, as the client loads it: a bundle at the picture's name
// that holds the sprite of that name, over `picture`.
void WriteItemPictures(const fs::path& content, const fs::path& dynRes,
                       const engine::crypto::Bytes& picture) {
    for (const auto& row : ReadTable(content, ResourceRelease::kItemTable)) {
        const std::string name = row.value("Item_2DRes", "");
        // A row without a picture name, or with an empty one, gets no bundle.
        if (name.empty()) continue;
        // The texture and the sprite share one name and differ in kind, and the sprite's JSON
        // refers to the texture by that name. The name goes into the JSON unescaped, so it must
        // not hold quotes or backslashes.
        engine::BundleWriter writer(name);
        writer.AddAsset(name, engine::AssetKind::Texture, picture);
        writer.AddAsset(name, engine::AssetKind::Sprite,
                        engine::crypto::AsBytes(R"({"kind": "sprite", "texture": ")" + name + R"("})"));
        bundlepack::BundlePacker::WriteImage(name, {}, writer.Build(), dynRes);
    }
}

// The background picture of every promotion pack, at the path its table names: `picture`.
void WritePackBackgrounds(const fs::path& content, const fs::path& dynRes,
                          const engine::crypto::Bytes& picture) {
    for (const char* table : ResourceRelease::kPackTables) {
        for (const auto& row : ReadTable(content, table)) {
            const std::string path = row.value("BackGroundPicUrl", "");
            if (!path.empty()) engine::FileBytes::Write(dynRes / path, picture);
        }
    }
}

}  // namespace

void ResourceRelease::Build(const fs::path& content, const Folders& out) {
    // All three folders are emptied before anything is written. A failure further down throws and
    // leaves them partly filled.
    fs::remove_all(out.package);
    fs::remove_all(out.resources);
    fs::remove_all(out.builtin);
    const fs::path packet = out.package / kPlatform;
    // The two folders left out are handled apart: the built-in one is copied by WriteBuiltin, and
    // the path map is read from "streaming" at the end.
    const auto bundles = bundlepack::BundlePacker::Pack({content, packet, {kBuiltin, "streaming"}});
    WriteBuiltin(content, out.builtin, bundles);

    const AssetConfigController& settings = AssetConfigController::Instance();
    const fs::path platform = out.resources / kPlatform;
    const fs::path release = platform / settings.RootVersion;
    // The slash keeps a folder whose name merely begins with "models" from matching.
    const std::string modelPrefix = std::string(kModels) + "/";
    std::vector<PackedBundle> released;
    for (const auto& bundle : bundles) {
        // The entry added here describes the rebuilt file, not the packaged one, so the release's
        // version file agrees with the bundle beside it.
        if (bundle.name == kNewerBundle) {
            released.push_back(WriteMarkedCopy(bundle, packet / bundle.name, release, kNewerBundleMark,
                                               settings.RootVersion));
            continue;
        }
        released.push_back(bundle);
        CopyFile(packet / bundle.name, release / bundle.name);
        // Models are served a second time outside the versioned folder: "models/chair.ab" also
        // lands in DynRes/models/chair.ab.
        if (bundle.name.starts_with(modelPrefix))
            CopyFile(packet / bundle.name, DynResFolder(out.resources) / bundle.name);
    }
    WriteText(
        platform / ("Version." + settings.VersionCode + ".txt"),
        bundlepack::VersionFileWriter::Write(settings.RootVersion, settings.Groups, released, "Default"));

    const engine::crypto::Bytes picture = SmallPicture();
    WriteItemPictures(content, DynResFolder(out.resources), picture);
    WritePackBackgrounds(content, DynResFolder(out.resources), picture);

    // The package, the release and the checksum use the same text, so the MD5 matches both copies
    // of the map.
    const std::string pathMap = ReadText(content / "streaming" / kPathMap);
    WriteText(packet / kPathMap, pathMap);
    WriteText(release / kPathMap, pathMap);
    WriteText(release / kPathMapChecksum, engine::crypto::Hash::Md5Hex(pathMap));
}

}  // namespace localserver
