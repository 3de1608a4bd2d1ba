#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "assets/pictures/BackStageDownLoadSources.h"
#include "assets/pictures/ChapterListType.h"

// The background prefetch queue of room thumbnails and resources, item pictures and models, promotion
// backgrounds and design pictures. It downloads one task at a time, first in first out, only while
// allowed and on a local-area (Wi-Fi) network; foreground downloads pause it (StopTask) and resume it
// (StartTask) when they end. Queueing never starts the pump. Main thread only.
class BackStageDownLoadManager {
public:
    enum class RESTYPE : int32_t { AbRes = 0, JpegRes = 1 };

    struct DownLoadTaskProp {
        RESTYPE Restype = RESTYPE::AbRes;
        std::string FullUrl;
        bool NeedDownFromPoint = false;
        std::optional<std::string> Md5;
    };

    using SolutionList = std::vector<std::optional<BackStageDownLoadSources::SolutionUrls>>;

    static BackStageDownLoadManager& Instance();

    // Allows downloading and pumps the queue; nothing while already allowed.
    void StartTask();
    // Disallows downloading; the task in flight finishes, nothing new starts.
    void StopTask() { _canDown = false; }
    void Release() {}

    void DownLoadRoomPic(ChapterListType chapterListType);
    void DownLoadRoom3DRes();
    void DownLoadGoods2DRes();
    void DownLoadGoods3DRes();
    void DownLoadPromotPackPck();
    void DownLoadPersonalSolutionImage();
    void DownLoadSolutionRes(const std::vector<SolutionList>& lists);

    bool CanDown() const { return _canDown; }
    const std::deque<DownLoadTaskProp>& Queue() const { return _queueDownLoad; }
    // Forgets the queue and the state (tests).
    void Reset();

private:
    BackStageDownLoadManager() = default;

    void Enqueue(RESTYPE restype, std::string fullUrl, bool needDownFromPoint, std::optional<std::string> md5 = {});
    void EnqueueDynRes(const std::string& relativePath, bool needDownFromPoint = false,
                       std::optional<std::string> md5 = {});
    void DoDownLoadTask();
    // Starts the task; false when it needs no download or cannot start (dropped).
    bool StartDownload(const DownLoadTaskProp& task);
    void OnTaskEnded();

    bool _canDown = false;
    std::deque<DownLoadTaskProp> _queueDownLoad;
    bool _taskInFlight = false;
    bool _pumping = false;
};
