/*
 * Describes one source folder, from which the RoomResFakeInfo constructor takes the path, version
 * and initial-packet flag of each bundle.
 */
#pragma once

#include <string>

#include "platform/json/MemberTable.h"

// A room-resource source folder of the build tools.
struct RoomFolderInfo {
    std::string Path;
    bool InInitialPacket = false;
    // Becomes a path segment of the bundle's TargetPath.
    int VersionCode = 0;

    static const engine::json::MemberTable<RoomFolderInfo>& Members() {
        static const engine::json::MemberTable<RoomFolderInfo> table{
            {"Path", &RoomFolderInfo::Path},
            {"InInitialPacket", &RoomFolderInfo::InInitialPacket},
            {"VersionCode", &RoomFolderInfo::VersionCode}};
        return table;
    }
};
