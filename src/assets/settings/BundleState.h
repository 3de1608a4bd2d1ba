#pragma once

#include <string>

#include "platform/json/MemberTable.h"

// One packed bundle of a bundle group: its bundle name without ".ab", and whether it ships inside the app
// package (copied into the download folder on first run).
struct BundleState {
    std::string Path;
    bool InInitialPacket = false;

    static const engine::json::MemberTable<BundleState>& Members() {
        static const engine::json::MemberTable<BundleState> table{
            {"Path", &BundleState::Path}, {"InInitialPacket", &BundleState::InInitialPacket}};
        return table;
    }
};
