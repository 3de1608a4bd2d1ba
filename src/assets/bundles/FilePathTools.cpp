/*
 * Derives the asset layer's folders and URLs by joining text to engine folders and settings, and
 * wraps std::filesystem for listing, creating and copying. The download paths grow from
 * downLoadPath, the build paths from AppDataFolder. The path builders neither create a folder nor
 * check that it exists; CopyFile and the CreateFolder functions do the creating.
 */
#include "assets/bundles/FilePathTools.h"

#include <filesystem>

#include "assets/settings/AssetConfigController.h"
#include "assets/settings/ConfigurationController.h"
#include "platform/engine/Application.h"

namespace fs = std::filesystem;

namespace {

// Sub-folders are walked during the listing while the folder's own files are held back, so a
// folder with a.txt and sub/b.txt gives sub/b.txt first, whichever is listed first. A missing
// folder makes directory_iterator throw.
void CollectFiles(const fs::path& folder, std::vector<std::string>& files) {
    std::vector<fs::path> ownFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) {
            CollectFiles(entry.path(), files);
        } else if (entry.path().extension() != ".meta") {
            ownFiles.push_back(entry.path());
        }
    }
    for (const fs::path& file : ownFiles) files.push_back(file.string());
}

}  // namespace

std::string FilePathTools::downLoadPath() {
    return engine::Application::PersistentDataPath() + "/DownLoad/";
}

std::string FilePathTools::DownloadFolder() {
    // downLoadPath already ends in "/", so no separator is added here.
    return downLoadPath() + targetName;
}

std::string FilePathTools::DownloadFolderUrl() {
    return "file:///" + DownloadFolder();
}

std::string FilePathTools::PackageBundlesFolder() {
    return engine::Application::StreamingAssetsPath() + "/" + targetName;
}

std::string FilePathTools::BuildOutputFolder() {
    return AppDataFolder() + "/AssetBundleOut/" + targetName;
}

std::string FilePathTools::BuildOutputUrl() {
    return "file:///" + BuildOutputFolder();
}

std::string FilePathTools::AssetBundleDownloadPath() {
    return ConfigurationController::Instance().ResServerURL() + targetName;
}

std::string FilePathTools::AssetBundleLoadPath() {
    return AssetConfigController::Instance().UseAssetBundle ? DownloadFolderUrl() : AppDataFolder();
}

std::string FilePathTools::GetBundleLoadPath(std::string_view relativePath) {
    return DownloadFolder() + "/" + std::string(relativePath);
}

bool FilePathTools::IsFileExists(std::string_view path) {
    std::error_code status;
    // The error_code overload makes a missing or unreachable path give false instead of throwing;
    // a folder gives false too.
    return fs::is_regular_file(GetBundleLoadPath(path), status);
}

std::string FilePathTools::NormalizePath(std::string_view path) {
    std::string normalized(path);
    for (char& c : normalized) {
        if (c == '\\') c = '/';
    }
    return normalized;
}

std::vector<std::string> FilePathTools::GetFiles(const std::string& path) {
    std::vector<std::string> files;
    CollectFiles(path, files);
    return files;
}

void FilePathTools::CreateFolder(const std::string& path) {
    if (!fs::exists(path)) fs::create_directories(path);
}

void FilePathTools::CreateFolderByFilePath(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name such as "a.txt" has no parent, and there is then nothing to create. A path
    // ending in "/" counts as a folder: "x/y/" creates x/y.
    if (!folder.empty()) CreateFolder(folder.string());
}

void FilePathTools::CreateDirectory(const std::string& filePath) {
    if (!filePath.empty()) CreateFolderByFilePath(filePath);
}

void FilePathTools::CopyFile(const std::string& from, const std::string& to) {
    // copy_file does not create missing folders, so the destination's folder has to exist first.
    CreateFolderByFilePath(to);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

std::string FilePathTools::GetAssetEditorPath(std::string_view path) {
    return "Assets/Export/" + std::string(path);
}

std::string FilePathTools::GetRelativePath(std::string_view fullPath) {
    // With the app data folder "/p/Data", "/p/Data/Export/a.png" becomes "Assets/Export/a.png". A
    // path that does not contain that folder comes back merely normalised.
    return ReplaceFirst(NormalizePath(fullPath), AppDataFolder(), "Assets");
}

std::string FilePathTools::ReplaceFirst(std::string_view str, std::string_view oldValue,
                                        std::string_view newValue) {
    std::string result(str);
    // Searching for an empty string succeeds at position 0, which would put newValue in front of
    // the text; the guard leaves the text unchanged instead.
    const size_t at = oldValue.empty() ? std::string::npos : result.find(oldValue);
    if (at != std::string::npos) result.replace(at, oldValue.size(), newValue);
    return result;
}

std::string FilePathTools::AppDataFolder() {
    return fs::path(engine::Application::BuiltinResourcesPath()).parent_path().string();
}
