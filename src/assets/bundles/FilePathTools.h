#pragma once

#include <string>
#include <string_view>
#include <vector>

// Folders of the asset layer and path operations. The folders follow the engine's folder settings:
//   download root     persistent data folder + "/DownLoad/"
//   download folder   download root + "android" (every downloaded or copied bundle lives below it)
//   package bundles   the app package's streaming folder + "/android" (its URL is the same text)
//   build output      app data folder + "/AssetBundleOut/android" (build machine only)
// The app data folder is the folder that holds the built-in resources folder.
class FilePathTools {
public:
    static inline const std::string targetName = "android";

    static std::string downLoadPath();
    static std::string DownloadFolder();
    static std::string DownloadFolderUrl();
    static std::string PackageBundlesFolder();
    static std::string PackageBundlesUrl() { return PackageBundlesFolder(); }
    static std::string BuildOutputFolder();
    static std::string BuildOutputUrl();

    // ConfigurationController.ResServerURL followed directly by "android".
    static std::string AssetBundleDownloadPath();
    // The download folder URL when the asset settings say UseAssetBundle, else the app data folder.
    static std::string AssetBundleLoadPath();
    static std::string GetBundleLoadPath(std::string_view relativePath);
    static bool IsFileExists(std::string_view path);

    // Every "\" replaced by "/"; nothing else changes.
    static std::string NormalizePath(std::string_view path);
    // Every file below `path`: each sub-folder's files (recursively) in the order the file system lists
    // the sub-folders, then the folder's own files; ".meta" files are left out.
    static std::vector<std::string> GetFiles(const std::string& path);

    static void CreateFolder(const std::string& path);
    static void CreateFolderByFilePath(const std::string& path);
    // The same as CreateFolderByFilePath; an empty path does nothing.
    static void CreateDirectory(const std::string& filePath);
    // Creates the destination's folder, then copies, replacing an existing file; throws on failure.
    static void CopyFile(const std::string& from, const std::string& to);

    static std::string GetAssetEditorPath(std::string_view path);
    // Normalised, with the first occurrence of the app data folder replaced by "Assets".
    static std::string GetRelativePath(std::string_view fullPath);
    static std::string ReplaceFirst(std::string_view str, std::string_view oldValue,
                                    std::string_view newValue);

private:
    static std::string AppDataFolder();
};
