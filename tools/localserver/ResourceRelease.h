#pragma once

#include <array>
#include <filesystem>

namespace localserver {

// The resource side of the local server, made from a content folder with the bundle packer and the
// loaded build settings (cipher key, bundle groups, RootVersion, VersionCode): the app package (its
// built-in resources and its bundles, the initial packet) and the folder the resource server serves with
// the current release.
//   package/android/<bundle>.ab, package/android/pathfileother.json
//   builtin/...                                      the content's "builtin" folder, with the package's
//   builtin/versionfile/Version.txt                  version file: the bundles of the initial packet
//   resources/android/Version.<VersionCode>.txt      the release's version file
//   resources/android/<RootVersion>/<bundle>.ab      the release's bundles
//   resources/android/<RootVersion>/pathfileother.json and pathfileother.txt (its MD5)
//   resources/android/DynRes/models/<name>.ab        the models, at the addresses rooms and items name
//   resources/android/DynRes/<Item_2DRes>            each catalogue item's 2D picture: a bundle holding
//                                                    the sprite of that name (a small picture)
//   resources/android/DynRes/<BackGroundPicUrl>      each promotion pack's background (a small JPEG)
// Every top-level folder of the content but "builtin" and "streaming" is packed; the path map is the
// content's "streaming/pathfileother.json". A model is one folder of the content's "models", packed into
// a bundle of its own that holds the model under the folder's name, as the client's model loader reads it.
// The release holds the package's bundles, one of them newer: its copy of kNewerBundle carries one text
// asset more, "release" (the release's name), so a first start copies the package and downloads that one.
class ResourceRelease {
public:
    static constexpr const char* kPlatform = "android";
    static constexpr const char* kPathMap = "pathfileother.json";
    static constexpr const char* kPathMapChecksum = "pathfileother.txt";
    static constexpr const char* kDynRes = "DynRes";
    static constexpr const char* kModels = "models";
    static constexpr const char* kBuiltin = "builtin";
    static constexpr const char* kBuiltinVersionFile = "versionfile/Version.txt";
    static constexpr const char* kNewerBundle = "ui/login.ab";
    static constexpr const char* kNewerBundleMark = "release";
    // The content's tables that name the pictures of the release.
    static constexpr const char* kItemTable = "room_item.json";
    static constexpr std::array<const char*, 2> kPackTables{"promotionpacklevel.json", "promotionpacktime.json"};

    struct Folders {
        std::filesystem::path package;
        std::filesystem::path resources;
        std::filesystem::path builtin;
    };

    // Replaces whatever the three folders held; throws on failure.
    static void Build(const std::filesystem::path& content, const Folders& out);

    // The dynamic-resource folder below a release's resource folder.
    static std::filesystem::path DynResFolder(const std::filesystem::path& resources) {
        return resources / kPlatform / kDynRes;
    }
};

}  // namespace localserver
