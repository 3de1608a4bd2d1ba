#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "PackedBundle.h"
#include "platform/crypto/Bytes.h"

namespace bundlepack {

class PackError : public std::runtime_error {
public:
    explicit PackError(const std::string& reason) : std::runtime_error(reason) {}
};

// Packs a content folder into enciphered bundles: one bundle per folder, named after the folder's path
// lower-cased plus ".ab" ("UI/Common" -> "ui/common.ab"), each asset named after its file's lower-cased
// name without extension. Files and folders whose names start with "." and ".meta" files are not packed;
// a folder's ".bundle.json" ({"dependencies": [bundle names]}) lists the bundles it needs. Bundles are
// enciphered with the fallback cipher (EncryptDecrypt, key from the build settings).
class BundlePacker {
public:
    struct Options {
        std::filesystem::path contentFolder;
        std::filesystem::path outputFolder;
        // Top-level folders of the content folder to leave out ("builtin").
        std::vector<std::string> skipFolders;
    };

    // Writes every bundle below the output folder, in name order; throws PackError for a file that is no
    // asset, two assets of one kind and name in a folder, or an unreadable file.
    static std::vector<PackedBundle> Pack(const Options& options);

    // The name an activity serves a packed bundle under: the bundle's four path parts and its file's MD5
    // joined by "_", with ".ab" ("ui/activity/piggybank/prefab.ab" -> "ui_activity_piggybank_prefab_<md5>.ab");
    // throws PackError for a bundle name of another shape.
    static std::string ActivityFileName(const PackedBundle& bundle);
    // Copies every packed bundle whose name starts with `prefix` into `folder` under its activity file name;
    // gives those names.
    static std::vector<std::string> CopyActivityFiles(const std::vector<PackedBundle>& bundles,
                                                      const std::filesystem::path& packedFolder,
                                                      const std::string& prefix, const std::filesystem::path& folder);

    // The plain image of one bundle from its files.
    static engine::crypto::Bytes BuildImage(const std::string& bundleName,
                                            const std::vector<std::filesystem::path>& files,
                                            const std::vector<std::string>& dependencies);
    // Enciphers a plain bundle image and writes it below `outputFolder` as the bundle `name`.
    static PackedBundle WriteImage(const std::string& name, const std::vector<std::string>& dependencies,
                                   const engine::crypto::Bytes& image,
                                   const std::filesystem::path& outputFolder);

private:
    struct Folder {
        std::vector<std::filesystem::path> files;
        std::vector<std::string> dependencies;
    };

    static std::map<std::string, Folder> CollectFolders(const Options& options);
    static std::vector<std::string> ReadDependencies(const std::filesystem::path& manifest);
    static PackedBundle WriteBundle(const std::string& name, const Folder& folder,
                                    const std::filesystem::path& outputFolder);
};

}  // namespace bundlepack
