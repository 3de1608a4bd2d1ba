#pragma once

#include <cstdint>

// The outcome of one resumable download.
enum class DownloadResult : int32_t {
    Unknown = -1,
    Success = 0,
    Failed = 1,
    TimeOut = 2,
    ServerUnreachable = 3,
    Md5Error = 4,
    ForceAbort = 5,
};
