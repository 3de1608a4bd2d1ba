#pragma once

#include <string>
#include <vector>

#include "platform/json/MemberTable.h"

// Build-machine settings: source folders of dynamic resources to build into bundles and pictures. Loaded
// from the built-in resource "Settings/AssetConfigControllerNew" when present; no game code reads it.
class AssetConfigControllerNew {
public:
    struct FilePath {
        std::string path;
        bool DoBuild = false;

        static const engine::json::MemberTable<FilePath>& Members();
    };

    static inline const std::string AssetConfigNewPath = "Settings/AssetConfigControllerNew";

    // Null when the asset is missing.
    static AssetConfigControllerNew* Instance();

    std::vector<FilePath> AbFilePath;
    std::vector<FilePath> JpgFilePath;

    // The files of `sSourcePath` to build: its own files, then every file below each sub-folder, that
    // NeedBuild accepts and whose full name does not contain ".DS_Store".
    std::vector<std::string> GetAllFile(const std::string& sSourcePath) const;
    // A template (".json"), ".png", ".jpg" or ".jpeg" file.
    static bool NeedBuild(const std::string& fileName);

    static const engine::json::MemberTable<AssetConfigControllerNew>& Members();
};
