/*
 * Looks up entries in the held room-resource settings, picks the server address and refreshes
 * checksums. Instance hands out the one held object, or null, and the other methods work on its
 * FakeVersionInfos. The server choice comes from the separate build settings, so those must load
 * as well.
 */
#include "assets/settings/HomeRoomConfigController.h"

#include "platform/text/AsciiCase.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAsset.h"

using Self = HomeRoomConfigController;

HomeRoomConfigController* HomeRoomConfigController::Instance() {
    return SettingsAsset<HomeRoomConfigController>::Find(HomeRoomConfigPath);
}

// Only RELEASE selects the release address; DEBUG and LOCAL both give the beta one. Throws
// SettingsAssetError when the build settings cannot be loaded.
const std::string& HomeRoomConfigController::ResServerURL() const {
    const bool release = ConfigurationController::Instance().version == VersionStatus::RELEASE;
    return release ? Res_Server_URL_Release : Res_Server_URL_Beta;
}

// The pointer leads into FakeVersionInfos, so it holds only until that list is changed.
const RoomResFakeInfo* HomeRoomConfigController::GetRoomResInfoByABPath(const std::string& abPath) const {
    for (const RoomResFakeInfo& info : FakeVersionInfos) {
        if (engine::AsciiCase::Equal(info.LocalABPath, abPath)) return &info;
    }
    return nullptr;
}

// Entries without a matching item keep their old md5, and the other platform's md5 is untouched.
void HomeRoomConfigController::RefreshMd5(const std::vector<HomeRoomVersionFileItem>& items, bool isIos) {
    for (RoomResFakeInfo& info : FakeVersionInfos) {
        for (const HomeRoomVersionFileItem& item : items) {
            if (!engine::AsciiCase::Equal(item.targetPath, info.TargetPath)) continue;
            (isIos ? info.Md5Ios : info.Md5) = item.md5;
            break;
        }
    }
}

const engine::json::MemberTable<HomeRoomConfigController>& HomeRoomConfigController::Members() {
    static const engine::json::MemberTable<Self> table{
        {"Res_Server_URL_Release", &Self::Res_Server_URL_Release},
        {"Res_Server_URL_Beta", &Self::Res_Server_URL_Beta},
        {"FakeVersionInfos", &Self::FakeVersionInfos},
        {"VersionFileName", &Self::VersionFileName},
        {"RoomFolderInfos", &Self::RoomFolderInfos},
        {"RoomChildFolders", &Self::RoomChildFolders},
        {"DummyMaterialVersionCode", &Self::DummyMaterialVersionCode},
    };
    return table;
}
