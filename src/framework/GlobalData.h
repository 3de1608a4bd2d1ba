#pragma once

#include "framework/PathFile.h"
#include "home/home_common.pb.h"

struct GlobalData {
    // Debug switch: room and item ids are shown while it is set.
    static inline bool g_ShowId = false;
    // Compensation reward of the last whole-bag reply, shown in the reward panel when the bag's
    // extra status is 1.
    static inline Reward g_extraReward;
    // The path map of the resource names that windows and sprites are loaded by.
    static inline PathFile g_pathFile;
};
