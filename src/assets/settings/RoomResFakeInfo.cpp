/*
 * Derives a room bundle's paths and dependencies from its source folder, and builds its download
 * addresses from the current room settings. The constructor fixes the paths; the addresses are put
 * together on each call, so they follow the settings held at that time.
 */
#include "assets/settings/RoomResFakeInfo.h"

#include "platform/text/AsciiCase.h"
#include "assets/settings/HomeRoomConfigController.h"

using Self = RoomResFakeInfo;

namespace {

constexpr const char* kDummyMaterialBundle = "dummymaterial.ab";

}  // namespace

// With Path "Room/1", VersionCode 3 and item "Item", LocalABPath is "Room/1/Item.ab" and
// TargetPath is "Room/1/3/Item.ab".
RoomResFakeInfo::RoomResFakeInfo(const RoomFolderInfo& folder, const std::string& itemName)
    : LocalABPath(folder.Path + "/" + itemName + ".ab"),
      InInitialPacket(folder.InInitialPacket),
      VersionCode(folder.VersionCode),
      SourcePath(folder.Path),
      TargetPath(folder.Path + "/" + std::to_string(folder.VersionCode) + "/" + itemName + ".ab") {
    // Set in the body because DownloadABPath is declared before TargetPath: in the initializer
    // list it would be built from a TargetPath not yet constructed.
    DownloadABPath = "dynres/" + TargetPath;
    // Item names match without regard to case; names other than these two get no dependencies.
    const std::string item = engine::AsciiCase::Lower(itemName);
    if (item == "item") {
        DependenciesBundleNames = {kDummyMaterialBundle};
    } else if (item == "room") {
        DependenciesBundleNames = {kDummyMaterialBundle, engine::AsciiCase::Lower(folder.Path + "/item.ab")};
    }
}

std::string RoomResFakeInfo::GetDownLoadUrl() const {
    const HomeRoomConfigController* settings = HomeRoomConfigController::Instance();
    // Without room settings the base is empty and the result starts with "/".
    const std::string base = settings ? settings->AssetBundleDownloadPath() : std::string();
    return base + "/" + engine::AsciiCase::Lower(DownloadABPath);
}

std::string RoomResFakeInfo::GetDownLoadUrlForInitial() const {
    const HomeRoomConfigController* settings = HomeRoomConfigController::Instance();
    const std::string base = settings ? settings->Res_Server_URL_Beta + "android" : std::string();
    return base + "/" + engine::AsciiCase::Lower(DownloadABPath);
}

const engine::json::MemberTable<RoomResFakeInfo>& RoomResFakeInfo::Members() {
    static const engine::json::MemberTable<Self> table{
        {"DownloadABPath", &Self::DownloadABPath},
        {"LocalABPath", &Self::LocalABPath},
        {"InInitialPacket", &Self::InInitialPacket},
        {"VersionCode", &Self::VersionCode},
        {"Md5", &Self::Md5},
        {"Md5Ios", &Self::Md5Ios},
        {"SourcePath", &Self::SourcePath},
        {"TargetPath", &Self::TargetPath},
        {"DependenciesBundleNames", &Self::DependenciesBundleNames},
    };
    return table;
}
