/*
 * Turns a content folder into enciphered bundle files and makes renamed copies of them for
 * activities. Pack groups the files by folder, and WriteBundle then builds each plain image, which
 * is loaded back as a check, before WriteImage enciphers it, stores it and records its hash and
 * CRC. CopyActivityFiles runs afterwards, on the list Pack returned and the files it wrote. Bad
 * content is reported as PackError; bundles written before the failure stay in the output folder.
 */
#include "BundlePacker.h"

#include <zlib.h>

#include <algorithm>

#include "assets/bundles/AssetAddress.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/EncryptDecrypt.h"
#include "assets/bundles/FilePathTools.h"
#include "platform/assets/AssetFile.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/BundleImage.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/AudioClip.h"
#include "platform/json/Json.h"

namespace fs = std::filesystem;
using engine::crypto::Bytes;

namespace bundlepack {

namespace {

constexpr const char* kFolderManifest = ".bundle.json";

// Tests each segment and not just the file name, so "ui/.tmp/a.png" is hidden through its folder.
// An empty path, the parent of a file directly in the content folder, is not hidden.
bool IsHidden(const fs::path& relative) {
    for (const fs::path& segment : relative) {
        if (segment.string().starts_with(".")) return true;
    }
    return false;
}

bool IsSkipped(const fs::path& relative, const std::vector<std::string>& skipFolders) {
    // Looks at the first segment alone and respects case: with "builtin" to skip, "builtin/a.png"
    // is left out but "ui/builtin/a.png" is packed. The path must not be empty, as begin() is
    // dereferenced.
    const std::string top = relative.begin()->string();
    return std::find(skipFolders.begin(), skipFolders.end(), top) != skipFolders.end();
}

// The bundle of the assets of `folder` (relative to the content folder): its key followed by ".ab".
std::string BundleNameOf(const fs::path& folder) {
    return AssetAddress::KeyOf(folder.generic_string()) + ".ab";
}

bool LoadsAs(engine::Bundle& bundle, const std::string& name, engine::AssetKind kind) {
    switch (kind) {
        case engine::AssetKind::Text:
        case engine::AssetKind::Bytes:
            return bundle.LoadAsset<engine::TextAsset>(name) != nullptr;
        case engine::AssetKind::Texture:
            return bundle.LoadAsset<engine::Texture>(name) != nullptr;
        case engine::AssetKind::Sprite:
            return bundle.LoadAsset<engine::Sprite>(name) != nullptr;
        case engine::AssetKind::SpriteAtlas:
            return bundle.LoadAsset<engine::SpriteAtlas>(name) != nullptr;
        case engine::AssetKind::AudioClip:
            return bundle.LoadAsset<engine::AudioClip>(name) != nullptr;
        case engine::AssetKind::Template:
            return bundle.LoadAsset<engine::Template>(name) != nullptr;
    }
    // Reached by a kind without a case above, which CheckLoads then reports as an asset that does
    // not load. A new kind needs its own case here.
    return false;
}

// Every asset of the image must load; the reason of a failure is in the engine log.
void CheckLoads(const std::string& bundleName, const Bytes& image) {
    const auto bundle = engine::Bundle::Open(image);
    // Names and kinds come from the index in the image itself, so the check covers what was really
    // written and not what the caller meant to add.
    for (const engine::BundleAssetEntry& entry : engine::BundleImage::Parse(image).index.assets) {
        if (!LoadsAs(*bundle, entry.name, entry.kind)) {
            throw PackError("bundle " + bundleName + ": the asset '" + entry.name + "' does not load");
        }
    }
}

}  // namespace

std::vector<PackedBundle> BundlePacker::Pack(const Options& options) {
    std::vector<PackedBundle> packed;
    // The map is sorted by bundle name, which fixes the order of writing and of the returned list.
    for (const auto& [name, folder] : CollectFolders(options)) {
        packed.push_back(WriteBundle(name, folder, options.outputFolder));
    }
    return packed;
}

// Gathers files and dependencies under the bundle name as key, so a folder's manifest may be
// listed before or after its files. A folder that holds nothing but subfolders gets no entry of
// its own.
std::map<std::string, BundlePacker::Folder> BundlePacker::CollectFolders(const Options& options) {
    if (!fs::is_directory(options.contentFolder)) {
        throw PackError("no content folder " + options.contentFolder.string());
    }
    std::map<std::string, Folder> folders;
    for (const std::string& file : FilePathTools::GetFiles(options.contentFolder.string())) {
        const fs::path relative = fs::path(file).lexically_relative(options.contentFolder);
        if (IsSkipped(relative, options.skipFolders)) continue;
        // The manifest's own name starts with a dot, so just its parent is tested; testing the
        // whole path would reject every manifest.
        if (relative.filename() == kFolderManifest && !IsHidden(relative.parent_path())) {
            folders[BundleNameOf(relative.parent_path())].dependencies = ReadDependencies(file);
        } else if (!IsHidden(relative)) {
            folders[BundleNameOf(relative.parent_path())].files.push_back(file);
        }
    }
    // A manifest without files beside it has still made an entry, which would otherwise become an
    // empty bundle.
    std::erase_if(folders, [](const auto& folder) { return folder.second.files.empty(); });
    // Sorting makes the order of assets in the image independent of the order in which the files
    // were listed.
    for (auto& [name, folder] : folders) std::sort(folder.files.begin(), folder.files.end());
    return folders;
}

std::vector<std::string> BundlePacker::ReadDependencies(const fs::path& manifest) {
    std::string error;
    const auto content = engine::FileBytes::Read(manifest, &error);
    if (!content) throw PackError(error);
    const auto json = engine::json::TryParse(engine::crypto::ToText(*content));
    std::vector<std::string> dependencies;
    try {
        // Thrown into the catch below, so that this failure and a badly typed list are both
        // reported with the manifest's path. An object without "dependencies" is accepted and
        // gives an empty list.
        if (!json || !json->is_object()) throw engine::json::JsonError("not a JSON object");
        engine::json::ReadValue(json->value("dependencies", engine::json::Json::array()), dependencies);
    } catch (const engine::json::JsonError& failure) {
        throw PackError(manifest.string() + ": " + failure.what());
    }
    return dependencies;
}

Bytes BundlePacker::BuildImage(const std::string& bundleName, const std::vector<fs::path>& files,
                               const std::vector<std::string>& dependencies) {
    engine::BundleWriter writer(bundleName);
    for (const std::string& dependency : dependencies) writer.AddDependency(dependency);
    for (const fs::path& file : files) {
        // Reading has two ways to fail: an exception, passed on as PackError, and an empty result
        // for an extension that is not known.
        std::optional<engine::AssetPayload> payload;
        try {
            payload = engine::AssetFile::Read(file);
        } catch (const std::runtime_error& error) {
            throw PackError(error.what());
        }
        if (!payload) throw PackError(file.string() + " is no asset file (unknown extension)");
        fs::path stem = file.filename();
        // Removes the last extension only, so "a.b.png" is packed as "a.b".
        stem.replace_extension();
        try {
            writer.AddAsset(AssetAddress::KeyOf(stem.string()), payload->kind, payload->bytes);
        } catch (const std::invalid_argument& error) {
            throw PackError(error.what());
        }
    }
    Bytes image = writer.Build();
    // Checked before the image is returned, so WriteBundle does not store a bundle with an asset
    // that fails to load.
    CheckLoads(bundleName, image);
    return image;
}

PackedBundle BundlePacker::WriteBundle(const std::string& name, const Folder& folder,
                                       const fs::path& outputFolder) {
    return WriteImage(name, folder.dependencies, BuildImage(name, folder.files, folder.dependencies),
                      outputFolder);
}

PackedBundle BundlePacker::WriteImage(const std::string& name, const std::vector<std::string>& dependencies,
                                      const Bytes& image, const fs::path& outputFolder) {
    const auto enciphered = EncryptDecrypt::EncryptBytes(image);
    // The name contains slashes, so "ui/common.ab" lands in a subfolder of the output folder.
    engine::FileBytes::Write(outputFolder / name, *enciphered);
    PackedBundle bundle;
    bundle.name = name;
    bundle.dependencies = dependencies;
    // The hash is taken from the enciphered bytes but the CRC from the plain image; swapping them
    // would make both values wrong for readers of the version file.
    bundle.hash = AssetUtils::FormatMD5(AssetUtils::CreateMD5(*enciphered));
    bundle.crc = static_cast<uint32_t>(crc32(0L, image.data(), static_cast<uInt>(image.size())));
    return bundle;
}

std::string BundlePacker::ActivityFileName(const PackedBundle& bundle) {
    const std::string extension = ".ab";
    std::string path = bundle.name;
    // Three slashes mean four parts. An underscore is refused because slashes turn into
    // underscores below: "a_b/c/d/e.ab" would look like a name of five parts.
    const bool shaped = path.ends_with(extension) && std::count(path.begin(), path.end(), '/') == 3 &&
                        path.find('_') == std::string::npos;
    if (!shaped) throw PackError("not an activity bundle name: " + bundle.name);
    path.resize(path.size() - extension.size());
    std::replace(path.begin(), path.end(), '/', '_');
    return path + "_" + bundle.hash + extension;
}

std::vector<std::string> BundlePacker::CopyActivityFiles(const std::vector<PackedBundle>& bundles,
                                                         const fs::path& packedFolder, const std::string& prefix,
                                                         const fs::path& folder) {
    std::vector<std::string> names;
    fs::create_directories(folder);
    for (const PackedBundle& bundle : bundles) {
        // Other bundles are passed over before their name is converted, so a name of another shape
        // does not throw unless it has the prefix.
        if (!bundle.name.starts_with(prefix)) continue;
        names.push_back(ActivityFileName(bundle));
        // Overwriting lets the copy be repeated into the same folder. Files from earlier runs with
        // another hash in their name are not removed.
        fs::copy_file(packedFolder / bundle.name, folder / names.back(), fs::copy_options::overwrite_existing);
    }
    return names;
}

}  // namespace bundlepack
