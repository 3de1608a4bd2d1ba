#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <deque>
#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "analytics/BISessionState.h"
#include "analytics/schema/bi.pb.h"
#include "framework/Manager.h"
#include "framework/utils/LatestJobWorker.h"
#include "platform/engine/TypeName.h"

namespace MirelSDK {

// The one way out for every analytics event: each event is wrapped in a BiEvent with its common header,
// kept in a FIFO queue of at most MAX_QUEUE_SIZE events, backed up under "local_bi" (enciphered with the
// device cipher), and uploaded to "/bi" in batches of up to BATCH_SIZE events every EVENT_SENT_INTERVAL
// seconds of frame time, each batch retried after 2, 4, 8, 16 and 32 s. A batch stays in the backup until
// its reply arrives or its last attempt fails, so an exit loses none (a batch may then be sent twice).
// Each event's backup field is written once, when it is queued, so the frame of a backup only joins the
// held events' fields; enciphering and the stored-settings write run on a worker, one at a time, the newest
// waiting backup replacing an older one. Each write is one transaction, so the stored backup is always one
// whole queue; destroying the manager finishes the write.
// Also runs the play-session clock and the error reports with their rate limit.
// Analytics never fails towards its caller: every failure is logged and the call returns.
// Main thread only; created by the first Instance() call.
class BIManager : public Manager<BIManager> {
public:
    using SessionState = BISessionState;

    static constexpr int BATCH_SIZE = 128;
    static constexpr int MAX_QUEUE_SIZE = 4096;
    static constexpr const char* LOCAL_BI_LOG_KEY = "local_bi";
    static constexpr float LOCAL_BACKUP_INTERVAL = 2.0f;
    static constexpr float EVENT_SENT_INTERVAL = 8.0f;
    static constexpr int SEND_MAX_RETRY = 5;

    static constexpr const char* SESSION_STATE_KEY = "session_state";
    static constexpr int64_t SESSION_CHECK_INTERVAL = 30;
    static constexpr int64_t SESSION_INTERVAL = 1800000;
    static constexpr int64_t MAX_SESSION_LENGTH = 21600000;
    static constexpr uint64_t ERROR_EVENT_SLIDE_WINDOW_SIZE = 10000;
    static constexpr uint64_t ERROR_EVENT_MAX_COUNT_IN_WINDOW = 10;

    // Queues `specificMsg` (a BiEventHome or a BiEventCommon), serialised now.
    void SendEvent(const google::protobuf::Message& specificMsg);
    // Queues one of the five payload messages of BiEventCommon inside a new BiEventCommon; a message of
    // any other type is logged and dropped.
    void SendCommonEvent(const google::protobuf::Message& message);
    // Queues an error event unless ERROR_EVENT_MAX_COUNT_IN_WINDOW have passed in the current window.
    void SendErrorEvent(const BiEventCommon::ErrorEvent& errorEvent);
    // Reports `e` (depth = its nesting level, 0 for callers) and the exceptions it wraps, up to depth 16:
    // an error event each, under the rate limit, and each to the crash reporter when it has started.
    void SendException(const std::exception_ptr& e, int depth);

    // Fills the analytics hooks of the lower layers with this manager's calls. Called once at start-up.
    static void InstallHooks();

    // The unsent events, oldest first (batches in flight excluded).
    const std::deque<BiEvent>& EventQueue() const { return eventQueue; }
    const SessionState& CurrentSessionState() const { return sessionState; }
    // Waits until the last backup taken has been stored (or has failed and been logged).
    void FlushBackup() { backupWriter.Flush(); }

protected:
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    using Batch = std::shared_ptr<CSendEvents>;

    void SessionTick();
    void ReportEndedSession(const std::optional<BiEventCommon::SessionEvent>& ended);
    void BackupStep(float dt);
    void UploadStep(float dt);
    bool UploadAllowed() const;
    Batch FormBatch();

    void SaveToLocal();
    // The held events (batches in flight, then the queue) as one serialised CSendEvents.
    std::string BackupBytes() const;
    // Appends to the queue (and its parallel lists) / removes the oldest event from them.
    void Enqueue(BiEvent event, uint64_t queuedAt);
    void DropOldest();
    void LoadFromLocal();
    engine::Routine sendEventsWithRetry(Batch cSendEvents, int retryCount);
    void OnBatchFailed(const Batch& batch, int retryCount);
    void ForgetBatch(const Batch& batch);
    std::optional<BiEvent::Common> getCommon() const;

    std::deque<BiEvent> eventQueue;
    // When each queued event was queued (ms since 1970, in queue order): the creation time of a header
    // built late. Events restored from the backup count from their restore.
    std::deque<uint64_t> eventQueuedAt;
    // Each queued event as a field of the backup, written once when queued, in queue order: the backup
    // frame only joins them.
    std::deque<std::string> eventQueueFields;
    bool eventQueueDirty = false;
    float sessionTimer = 0.0f;
    float localBackupTimer = 0.0f;
    float eventSendTimer = 0.0f;
    SessionState sessionState;
    uint64_t errorEventSlidingWindow = 0;
    uint64_t errorEventCountInWindow = 0;
    // Batches handed to the pipeline and not yet answered or given up, oldest first.
    std::list<Batch> batchesInFlight;
    // Declared last: destroyed first, it finishes its write while the manager is still whole.
    LatestJobWorker backupWriter;
};

ENGINE_TYPE_NAME(BIManager, "MirelSDK.BI.BIManager")

}  // namespace MirelSDK
