/*
 * Takes requests from a pending queue to the HTTP layer, one per Update while a slot is free, and
 * brings each result back through the caller's callback. currentDownloadCount counts the slots:
 * _Download takes one before sending, and OnCompleted or the failed send gives it back. Requests
 * dropped while pending move to a second queue, which the next Update answers first. Cancelling
 * frees the slots by raising an epoch that each sent request compares with the one it was sent
 * under.
 */
#include "assets/CustomDownloadSubsystem.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "assets/bundles/FilePathTools.h"
#include "assets/download/DownloadEvent.h"
#include "framework/DebugUtil.h"
#include "framework/SafePath.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpRequest.h"

namespace {

constexpr engine::HttpRequest::Seconds kConnectTimeout{5.0};
constexpr engine::HttpRequest::Seconds kTimeout{10.0};

}  // namespace

void CustomDownloadSubsystem::Download(const std::string& fileUrl, Callback callback, bool needSave) {
    pendingDownloads.push_back({fileUrl, std::move(callback), needSave});
}

void CustomDownloadSubsystem::RemoveTask(const std::string& fullUrl) {
    const auto found = std::find_if(pendingDownloads.begin(), pendingDownloads.end(),
                                    [&fullUrl](const DownloadInfo& info) { return info.fullUrl == fullUrl; });
    if (found == pendingDownloads.end()) return;
    // The entry is moved out before the erase, which would otherwise destroy the callback still
    // owed its answer.
    refusedDownloads.push_back(std::move(*found));
    pendingDownloads.erase(found);
}

void CustomDownloadSubsystem::CancelAllDownloading() {
    std::ranges::move(pendingDownloads, std::back_inserter(refusedDownloads));
    pendingDownloads.clear();
    // With three requests running in epoch 0, a cancel makes the epoch 1 and the count 0. When the
    // three complete, their 0 no longer matches, so they leave the count alone instead of taking
    // it to -3.
    ++cancelEpoch;
    currentDownloadCount = 0;
}

void CustomDownloadSubsystem::Update(float) {
    // Comes before the early return, so refused requests are answered even when the slots are full
    // or nothing is pending.
    CallBackRefused();
    if (currentDownloadCount >= MaxDownloadCount || pendingDownloads.empty()) return;
    // The entry leaves the queue before _Download runs, because a callback called from there may
    // itself add or remove requests.
    DownloadInfo info = std::move(pendingDownloads.front());
    pendingDownloads.pop_front();
    _Download(std::move(info));
}

void CustomDownloadSubsystem::CallBackRefused() {
    // Those refused by a callback below are told at the next tick.
    std::deque<DownloadInfo> refused;
    // The swap lets the loop walk a local queue. A callback that removes or cancels requests
    // appends to the member, and appending to a deque while iterating over it would invalidate the
    // iterators.
    refused.swap(refusedDownloads);
    for (const DownloadInfo& info : refused) Call(info, false, nullptr);
}

void CustomDownloadSubsystem::SetCurrentDownloadCount(int value) {
    currentDownloadCount = value;
    // The limit is MaxDownloadCount plus one: Update sends only below 4, so the count normally
    // peaks at 4. The value is stored even when it is logged as too high; change the two numbers
    // together.
    if (value >= 5) {
        MirelSDK::DebugUtil::LogError(engine::TypeName<CustomDownloadSubsystem>() +
                                      ": currentDownloadCount exceed, value = " + std::to_string(value));
    }
}

void CustomDownloadSubsystem::_Download(DownloadInfo info) {
    if (info.fullUrl.empty()) {
        MirelSDK::DebugUtil::LogError("url为空：" + info.fullUrl);
        Call(info, false, nullptr);
        return;
    }
    // Checked before sending, so a URL with no save path costs neither a slot nor a transfer, and
    // OnCompleted can count on a path.
    if (info.needSave && !SavePathOf(info.fullUrl)) {
        engine::Log::Warning("CustomDownloadSubsystem: refused to save " + info.fullUrl +
                             ": it names no dynamic resource below the download folder");
        Call(info, false, nullptr);
        return;
    }
    SetCurrentDownloadCount(currentDownloadCount + 1);
    const int epoch = cancelEpoch;
    try {
        // The weak pointer expires with the subsystem. A completion that arrives later then skips
        // OnCompleted, which would use a dangling this, and the caller's callback is not called
        // either.
        auto request = engine::HttpRequest::Create(engine::HttpMethod::Get, info.fullUrl,
                                                   [this, alive = std::weak_ptr<bool>(alive), info, epoch](
                                                       engine::HttpRequest&, engine::HttpResponse* response) {
                                                       if (alive.lock()) OnCompleted(info, epoch, response);
                                                   });
        request->SetConnectTimeout(kConnectTimeout);
        request->SetTimeout(kTimeout);
        request->Send();
    } catch (const std::exception& error) {
        engine::Log::Error("CustomDownloadSubsystem: cannot send " + info.fullUrl + ": " + error.what());
        // A failed send gives its slot back under the same epoch test as OnCompleted, then reports
        // failure at once, within the Update that tried it.
        if (epoch == cancelEpoch) SetCurrentDownloadCount(currentDownloadCount - 1);
        Call(info, false, nullptr);
    }
}

void CustomDownloadSubsystem::OnCompleted(const DownloadInfo& info, int epoch,
                                          engine::HttpResponse* response) {
    // The slot is freed before any callback runs, so a callback that reads the count no longer
    // finds this request in it.
    if (epoch == cancelEpoch) SetCurrentDownloadCount(currentDownloadCount - 1);
    // Only a missing response is reported as a download failure event; an unsuccessful status is
    // just logged. Both give the callback false and no response.
    if (response == nullptr) {
        DownloadEvent::Report(BiEventHome::GAME_EVENT_DOWNLOAD_FAILURE, info.fullUrl);
        Call(info, false, nullptr);
        return;
    }
    if (!response->IsSuccess()) {
        MirelSDK::DebugUtil::LogError("Unexpected response from server: " + info.fullUrl +
                                      ", StatusCode = " + std::to_string(response->StatusCode()));
        Call(info, false, nullptr);
        return;
    }
    if (info.needSave) {
        // Dereferenced without a test because _Download refused URLs that have no save path. The
        // download base and folder must therefore not change while a request is running.
        const std::string path = *SavePathOf(info.fullUrl);
        // A failed write turns a good response into a failure, so with needSave success means that
        // the write went through as well.
        try {
            engine::FileBytes::Write(path, engine::crypto::AsBytes(response->Body()));
        } catch (const std::exception& error) {
            engine::Log::Error("CustomDownloadSubsystem: cannot save " + path + ": " + error.what());
            Call(info, false, nullptr);
            return;
        }
    }
    Call(info, true, response);
}

std::optional<std::string> CustomDownloadSubsystem::SavePathOf(const std::string& fullUrl) {
    const std::string prefix = FilePathTools::AssetBundleDownloadPath() + "/DynRes/";
    // With a base of "B", "B/DynRes/rooms/1.bin" leaves "rooms/1.bin" to be combined with the
    // download folder. The prefix ends in a slash, so "B/DynResX/1.bin" does not match.
    if (!fullUrl.starts_with(prefix)) return std::nullopt;
    return SafePath::Combine(FilePathTools::DownloadFolder(),
                             std::string_view(fullUrl).substr(prefix.size()));
}

void CustomDownloadSubsystem::Call(const DownloadInfo& info, bool success, engine::HttpResponse* response) {
    if (!info.callback) return;
    // Exceptions stop here so that one failing callback cannot keep the remaining refused requests
    // from being answered or break off the Update. Only types derived from std::exception are
    // caught.
    try {
        info.callback(success, response);
    } catch (const std::exception& error) {
        engine::Log::Error("CustomDownloadSubsystem: a callback for " + info.fullUrl +
                           " failed: " + error.what());
    }
}
