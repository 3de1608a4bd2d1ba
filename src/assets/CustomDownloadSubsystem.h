#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/GlobalSystem.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"
#include "platform/http/HttpResponse.h"

// A plain queue of whole-body GET requests: one is sent per tick while fewer than MaxDownloadCount run.
// With needSave the body of a dynamic resource ("<resource base>/DynRes/<path>") is written to <path> in the
// download folder. Every sent request calls back once, on the main thread; the reply lives only during
// the call. Requests removed or cancelled while queued call back with failure and no reply at the next
// tick, never inside the call that removed them (often the caller's own dispose).
class CustomDownloadSubsystem : public GlobalSystem<CustomDownloadSubsystem>, public IUpdatable {
public:
    using Callback = std::function<void(bool success, engine::HttpResponse* response)>;

    struct DownloadInfo {
        std::string fullUrl;
        Callback callback;
        bool needSave = false;
    };

    static constexpr int MaxDownloadCount = 4;

    void Download(const std::string& fileUrl, Callback callback, bool needSave);
    // Removes the first queued request for exactly this URL, which calls back with failure at the next
    // tick (never inside this call); sent requests are not touched.
    void RemoveTask(const std::string& fullUrl);
    // Empties the queue, each queued request calling back with failure at the next tick (never inside
    // this call), and frees every slot; requests already sent still call back with their reply.
    void CancelAllDownloading();

    // Requests sent, not yet called back, and not cancelled.
    int CurrentDownloadCount() const { return currentDownloadCount; }
    std::size_t PendingCount() const { return pendingDownloads.size(); }

    void Update(float deltaTime) override;

private:
    void CallBackRefused();
    void SetCurrentDownloadCount(int value);
    void _Download(DownloadInfo info);
    void OnCompleted(const DownloadInfo& info, int cancelEpoch, engine::HttpResponse* response);
    // The file in the download folder that a dynamic resource's URL names; nullopt when it names none.
    static std::optional<std::string> SavePathOf(const std::string& fullUrl);
    static void Call(const DownloadInfo& info, bool success, engine::HttpResponse* response);

    int currentDownloadCount = 0;
    int cancelEpoch = 0;  // raised by CancelAllDownloading; requests sent before it no longer hold a slot
    std::deque<DownloadInfo> pendingDownloads;
    std::deque<DownloadInfo> refusedDownloads;  // removed or cancelled while queued; told at the next tick
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

ENGINE_TYPE_NAME(CustomDownloadSubsystem, "CustomDownloadSubsystem")
