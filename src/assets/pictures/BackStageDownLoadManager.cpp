/*
 * Turns room, item, promotion and design lists into queued download tasks and works through them
 * one after another. The DownLoad methods only add to the queue; DoDownLoadTask takes from its
 * front and StartDownload hands the task to the picture or the asset downloader. The end of a
 * download comes back through OnTaskEnded, which pumps again. `_canDown`, `_taskInFlight` and
 * `_pumping` together decide whether the next task may start.
 */
#include "assets/pictures/BackStageDownLoadManager.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "assets/pictures/OnlineImgManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TablePromotionPackLevel.h"
#include "assets/tables/rows/TablePromotionPackTime.h"
#include "framework/device/DeviceHelper.h"
#include "platform/engine/Log.h"

BackStageDownLoadManager& BackStageDownLoadManager::Instance() {
    static BackStageDownLoadManager instance;
    return instance;
}

void BackStageDownLoadManager::StartTask() {
    // While downloading is already allowed this does not pump, so tasks queued after the queue ran
    // dry wait until a StopTask is followed by another StartTask.
    if (_canDown) return;
    _canDown = true;
    DoDownLoadTask();
}

void BackStageDownLoadManager::Reset() {
    _canDown = false;
    _queueDownLoad.clear();
    _taskInFlight = false;
    _pumping = false;
}

void BackStageDownLoadManager::DownLoadRoomPic(ChapterListType chapterListType) {
    if (chapterListType != ChapterListType::LiveRoom && chapterListType != ChapterListType::VotingRoom &&
        chapterListType != ChapterListType::PastRoom) {
        return;
    }
    const std::optional<std::vector<Room>> rooms = BackStageDownLoadSources::RoomList(chapterListType);
    // No list has arrived yet, so nothing is queued; a later call has to try again.
    if (!rooms) return;
    for (const Room& room : *rooms) EnqueueDynRes(room.thumbnail_full_url());
}

void BackStageDownLoadManager::DownLoadRoom3DRes() {
    const std::optional<std::vector<Room>> rooms = BackStageDownLoadSources::RoomList(ChapterListType::LiveRoom);
    if (!rooms) return;
    // Room resources are the only tasks queued with the from-point flag and an MD5; both are
    // passed on to the asset downloader.
    for (const Room& room : *rooms) EnqueueDynRes(room.resource_full_url(), true, room.resource_md5());
}

void BackStageDownLoadManager::DownLoadGoods2DRes() {
    for (const BackStageDownLoadSources::GoodsUrls& goods : BackStageDownLoadSources::Goods()) {
        EnqueueDynRes(goods.url2dFullUrl);
        EnqueueDynRes(goods.url2dLargeFullUrl);
    }
}

void BackStageDownLoadManager::DownLoadGoods3DRes() {
    for (const BackStageDownLoadSources::GoodsUrls& goods : BackStageDownLoadSources::Goods()) {
        EnqueueDynRes(goods.url3dFullUrl);
    }
}

void BackStageDownLoadManager::DownLoadPromotPackPck() {
    auto tables = MirelSDK::TableManager::Instance();
    for (const TablePromotionPackTime& row : tables->GetTable<TablePromotionPackTime>()) {
        EnqueueDynRes(row.BackGroundPicUrl);
    }
    for (const TablePromotionPackLevel& row : tables->GetTable<TablePromotionPackLevel>()) {
        EnqueueDynRes(row.BackGroundPicUrl);
    }
}

void BackStageDownLoadManager::DownLoadPersonalSolutionImage() {
    for (const BackStageDownLoadSources::SolutionUrls& design : BackStageDownLoadSources::FinishedSolutions()) {
        // Design pictures already carry full addresses, so they skip the path conversion in
        // EnqueueDynRes and go to the picture cache as JpegRes.
        Enqueue(RESTYPE::JpegRes, design.ResultImgUrl, false);
        Enqueue(RESTYPE::JpegRes, design.resultImgUrlSmail, false);
    }
}

void BackStageDownLoadManager::DownLoadSolutionRes(const std::vector<SolutionList>& lists) {
    for (const SolutionList& list : lists) {
        for (const auto& design : list) {
            // Entries without a value are skipped, and the order of lists and designs is kept in
            // the queue.
            if (design) Enqueue(RESTYPE::JpegRes, design->ResultImgUrl, false);
        }
    }
}

void BackStageDownLoadManager::Enqueue(RESTYPE restype, std::string fullUrl, bool needDownFromPoint,
                                       std::optional<std::string> md5) {
    _queueDownLoad.push_back({restype, std::move(fullUrl), needDownFromPoint, std::move(md5)});
}

void BackStageDownLoadManager::EnqueueDynRes(const std::string& relativePath, bool needDownFromPoint,
                                             std::optional<std::string> md5) {
    // Callers give a path relative to the resource folder, while the queue holds only full
    // addresses.
    Enqueue(RESTYPE::AbRes, PathManager::GetFullUrlFormResPath(relativePath), needDownFromPoint, std::move(md5));
}

void BackStageDownLoadManager::DoDownLoadTask() {
    // A download that ends at once comes back here while the loop below still runs: the loop goes on.
    if (_pumping) return;
    _pumping = true;
    // The conditions are read again before each task, so a StopTask or a lost Wi-Fi connection
    // takes effect between tasks and leaves the rest queued. The network is looked at only here:
    // its return does not start the pump by itself.
    while (_canDown && !_taskInFlight && !_queueDownLoad.empty() &&
           MirelSDK::DeviceHelper::GetNetworkStatus() == MirelSDK::DeviceHelper::NetworkStatus::Wifi) {
        // Moved out before the pop, because the queue may change during StartDownload while the
        // task is still in use.
        const DownLoadTaskProp task = std::move(_queueDownLoad.front());
        _queueDownLoad.pop_front();
        // Set before the start, since a download may end inside StartDownload. OnTaskEnded then
        // clears the flag, its nested pump returns at once, and this loop takes the next task.
        // Setting it afterwards would leave it set with nothing running.
        _taskInFlight = true;
        // False means no end callback will clear the flag, so it is cleared here and the loop
        // moves on to the next task.
        if (!StartDownload(task)) _taskInFlight = false;
    }
    _pumping = false;
}

bool BackStageDownLoadManager::StartDownload(const DownLoadTaskProp& task) {
    // The result is ignored: a failed download is not queued again, and the next task starts
    // either way.
    const auto ended = [](bool) { Instance().OnTaskEnded(); };
    try {
        if (task.Restype == RESTYPE::JpegRes) {
            // A picture already in the cache needs no request.
            if (std::filesystem::exists(OnlineImgManager::Instance().CacheFileOf(task.FullUrl))) return false;
            // The last argument keeps this download from pausing the very queue it belongs to.
            OnlineImgManager::Instance().DownloadImage(task.FullUrl, ended, false);
        } else {
            NewDecoAssetManager::Registered().Download(NewDecoAssetManager::RESTYPE::DynRes, task.FullUrl, ended,
                                                       task.NeedDownFromPoint, task.Md5.value_or(""));
        }
        return true;
    } catch (const std::exception& error) {
        // A task that throws is logged and dropped, so one bad entry does not hold up those behind
        // it.
        engine::Log::Error("BackStageDownLoadManager: dropped " + task.FullUrl + ": " + error.what());
        return false;
    }
}

void BackStageDownLoadManager::OnTaskEnded() {
    _taskInFlight = false;
    DoDownLoadTask();
}
