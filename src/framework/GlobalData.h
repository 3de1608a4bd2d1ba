#pragma once

struct GlobalData {
    // Debug switch: room and item ids are shown while it is set.
    static inline bool g_ShowId = false;
};
