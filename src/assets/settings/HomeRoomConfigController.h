#pragma once

#include <string>
#include <vector>

#include "assets/settings/HomeRoomVersionFileItem.h"
#include "assets/settings/RoomFolderInfo.h"
#include "assets/settings/RoomResFakeInfo.h"
#include "platform/json/MemberTable.h"

// The room-resource settings: room bundles of the on-demand decoration resources that have their own
// download address. Loaded once from the built-in resource "Settings/HomeRoomConfigController"; it may be
// absent.
class HomeRoomConfigController {
public:
    static inline const std::string HomeRoomConfigPath = "Settings/HomeRoomConfigController";

    // Null while the asset is missing (each access tries again).
    static HomeRoomConfigController* Instance();

    std::string Res_Server_URL_Release;
    std::string Res_Server_URL_Beta = "https://cdn.localhost/CasariumRes/";
    std::vector<RoomResFakeInfo> FakeVersionInfos;
    std::string VersionFileName = "dynres/pathfile_scene.json";
    std::vector<RoomFolderInfo> RoomFolderInfos;
    std::vector<std::string> RoomChildFolders{"2DRes", "Item", "Room"};
    int DummyMaterialVersionCode = 0;

    // Res_Server_URL_Release when the build settings select the release server, else Res_Server_URL_Beta.
    const std::string& ResServerURL() const;
    std::string AssetBundleDownloadPath() const { return ResServerURL() + "android"; }
    // The first entry whose LocalABPath equals `abPath` ignoring case; null when none does.
    const RoomResFakeInfo* GetRoomResInfoByABPath(const std::string& abPath) const;
    // Gives each entry the md5 of the first item whose targetPath equals its TargetPath ignoring case.
    void RefreshMd5(const std::vector<HomeRoomVersionFileItem>& items, bool isIos);

    static const engine::json::MemberTable<HomeRoomConfigController>& Members();
};
