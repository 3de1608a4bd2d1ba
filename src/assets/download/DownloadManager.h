#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/download/ActivityResType.h"
#include "assets/download/DownloadInfo.h"
#include "assets/download/DownloadingTask.h"
#include "assets/download/PackageFileCopy.h"
#include "framework/Manager.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"

// Resumable downloads of single files into the download folder: a HEAD request for the length, a ranged
// GET into "<file>.temp", an MD5 check, the move into place, and up to three retries. Downloads wait in a
// first-in first-out queue; at most maxDownloads run at once. Every DownloadInfo handed out is completed
// exactly once through its onComplete. Also copies bundle files out of the app package. Main thread only.
class DownloadManager : public MirelSDK::Manager<DownloadManager> {
public:
    using InfoPtr = std::shared_ptr<DownloadInfo>;
    using CopyCompleteCallback = PackageFileCopy::CompleteCallback;
    using CopyErrorCallback = PackageFileCopy::ErrorCallback;

    // A bundle of the remote release: the resource base, the remote version folder, then `fileName`; or
    // the room-resource address listed for that bundle.
    InfoPtr DownloadInSeconds(const std::string& fileName, const std::string& md5,
                              DownloadInfo::CompleteCallback onComplete);
    // A file below a folder of the resource base ("DynRes", "activities/<id>").
    InfoPtr DownloadInSeconds(const std::string& directoryName, const std::string& fileName,
                              const std::string& md5, DownloadInfo::CompleteCallback onComplete,
                              DownloadInfo::ProgressCallback onProgressChange);
    // An activity resource named "<path pieces>_<md5>.ab"; no completion callback.
    InfoPtr DownloadInSeconds(const std::string& directoryName, const std::string& fileNameWithMd5,
                              ActivityResType resType);

    void SetMaxDownloadsCount(int count) { maxDownloads = count; }
    // Aborts the running download of that name; its onComplete still comes when its request has ended.
    void AbortDownloadTask(const std::string& fileName);
    // Ends every queued and running download at once, each completed with ForceAbort.
    void AbortAllDownloadTask();
    // AbortAllDownloadTask from a routine of the manager.
    void StopAllDownloadTask();

    // Copies "<source>/<name>.ab" to "<destination>/<name>.ab" for every name, read through the engine's
    // local-file request; with clearDir the destination is emptied first. onError is told of every file
    // that could not be written; onComplete comes once, when every file has been tried.
    void CopyBundleToDownloadFolder(const std::string& sourceFolderName, const std::string& desFolderName,
                                    const std::vector<std::string>& fileNames,
                                    CopyCompleteCallback onComplete, CopyErrorCallback onError,
                                    bool clearDir);
    // The same for whole file names (no extension added).
    void CopyFilesToFolder(const std::string& sourceFolderName, const std::string& desFolderName,
                           const std::vector<std::string>& fileNames, CopyCompleteCallback onComplete,
                           CopyErrorCallback onError);

    // The retry rule: re-queues the download while retries are left, else finishes it.
    void RetryDownload(const InfoPtr& info);
    // Unregisters the download and completes it.
    void FinishDownloadTask(const InfoPtr& info);

    std::size_t PendingCount() const { return pendingDownloads.size(); }
    // The number of registered running downloads.
    int DownloadThreads() const { return static_cast<int>(m_DownloadingTasks.size()); }

    static void PublishStage(const std::string& fileName, const std::string& stage, int bytesDownloaded,
                             const std::string& data);

protected:
    void OnFrame(float deltaTime) override;

private:
    using TaskPtr = std::shared_ptr<DownloadingTask>;

    InfoPtr Enqueue(const std::string& fileName, std::string md5, std::string url);
    void StartTask(const InfoPtr& info);
    void SendHeadRequest(const TaskPtr& task);
    void OnHeadCompleted(const InfoPtr& info, engine::HttpResponse* response);
    void AbortTaskRequests(const DownloadingTask& task);
    bool IsRegistered(const DownloadInfo& info) const;
    DownloadingTask* FindTask(const std::string& fileName) const;
    void Unregister(const DownloadInfo& info);
    void Complete(const InfoPtr& info);
    void CompleteFollowers(const DownloadInfo& finished);
    static engine::Routine AbortAllRoutine(engine::Ref<DownloadManager> manager);
    static std::string RemoteBundleUrl(const std::string& fileName);

    int maxDownloads = 4;
    std::deque<InfoPtr> pendingDownloads;
    std::vector<TaskPtr> m_DownloadingTasks;  // in registration order; one per file name
    // Requests for a file that was already running when they started: completed with its outcome.
    std::unordered_map<std::string, std::vector<InfoPtr>> m_Followers;
    bool isAborting = false;
};

// An SDK singleton, named as the SDK names its own (its host: "MirelSDK.DownloadManager (Singleton)").
ENGINE_TYPE_NAME(DownloadManager, "MirelSDK.DownloadManager")
