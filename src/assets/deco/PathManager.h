#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Folder names of the on-demand decoration resources and the conversions between their server-relative
// paths, resource-server addresses and local files. The local files of server-sent paths pass the safe
// relative path check: a path that would leave the download folder gives nullopt.
class PathManager {
public:
    static inline const std::string dynSubPath = "DynRes";
    static inline const std::string ActivityResPath = "activities";
    static inline const std::string staticPathFile = "pathfileother.json";
    static inline const std::string targetName = "android";
    static inline const std::string DummyMaterialBundleName = "dummyMaterial";
    static inline const std::string CopyToAppPackagePath = "CustomConfig/CopyToAppPackage";

    // The resource base joined with "DynRes" and the path; "" (logged) for an empty path.
    static std::string GetFullUrlFormResPath(const std::string& relativePath);
    // The resource base joined with "activities" and the path; "" (logged) for an empty path.
    static std::string GetActivityFullUrlByRelativePath(const std::string& relativePath);
    // The address with every occurrence of "<resource base>/DynRes/" removed.
    static std::string GetRelativePathByFullUrl(const std::string& fullUrl);
    static std::optional<std::string> GetLocalSavePathByFullUrl(const std::string& fullUrl);
    static std::optional<std::string> GetLocalSavePathByRelativePath(const std::string& relativePath);

    // The scene bundles a first run copies besides the groups' packed ones: the built-in text
    // "CustomConfig/CopyToAppPackage" split at ",", without CR and LF, lower-cased, each prefixed "scene/".
    // Empty when the text is missing.
    static std::vector<std::string> ListGetInitResPath();

    // Path joining: a "/" goes between the parts unless the left one already ends in one; a right part
    // that starts with "/" is returned alone.
    static std::string Join(std::string_view left, std::string_view right);
    // `text` with every occurrence of `part` removed.
    static std::string RemoveAll(std::string_view text, std::string_view part);

private:
    static std::string FullUrl(const std::string& folder, const std::string& relativePath);
};
