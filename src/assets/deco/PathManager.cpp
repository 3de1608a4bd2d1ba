/*
 * Translates between server-relative paths, resource-server addresses and local files by text
 * operations alone. Addresses are built by FullUrl through Join and taken apart by RemoveAll; a
 * local save path is made by reducing the address to its relative path and passing that to
 * SafePath. ListGetInitResPath stands apart and reads a built-in list.
 */
#include "assets/deco/PathManager.h"

#include "assets/bundles/FilePathTools.h"
#include "framework/DebugUtil.h"
#include "framework/SafePath.h"
#include "framework/text/StringSplit.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/TextAsset.h"
#include "platform/text/AsciiCase.h"

std::string PathManager::GetFullUrlFormResPath(const std::string& relativePath) {
    return FullUrl(dynSubPath, relativePath);
}

std::string PathManager::GetActivityFullUrlByRelativePath(const std::string& relativePath) {
    return FullUrl(ActivityResPath, relativePath);
}

std::string PathManager::GetRelativePathByFullUrl(const std::string& fullUrl) {
    // The removed text includes the closing "/", so "<base>/DynRes/scene/a.ab" gives "scene/a.ab".
    // An address without that prefix comes back unchanged.
    return RemoveAll(fullUrl, Join(FilePathTools::AssetBundleDownloadPath(), dynSubPath) + "/");
}

std::optional<std::string> PathManager::GetLocalSavePathByFullUrl(const std::string& fullUrl) {
    return GetLocalSavePathByRelativePath(GetRelativePathByFullUrl(fullUrl));
}

std::optional<std::string> PathManager::GetLocalSavePathByRelativePath(const std::string& relativePath) {
    return SafePath::Combine(FilePathTools::DownloadFolder(), relativePath);
}

std::vector<std::string> PathManager::ListGetInitResPath() {
    const auto list = engine::BuiltinResources::Load<engine::TextAsset>(CopyToAppPackagePath);
    if (!list || !list->Text()) return {};
    std::vector<std::string> paths;
    for (std::string_view piece : StringSplit::Split(*list->Text(), ',')) {
        std::string name = engine::AsciiCase::Lower(piece);
        // Line breaks may follow the commas in the text: "Room1,\r\nRoom2" gives "scene/room1" and
        // "scene/room2". Spaces are kept.
        std::erase_if(name, [](char c) { return c == '\r' || c == '\n'; });
        paths.push_back("scene/" + name);
    }
    return paths;
}

std::string PathManager::Join(std::string_view left, std::string_view right) {
    if (right.starts_with('/')) return std::string(right);
    if (left.empty() || left.ends_with('/')) return std::string(left).append(right);
    return std::string(left).append("/").append(right);
}

std::string PathManager::RemoveAll(std::string_view text, std::string_view part) {
    // An empty part would be found again at the same position without end, so it is handled before
    // the loop.
    if (part.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0;
    // The search resumes behind each match in the original text, so a match formed by a removal
    // stays: taking "ab" out of "aabb" leaves "ab".
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, start)) {
        result.append(text.substr(start, at - start));
        start = at + part.size();
    }
    result.append(text.substr(start));
    return result;
}

std::string PathManager::FullUrl(const std::string& folder, const std::string& relativePath) {
    if (relativePath.empty()) {
        MirelSDK::DebugUtil::LogError("relativePath Is Null");
        return {};
    }
    // A relative path that starts with "/" would make the outer Join drop the base and the folder.
    return Join(Join(FilePathTools::AssetBundleDownloadPath(), folder), relativePath);
}
