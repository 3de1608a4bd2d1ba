/*
 * Carries one built bundle's paths, checksum and version between JSON and the room settings.
 * HomeRoomConfigController::RefreshMd5 matches on targetPath and takes md5.
 */
#pragma once

#include <string>

#include "platform/json/MemberTable.h"

// The build tools' record of one built room bundle.
struct HomeRoomVersionFileItem {
    std::string batchName;
    std::string sourcePath;
    std::string targetPath;
    std::string md5;
    int versionCode = 0;

    // Built on the first call and shared afterwards. A new field also needs an entry here to take
    // part in JSON.
    static const engine::json::MemberTable<HomeRoomVersionFileItem>& Members() {
        using Self = HomeRoomVersionFileItem;
        static const engine::json::MemberTable<Self> table{{"batchName", &Self::batchName},
                                                           {"sourcePath", &Self::sourcePath},
                                                           {"targetPath", &Self::targetPath},
                                                           {"md5", &Self::md5},
                                                           {"versionCode", &Self::versionCode}};
        return table;
    }
};
