/*
 * Fetches the missing part of one file and reports a single outcome to the manager. StartDownload
 * sends the request; each delivery goes through OnDelivery, which appends streamed bytes and, on
 * the last one, takes the writer's MD5 to Verify. Failures set a result and then go through
 * CancelDownload(true) into the manager's retry rule. The writer has to be closed before the
 * partial file is measured, moved or deleted.
 */
#include "assets/download/BreakPointDownloader.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "assets/download/DownloadManager.h"
#include "assets/download/HashText.h"
#include "framework/DebugUtil.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

constexpr HttpRequest::Seconds kConnectTimeout{5.0};
constexpr HttpRequest::Seconds kTimeout{20.0};

}  // namespace

BreakPointDownloader::BreakPointDownloader(engine::Ref<DownloadManager> manager,
                                           std::shared_ptr<DownloadInfo> info)
    : m_Manager(std::move(manager)), m_DownloadInfo(std::move(info)) {}

void BreakPointDownloader::StartDownload() {
    // The callback holds a shared pointer to this object, so the downloader outlives its task
    // while the request can still deliver. The object must therefore be owned by a shared_ptr
    // before this call.
    auto request =
        HttpRequest::Create(engine::HttpMethod::Get, m_DownloadInfo->url,
                            [self = shared_from_this()](HttpRequest& request, HttpResponse* response) {
                                self->OnDelivery(request, response);
                            });
    // The range starts at the length the manager measured on disk: with 4096 bytes held, the reply
    // is asked to begin at offset 4096.
    request->AddHeader("Range", "bytes=" + std::to_string(m_DownloadInfo->downloadedSize) + "-" +
                                    std::to_string(m_DownloadInfo->downloadSize));
    request->EnableStreaming(FragmentSize);
    // The rest of the length the HEAD announced, and not a byte more.
    request->SetMaxBodySize(static_cast<std::size_t>(
        std::max<int64_t>(int64_t{m_DownloadInfo->downloadSize} - m_DownloadInfo->downloadedSize, 1)));
    request->SetConnectTimeout(kConnectTimeout);
    request->SetTimeout(kTimeout);
    // Kept as a weak pointer, because the request's callback already owns this object and a strong
    // one would close a cycle.
    m_HttpRequest = request;
    m_Writer = std::make_unique<PartialFileWriter>(m_DownloadInfo->tempPath);
    DownloadManager::PublishStage(m_DownloadInfo->fileName, "start", 0, "");
    request->Send();
}

void BreakPointDownloader::CancelDownload(bool retry) {
    if (auto request = m_HttpRequest.lock()) request->Abort();
    // Closed before the retry rule runs, since the next attempt measures this same partial file.
    m_Writer.reset();
    if (!retry) {
        m_DownloadInfo->result = DownloadResult::ForceAbort;
        return;
    }
    // Set only on the retry path. A plain abort leaves it false, so that the request's last
    // delivery still passes OnDelivery and reaches the retry rule.
    m_Handled = true;
    if (m_Manager) m_Manager->RetryDownload(m_DownloadInfo);
}

void BreakPointDownloader::OnDelivery(HttpRequest& request, HttpResponse* response) {
    if (m_Handled || !m_Manager) return;
    if (response == nullptr) {
        // A null response also follows an abort; ForceAbort is kept so that onComplete sees the
        // abort and not a network failure.
        if (m_DownloadInfo->result != DownloadResult::ForceAbort)
            m_DownloadInfo->result = DownloadResult::ServerUnreachable;
        DownloadManager::PublishStage(m_DownloadInfo->fileName, "failure", 0, "");
        CancelDownload(true);
    } else if (response->IsSuccess()) {
        ReadHttpStream(request, *response);
    } else {
        OnFailedStatus(*response);
    }
}

void BreakPointDownloader::OnFailedStatus(const HttpResponse& response) {
    m_Writer.reset();
    // The error_code overloads do not throw, so a failed delete cannot keep the download from its
    // retry.
    std::error_code ignored;
    // Status 416 means the requested start lies outside the file, as when 10000 bytes are held of
    // a 10000-byte file. Deleting them makes the next attempt start at 0; other statuses keep the
    // bytes for resuming.
    if (response.StatusCode() == 416 && fs::exists(m_DownloadInfo->tempPath, ignored)) {
        fs::remove(m_DownloadInfo->tempPath, ignored);
    }
    m_DownloadInfo->result = DownloadResult::Failed;
    DownloadManager::PublishStage(m_DownloadInfo->fileName, "failure", m_DownloadInfo->downloadedSize, "");
    CancelDownload(true);
}

void BreakPointDownloader::ReadHttpStream(const HttpRequest& request, HttpResponse& response) {
    // Both conditions are needed: the request has ended and its stream has no more fragments to
    // give.
    const bool complete =
        response.IsStreamingFinished() && request.State() == engine::HttpRequestState::Finished;
    std::string md5;
    try {
        AppendFragments(response);
        if (complete) md5 = FinishWriting();
    } catch (const std::ios_base::failure& error) {
        engine::Log::Warning("BreakPointDownloader: " + m_DownloadInfo->tempPath + ": " + error.what());
        Fail("IOException");
        return;
    } catch (const std::exception& error) {
        engine::Log::Warning("BreakPointDownloader: " + m_DownloadInfo->tempPath + ": " + error.what());
        Fail("failure");
        return;
    }
    const DownloadInfo& info = *m_DownloadInfo;
    m_DownloadInfo->currProgress = info.downloadSize > 0 ? static_cast<float>(info.downloadedSize) /
                                                               static_cast<float>(info.downloadSize)
                                                         : 0.0f;
    if (complete) Verify(md5);
}

void BreakPointDownloader::AppendFragments(HttpResponse& response) {
    std::vector<std::string> fragments = response.TakeStreamedFragments();
    if (fragments.empty()) return;
    // Summed before the move below, which gives the fragments away.
    std::size_t appended = 0;
    for (const std::string& fragment : fragments) appended += fragment.size();
    m_Writer->Append(std::move(fragments));
    // Advanced only after Append returned, so bytes it refused by throwing are not counted.
    m_DownloadInfo->downloadedSize += static_cast<int32_t>(appended);
    m_DownloadInfo->OnProgressChange();
}

std::string BreakPointDownloader::FinishWriting() {
    // If Finish throws, the writer is still set, and CancelDownload closes it on the way through
    // Fail.
    const std::string md5 = m_Writer->Finish();
    m_Writer.reset();
    return md5;
}

void BreakPointDownloader::Verify(const std::string& md5) {
    m_DownloadInfo->currProgress = 1.0f;
    bool matched = false;
    try {
        matched = CheckAndPlace(md5);
    } catch (const std::exception& error) {
        engine::Log::Warning("BreakPointDownloader: cannot verify " + m_DownloadInfo->tempPath + ": " +
                             error.what());
        Fail("failure");
        return;
    }
    if (matched) {
        m_DownloadInfo->result = DownloadResult::Success;
        // Set before the manager is called, because onComplete runs inside that call and may abort
        // downloads.
        m_Handled = true;
        m_Manager->FinishDownloadTask(m_DownloadInfo);
    } else {
        // CheckAndPlace has deleted the partial file by now, so the retry begins from byte 0.
        m_DownloadInfo->result = DownloadResult::Md5Error;
        m_DownloadInfo->currProgress = 0.0f;
        CancelDownload(true);
    }
    // Published for a match and a mismatch alike: it marks the end of the transfer, not a good
    // MD5.
    DownloadManager::PublishStage(m_DownloadInfo->fileName, "finish", m_DownloadInfo->downloadedSize, "");
}

bool BreakPointDownloader::CheckAndPlace(const std::string& md5) {
    const DownloadInfo& info = *m_DownloadInfo;
    if (!fs::is_regular_file(info.tempPath)) throw std::runtime_error("the partial file is gone");
    if (HashText::Equal(md5, info.fileMd5)) {
        // The earlier final file is removed only once the new one has matched, so a bad download
        // leaves it in place.
        if (fs::exists(info.savePath)) fs::remove(info.savePath);
        fs::rename(info.tempPath, info.savePath);
        MirelSDK::DebugUtil::Log("md5 check success, move temp to final :" + info.fileName);
        return true;
    }
    fs::remove(info.tempPath);
    MirelSDK::DebugUtil::Log("md5 error, retry download:" + info.tempPath + " =>" + md5 + " ## " +
                             info.fileMd5);
    return false;
}

void BreakPointDownloader::Fail(const std::string& stage) {
    DownloadManager::PublishStage(m_DownloadInfo->fileName, stage, m_DownloadInfo->downloadedSize, "");
    // The result must be set before CancelDownload, which may complete the download at once when
    // no retries are left.
    m_DownloadInfo->result = DownloadResult::Failed;
    CancelDownload(true);
}
