#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/download/DownloadResult.h"

// One file to download resumably: where from, where to, and how far it got. Made by DownloadManager,
// shared with the caller, who may read the progress while it runs.
class DownloadInfo {
public:
    using CompleteCallback = std::function<void(const std::shared_ptr<DownloadInfo>& info)>;
    using ProgressCallback = std::function<void(int downloaded, int total)>;

    std::string fileName;
    std::string fileMd5;
    std::string url;
    std::string savePath;
    std::string tempPath;
    float timeout = 20.0f;
    int32_t downloadSize = 0;
    int32_t downloadedSize = 0;
    CompleteCallback onComplete;
    ProgressCallback onProgressChange;
    int retry = 3;
    float currProgress = 0.0f;
    bool isFinished = false;
    DownloadResult result = DownloadResult::Unknown;

    // Calls onProgressChange(downloadedSize, downloadSize) when one is set.
    void OnProgressChange();
};
