#pragma once

#include <memory>

#include "assets/download/BreakPointDownloader.h"
#include "assets/download/DownloadInfo.h"
#include "platform/http/HttpRequest.h"

// A registered, running download: its HEAD request until the reply, then its ranged downloader.
struct DownloadingTask {
    std::shared_ptr<::DownloadInfo> DownloadInfo;
    std::shared_ptr<engine::HttpRequest> HeadRequest;
    std::shared_ptr<BreakPointDownloader> Downloader;
};
