/*
 * Gathers the resource files to build from a source folder and binds the build settings to JSON.
 * GetAllFile walks the folder and hands what is not a directory to TakeIfNeeded, which applies the
 * name tests, then logs and appends what passes. Instance uses Find, so callers must handle null.
 */
#include "assets/settings/AssetConfigControllerNew.h"

#include <filesystem>

#include "assets/settings/SettingsAsset.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using Self = AssetConfigControllerNew;

namespace {

constexpr const char* kTemplateExtension = ".json";

void TakeIfNeeded(const fs::path& file, std::vector<std::string>& files) {
    const std::string fullName = file.string();
    // The second test searches the whole path, so "x/.DS_Store/a.png" is dropped although its
    // extension passes NeedBuild.
    if (!AssetConfigControllerNew::NeedBuild(fullName) || fullName.find(".DS_Store") != std::string::npos)
        return;
    files.push_back(fullName);
    engine::Log::Info("动态资源文件：" + fullName);
}

}  // namespace

AssetConfigControllerNew* AssetConfigControllerNew::Instance() {
    return SettingsAsset<AssetConfigControllerNew>::Find(AssetConfigNewPath);
}

std::vector<std::string> AssetConfigControllerNew::GetAllFile(const std::string& sSourcePath) const {
    engine::Log::Info("动态资源初始包路径：" + sSourcePath);
    std::error_code status;
    std::vector<std::string> files;
    // The error_code form turns a missing path into false instead of an exception, so the caller
    // gets an empty list.
    if (sSourcePath.empty() || !fs::is_directory(sSourcePath, status)) {
        engine::Log::Info("动态资源初始包路径不存在");
        return files;
    }
    // Sub-folders are set aside so the folder's own files come first in the result; the order
    // within a directory is whatever the iterator yields.
    std::vector<fs::path> subFolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(sSourcePath)) {
        if (entry.is_directory()) {
            subFolders.push_back(entry.path());
        } else {
            TakeIfNeeded(entry.path(), files);
        }
    }
    for (const fs::path& folder : subFolders) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            // The recursive walk also yields the directories it enters, so they are filtered out
            // here.
            if (!entry.is_directory()) TakeIfNeeded(entry.path(), files);
        }
    }
    return files;
}

bool AssetConfigControllerNew::NeedBuild(const std::string& fileName) {
    // The comparison is case-sensitive: "a.png" passes, "a.PNG" does not.
    for (const char* extension : {kTemplateExtension, ".png", ".jpg", ".jpeg"}) {
        if (fileName.ends_with(extension)) return true;
    }
    return false;
}

const engine::json::MemberTable<AssetConfigControllerNew::FilePath>&
AssetConfigControllerNew::FilePath::Members() {
    static const engine::json::MemberTable<FilePath> table{{"path", &FilePath::path},
                                                           {"DoBuild", &FilePath::DoBuild}};
    return table;
}

const engine::json::MemberTable<AssetConfigControllerNew>& AssetConfigControllerNew::Members() {
    static const engine::json::MemberTable<Self> table{{"AbFilePath", &Self::AbFilePath},
                                                       {"JpgFilePath", &Self::JpgFilePath}};
    return table;
}
