#pragma once

#include <string>
#include <vector>

#include "assets/settings/RoomFolderInfo.h"
#include "platform/json/MemberTable.h"

// A room-resource bundle with its own download address.
class RoomResFakeInfo {
public:
    std::string DownloadABPath;
    std::string LocalABPath;
    bool InInitialPacket = false;
    int VersionCode = 0;
    std::string Md5;
    std::string Md5Ios;
    std::string SourcePath;
    std::string TargetPath;
    std::vector<std::string> DependenciesBundleNames;

    RoomResFakeInfo() = default;
    // The bundle of the item `itemName` in `folder`: "dynres/{folder}/{version}/{item}.ab" on the server,
    // "{folder}/{item}.ab" locally; "item" depends on the dummy material, "room" also on the folder's item.
    RoomResFakeInfo(const RoomFolderInfo& folder, const std::string& itemName);

    // HomeRoomConfigController.AssetBundleDownloadPath, "/", the lower-cased DownloadABPath.
    std::string GetDownLoadUrl() const;
    // The same on Res_Server_URL_Beta followed by "android".
    std::string GetDownLoadUrlForInitial() const;
    const std::string& GetPlatformMd5() const { return Md5; }

    static const engine::json::MemberTable<RoomResFakeInfo>& Members();
};
