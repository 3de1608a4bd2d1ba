/*
 * Runs a queue of file downloads, a few at a time. A request becomes a DownloadInfo in
 * pendingDownloads; OnFrame takes it out, StartTask measures its partial file and sends a HEAD,
 * and OnHeadCompleted passes the announced length on to a BreakPointDownloader. Outcomes come back
 * through RetryDownload or FinishDownloadTask, which act only while that very DownloadInfo is
 * registered in m_DownloadingTasks, so late replies of an ended download change nothing. A second
 * request for a running file waits in m_Followers and shares its outcome.
 */
#include "assets/download/DownloadManager.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>

#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/download/PackageFileCopy.h"
#include "assets/settings/HomeRoomConfigController.h"
#include "assets/version/VersionManager.h"
#include "framework/DebugUtil.h"
#include "framework/SafePath.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/DownloadFileEvent.h"
#include "framework/text/AsciiSpace.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpResponse.h"
#include "platform/text/DecimalNumber.h"

namespace fs = std::filesystem;
using engine::HttpRequest;
using engine::HttpRequestState;
using engine::HttpResponse;

namespace {

// `left` and `right` as path parts: a "/" goes between them unless `left` already ends in one.
std::string JoinPath(const std::string& left, const std::string& right) {
    if (left.empty() || left.back() == '/') return left + right;
    return left + "/" + right;
}

std::string HeadStage(const HttpRequest& request, const HttpResponse* response) {
    // The stage serves the published event only and does not steer the download. A 206, for
    // instance, is reported as "head_finish", while OnHeadCompleted accepts nothing but 200.
    switch (request.State()) {
        case HttpRequestState::Finished:
            return response != nullptr && response->StatusCode() >= 200 && response->StatusCode() <= 399
                       ? "head_finish"
                       : "head_failure";
        case HttpRequestState::Aborted:
            return "head_abort";
        case HttpRequestState::ConnectionTimedOut:
        case HttpRequestState::TimedOut:
            return "head_timeout";
        default:
            return "head_failure";
    }
}

// A "Content-Length" value as a non-negative 32-bit decimal.
std::optional<int32_t> ParseContentLength(std::string_view text) {
    const std::optional<int32_t> value = engine::ParseDecimal<int32_t>(AsciiSpace::Trim(text));
    if (!value || *value < 0) return std::nullopt;
    return value;
}

// Creates an empty partial file when there is none, and returns the length of what it holds.
int32_t MeasurePartialFile(const std::string& tempPath) {
    if (!fs::exists(tempPath)) {
        // Opening a stream for writing creates the file but not its folders.
        fs::create_directories(fs::path(tempPath).parent_path());
        std::ofstream created(tempPath, std::ios::binary);
        if (!created) throw std::runtime_error("cannot create " + tempPath);
    }
    const auto size = fs::file_size(tempPath);
    // Sizes are kept in 32 bits, so a larger file counts as 2147483647 instead of wrapping to a
    // negative number.
    return static_cast<int32_t>(std::min<std::uintmax_t>(size, std::numeric_limits<int32_t>::max()));
}

}  // namespace

DownloadManager::InfoPtr DownloadManager::DownloadInSeconds(const std::string& fileName,
                                                            const std::string& md5,
                                                            DownloadInfo::CompleteCallback onComplete) {
    const std::string name = FilePathTools::NormalizePath(fileName);
    InfoPtr info = Enqueue(name, md5, RemoteBundleUrl(name));
    // Setting the callback after queueing is early enough, because a queued download starts only
    // from OnFrame.
    info->onComplete = std::move(onComplete);
    return info;
}

DownloadManager::InfoPtr DownloadManager::DownloadInSeconds(const std::string& directoryName,
                                                            const std::string& fileName,
                                                            const std::string& md5,
                                                            DownloadInfo::CompleteCallback onComplete,
                                                            DownloadInfo::ProgressCallback onProgressChange) {
    const std::string name = FilePathTools::NormalizePath(fileName);
    InfoPtr info =
        Enqueue(name, md5, JoinPath(JoinPath(FilePathTools::AssetBundleDownloadPath(), directoryName), name));
    info->onComplete = std::move(onComplete);
    info->onProgressChange = std::move(onProgressChange);
    return info;
}

DownloadManager::InfoPtr DownloadManager::DownloadInSeconds(const std::string& directoryName,
                                                            const std::string& fileNameWithMd5,
                                                            ActivityResType resType) {
    const std::string name = FilePathTools::NormalizePath(fileNameWithMd5);
    std::vector<std::string> pieces;
    // Drops the three characters of ".ab". "ui_shop_abc.ab" becomes "ui_shop_abc", which splits
    // into "ui", "shop" and "abc": the last piece is the MD5, the others give the local file
    // "ui/shop.ab". The address keeps the undivided name.
    const std::string stem = name.size() >= 3 ? name.substr(0, name.size() - 3) : std::string();
    for (std::size_t start = 0;;) {
        const std::size_t cut = stem.find('_', start);
        // At the last piece `cut` is npos, and substr limits the oversized count to the end of the
        // text. At least one piece is pushed even for an empty stem, so back() below is valid.
        pieces.push_back(stem.substr(start, cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    const std::string md5 = pieces.back();
    pieces.pop_back();
    std::string path;
    for (const std::string& piece : pieces) path += (path.empty() ? "" : "/") + piece;
    std::string url;
    const std::string base = FilePathTools::AssetBundleDownloadPath();
    if (resType == ActivityResType::Activity) {
        url = base + "/activities/" + directoryName + "/" + name;
    } else if (resType == ActivityResType::Bundle) {
        url = base + "/bundles/" + directoryName + "/" + name;
    } else {
        MirelSDK::DebugUtil::LogError("DownloadInfo Error:" + std::to_string(static_cast<int32_t>(resType)));
    }
    return Enqueue(path + ".ab", md5, url);
}

DownloadManager::InfoPtr DownloadManager::Enqueue(const std::string& fileName, std::string md5,
                                                  std::string url) {
    auto info = std::make_shared<DownloadInfo>();
    info->fileName = fileName;
    info->fileMd5 = std::move(md5);
    info->url = std::move(url);
    info->savePath = FilePathTools::GetBundleLoadPath(fileName);
    info->tempPath = info->savePath + ".temp";
    pendingDownloads.push_back(info);
    return info;
}

std::string DownloadManager::RemoteBundleUrl(const std::string& fileName) {
    // The versioned release address is the fallback when there is no room controller, no entry for
    // this bundle, or an entry without an address.
    if (const HomeRoomConfigController* rooms = HomeRoomConfigController::Instance()) {
        if (const RoomResFakeInfo* room = rooms->GetRoomResInfoByABPath(fileName)) {
            std::string url = room->GetDownLoadUrl();
            if (!url.empty()) return url;
        }
    }
    return FilePathTools::AssetBundleDownloadPath() + "/" + VersionManager::Instance()->GetResRootVersion() +
           "/" + fileName;
}

void DownloadManager::OnFrame(float) {
    // Worked out once per frame: with a limit of 4 and one running, at most three entries are
    // taken. Entries that become followers or are refused also use up a turn, and the rest wait
    // for the next frame. A limit lowered below the running count gives a negative number and
    // starts nothing.
    const int freeSlots = maxDownloads - DownloadThreads();
    for (int started = 0; started < freeSlots && !pendingDownloads.empty(); ++started) {
        InfoPtr info = pendingDownloads.front();
        pendingDownloads.pop_front();
        StartTask(info);
    }
}

void DownloadManager::StartTask(const InfoPtr& info) {
    if (FindTask(info->fileName) != nullptr) {
        MirelSDK::DebugUtil::Log("download task already running, waits for it: " + info->fileName);
        // Two tasks for one name would write to the same partial file, so the later request waits
        // and is completed by CompleteFollowers.
        m_Followers[info->fileName].push_back(info);
        return;
    }
    // Checked before the disk is touched, since the partial and final paths are built from this
    // name. The refusal completes the download directly: it is not registered yet, so
    // RetryDownload would ignore it, and another try would meet the same name.
    if (!SafePath::IsSafeRelativePath(info->fileName)) {
        engine::Log::Warning("DownloadManager: refused the file name \"" + info->fileName + "\"");
        info->result = DownloadResult::Failed;
        Complete(info);
        return;
    }
    auto task = std::make_shared<DownloadingTask>();
    task->DownloadInfo = info;
    // Registered before measuring, because RetryDownload does nothing for an unregistered download
    // and a disk error would then never be completed.
    m_DownloadingTasks.push_back(task);
    try {
        info->downloadedSize = MeasurePartialFile(info->tempPath);
    } catch (const std::exception& error) {
        engine::Log::Warning("DownloadManager: partial file of " + info->fileName + ": " + error.what());
        info->result = DownloadResult::Failed;
        RetryDownload(info);
        return;
    }
    SendHeadRequest(task);
}

void DownloadManager::SendHeadRequest(const TaskPtr& task) {
    const InfoPtr info = task->DownloadInfo;
    auto request = HttpRequest::Create(
        engine::HttpMethod::Head, info->url,
        [manager = SelfRef<DownloadManager>(), info](HttpRequest& request, HttpResponse* response) {
            // Published before the check below, so the end of the HEAD is reported even when the
            // manager or the task is gone.
            PublishStage(info->fileName, HeadStage(request, response), 0, std::to_string(info->retry));
            if (manager && manager->IsRegistered(*info)) manager->OnHeadCompleted(info, response);
        });
    task->HeadRequest = request;
    PublishStage(info->fileName, "head_start", 0, std::to_string(info->retry));
    request->Send();
}

void DownloadManager::OnHeadCompleted(const InfoPtr& info, HttpResponse* response) {
    DownloadingTask* task = FindTask(info->fileName);
    // Dropped as soon as it has ended, so that a later abort deals with the downloader alone.
    task->HeadRequest.reset();
    if (response == nullptr) {
        info->result = DownloadResult::ServerUnreachable;
        RetryDownload(info);
        return;
    }
    const std::optional<int32_t> length =
        response->StatusCode() == 200 ? ParseContentLength(response->Headers().First("Content-Length"))
                                      : std::nullopt;
    // Without a length neither the range nor the progress can be worked out, so a missing or
    // unreadable value counts as a failed attempt.
    if (!length) {
        info->result = DownloadResult::Failed;
        RetryDownload(info);
        return;
    }
    info->downloadSize = *length;
    task->Downloader = std::make_shared<BreakPointDownloader>(SelfRef<DownloadManager>(), info);
    task->Downloader->StartDownload();
}

void DownloadManager::RetryDownload(const InfoPtr& info) {
    if (!IsRegistered(*info)) return;  // already ended by an abort-all
    // The starting value of 3 allows four attempts in all: three failures lower it to 0, and the
    // fourth finishes the download with the result set last.
    if (info->retry < 1) {
        FinishDownloadTask(info);
        return;
    }
    info->retry -= 1;
    // A retry goes to the back of the queue, behind downloads already waiting. Its followers stay
    // in m_Followers until it finally finishes.
    pendingDownloads.push_back(info);
    Unregister(*info);
}

void DownloadManager::FinishDownloadTask(const InfoPtr& info) {
    if (!IsRegistered(*info)) return;
    // Unregistered first, so that an onComplete which aborts everything does not end it a second time.
    Unregister(*info);
    Complete(info);
    CompleteFollowers(*info);
}

void DownloadManager::AbortDownloadTask(const std::string& fileName) {
    DownloadingTask* task = FindTask(fileName);
    // Only running downloads are found; one still waiting in the queue is left as it is.
    if (task == nullptr) return;
    AbortTaskRequests(*task);
    task->DownloadInfo->isFinished = true;
    // With no retries left, the retry rule finishes the download when the aborted request ends,
    // instead of queueing it again.
    task->DownloadInfo->retry = 0;
}

void DownloadManager::AbortAllDownloadTask() {
    if (isAborting) return;
    isAborting = true;
    // All three containers are emptied before anything is aborted. Replies caused by the aborts
    // then find no registered task, so no download is completed twice, and a download queued by an
    // onComplete lands in the new queue and survives this call.
    const std::deque<InfoPtr> queued = std::exchange(pendingDownloads, {});
    const std::vector<TaskPtr> running = std::exchange(m_DownloadingTasks, {});
    const auto followers = std::exchange(m_Followers, {});
    for (const TaskPtr& task : running) {
        // Every request is stopped before the first onComplete runs, so callbacks do not meet
        // transfers that are still active.
        AbortTaskRequests(*task);
        task->DownloadInfo->retry = 0;
    }
    const auto forceAbort = [this](const InfoPtr& info) {
        info->result = DownloadResult::ForceAbort;
        Complete(info);
    };
    for (const TaskPtr& task : running) forceAbort(task->DownloadInfo);
    for (const auto& [name, waiting] : followers) {
        for (const InfoPtr& info : waiting) forceAbort(info);
    }
    for (const InfoPtr& info : queued) forceAbort(info);
    isAborting = false;
}

void DownloadManager::StopAllDownloadTask() {
    StartRoutine(AbortAllRoutine(SelfRef<DownloadManager>()));
}

// The manager is passed by value, so the coroutine keeps its own reference and can test it when
// the body runs.
engine::Routine DownloadManager::AbortAllRoutine(engine::Ref<DownloadManager> manager) {
    if (manager) manager->AbortAllDownloadTask();
    co_return;
}

void DownloadManager::AbortTaskRequests(const DownloadingTask& task) {
    const DownloadInfo& info = *task.DownloadInfo;
    // At most one of the two branches applies, as OnHeadCompleted drops the HEAD before it creates
    // the downloader.
    if (task.HeadRequest) {
        PublishStage(info.fileName, "head_abort", 0, std::to_string(info.retry));
        task.HeadRequest->Abort();
    }
    if (task.Downloader) {
        PublishStage(info.fileName, "abort", info.downloadedSize, std::to_string(info.retry));
        task.Downloader->CancelDownload(false);
    }
}

void DownloadManager::CopyBundleToDownloadFolder(const std::string& sourceFolderName,
                                                 const std::string& desFolderName,
                                                 const std::vector<std::string>& fileNames,
                                                 CopyCompleteCallback onComplete, CopyErrorCallback onError,
                                                 bool clearDir) {
    // Emptying comes before the copy is started, or it could delete files just copied.
    if (clearDir && fs::exists(desFolderName)) AssetUtils::Empty(desFolderName);
    PackageFileCopy::Start(*this, sourceFolderName, desFolderName, fileNames, ".ab", std::move(onComplete),
                           std::move(onError));
}

void DownloadManager::CopyFilesToFolder(const std::string& sourceFolderName, const std::string& desFolderName,
                                        const std::vector<std::string>& fileNames,
                                        CopyCompleteCallback onComplete, CopyErrorCallback onError) {
    PackageFileCopy::Start(*this, sourceFolderName, desFolderName, fileNames, "", std::move(onComplete),
                           std::move(onError));
}

bool DownloadManager::IsRegistered(const DownloadInfo& info) const {
    const DownloadingTask* task = FindTask(info.fileName);
    // The name alone is not enough: a newer request for the same file may hold the slot, so the
    // object itself is compared.
    return task != nullptr && task->DownloadInfo.get() == &info;
}

DownloadingTask* DownloadManager::FindTask(const std::string& fileName) const {
    for (const TaskPtr& task : m_DownloadingTasks) {
        if (task->DownloadInfo->fileName == fileName) return task.get();
    }
    return nullptr;
}

void DownloadManager::Unregister(const DownloadInfo& info) {
    std::erase_if(m_DownloadingTasks,
                  [&info](const TaskPtr& task) { return task->DownloadInfo.get() == &info; });
}

void DownloadManager::Complete(const InfoPtr& info) {
    info->isFinished = true;
    // The callback is taken out before it is called, so a second completion finds none. Clearing
    // both callbacks also releases what they captured, which may include this DownloadInfo itself.
    const DownloadInfo::CompleteCallback callback = std::exchange(info->onComplete, nullptr);
    info->onProgressChange = nullptr;
    if (!callback) return;
    try {
        callback(info);
    } catch (const std::exception& error) {
        // Logged and not passed on, so one failing callback does not keep the downloads after it
        // from being completed.
        engine::Log::Error("DownloadManager: onComplete of " + info->fileName + " failed: " + error.what());
    }
}

void DownloadManager::CompleteFollowers(const DownloadInfo& finished) {
    const auto found = m_Followers.find(finished.fileName);
    if (found == m_Followers.end()) return;
    // Taken out of the map before any callback runs, since a callback may abort everything or
    // start the same file again, and either can change m_Followers.
    const std::vector<InfoPtr> followers = std::move(found->second);
    m_Followers.erase(found);
    for (const InfoPtr& follower : followers) {
        follower->downloadSize = finished.downloadSize;
        follower->downloadedSize = finished.downloadedSize;
        follower->currProgress = finished.currProgress;
        // The followers sent no request of their own, so they receive the sizes, progress and
        // result of the download they waited for, failures included.
        follower->result = finished.result;
        Complete(follower);
    }
}

void DownloadManager::PublishStage(const std::string& fileName, const std::string& stage, int bytesDownloaded,
                                   const std::string& data) {
    MirelSDK::EventManager::Instance()
        .Trigger<MirelSDK::SDKEvents::DownloadFileEvent>()
        ->Data(fileName, stage, bytesDownloaded, data)
        .Trigger();
}
