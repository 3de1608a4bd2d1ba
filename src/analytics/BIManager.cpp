/*
 * Queues analytics events, backs them up locally and uploads them in batches. SendEvent wraps a
 * message with a header and appends it to three parallel queues. OnFrame drives the session check,
 * the backup and the upload by timers. FormBatch moves events from the queues into a batch that
 * stays listed as in flight until it is acknowledged or its retries run out, and the backup covers
 * both places. Failures are logged inside the reporting calls rather than thrown at the game code
 * that reports.
 */
#include "analytics/BIManager.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "analytics/BICommonBuilder.h"
#include "analytics/ExceptionDescription.h"
#include "framework/DebugUtil.h"
#include "framework/device/DeviceHelper.h"
#include "framework/utils/Utils.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/save/RijndaelManager.h"
#include "net/save/StorageManager.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/CrashReporter.h"
#include "protocol/MessageWriter.h"

namespace MirelSDK {

namespace {

constexpr const char* kExceptionLogType = "Exception";
constexpr int kMaxReportedDepth = 15;

void LogFailure(const std::string& what) {
    engine::Log::Error("BIManager: " + what + ": " + engine::ExceptionText());
}

// The member of BiEventCommon's payload that holds a message of `message`'s type; null for any other type.
google::protobuf::Message* PayloadSlot(BiEventCommon& common, const google::protobuf::Message& message) {
    // Generated messages have one descriptor per type, so comparing addresses identifies the type.
    const google::protobuf::Descriptor* type = message.GetDescriptor();
    if (type == BiEventCommon::SessionEvent::descriptor()) return common.mutable_session_event();
    if (type == BiEventCommon::IapDetail::descriptor()) return common.mutable_iap_detail();
    if (type == BiEventCommon::AdEvent::descriptor()) return common.mutable_ad_event();
    if (type == BiEventCommon::ErrorEvent::descriptor()) return common.mutable_error_event();
    if (type == BiEventCommon::DebugEvent::descriptor()) return common.mutable_debug_event();
    return nullptr;
}

// The backup is enciphered with the device cipher of the save, which its manager installs on creation.
void EnsureDeviceCipher() {
    // Called only for its side effect; the returned manager is not needed.
    RijndaelManager::Instance();
}

// Appends `event` as one bi_events field of a CSendEvents: its tag, its length and its bytes.
void AppendBackupField(std::string& out, const BiEvent& event) {
    using google::protobuf::io::CodedOutputStream;
    constexpr uint32_t kLengthDelimited = 2;
    // The wire tag is the field number shifted left by three bits plus the wire type: field number
    // 1, for example, would give 8 + 2 = 10.
    constexpr uint32_t kTag = (CSendEvents::kBiEventsFieldNumber << 3) | kLengthDelimited;
    const size_t size = event.ByteSizeLong();
    const size_t start = out.size();
    // Grows the string once to the exact size, then writes in place. With a one-byte tag, a
    // 200-byte event needs 1 + 2 + 200 = 203 bytes, as a length of 200 takes a two-byte varint.
    out.resize(start + CodedOutputStream::VarintSize32(kTag) + CodedOutputStream::VarintSize64(size) + size);
    uint8_t* cursor = reinterpret_cast<uint8_t*>(out.data() + start);
    cursor = CodedOutputStream::WriteVarint32ToArray(kTag, cursor);
    cursor = CodedOutputStream::WriteVarint32ToArray(static_cast<uint32_t>(size), cursor);
    // Relies on the sizes cached by ByteSizeLong above, so the event must not change between the
    // two calls.
    event.SerializeWithCachedSizesToArray(cursor);
}

float RetryPause(int retryCount) {
    // Doubles with each retry: 1 second for 0, 2 for 1, 4 for 2, 8 for 3.
    return static_cast<float>(1 << retryCount);
}

}  // namespace

void BIManager::SendEvent(const google::protobuf::Message& specificMsg) {
    try {
        BiEvent event;
        // Without a header the event is still queued; FormBatch tries to add one later.
        if (std::optional<BiEvent::Common> common = getCommon()) *event.mutable_common() = std::move(*common);
        event.set_payload_type(specificMsg.GetDescriptor()->name());
        event.set_payload(MessageWriter::Serialize(specificMsg));
        Enqueue(std::move(event), DeviceHelper::CurrentTimeMillis());
        // One event was just added, so dropping one keeps a full queue at its length. The oldest
        // event is the one lost.
        if (eventQueue.size() > static_cast<size_t>(MAX_QUEUE_SIZE)) {
            DropOldest();
            DebugUtil::LogWarning("local bi queue full, removing old events");
        }
        eventQueueDirty = true;
    } catch (...) {
        LogFailure("event dropped");
    }
}

void BIManager::SendCommonEvent(const google::protobuf::Message& message) {
    try {
        BiEventCommon common;
        google::protobuf::Message* slot = PayloadSlot(common, message);
        if (!slot) {
            engine::Log::Error("BIManager: " + message.GetDescriptor()->full_name() +
                               " is not a payload of BiEventCommon; dropped");
            return;
        }
        // Copies the message into its slot, so the caller's object is left unchanged and the
        // wrapper can be sent as an ordinary event.
        slot->CopyFrom(message);
        SendEvent(common);
    } catch (...) {
        LogFailure("SDK event dropped");
    }
}

void BIManager::SendErrorEvent(const BiEventCommon::ErrorEvent& errorEvent) {
    // Integer division numbers fixed windows. If the size were 1000 ms, times 5200 and 5900 would
    // share window 5, and 6000 would open window 6 with a fresh count.
    const uint64_t window = DeviceHelper::CurrentTimeMillis() / ERROR_EVENT_SLIDE_WINDOW_SIZE;
    if (window != errorEventSlidingWindow) {
        errorEventSlidingWindow = window;
        errorEventCountInWindow = 0;
    } else if (errorEventCountInWindow >= ERROR_EVENT_MAX_COUNT_IN_WINDOW) {
        return;
    }
    // Counted before sending, so an event that is dropped further on still uses up its place in
    // the window.
    ++errorEventCountInWindow;
    SendCommonEvent(errorEvent);
}

void BIManager::SendException(const std::exception_ptr& e, int depth) {
    if (!e) return;
    try {
        const ExceptionDescription description = ExceptionDescription::Of(e);
        BiEventCommon::ErrorEvent errorEvent;
        errorEvent.set_errno(description.typeName);
        errorEvent.set_log_type(kExceptionLogType);
        if (!description.message.empty()) errorEvent.set_errmsg(description.message);
        DebugUtil::LogError("Error Type: {0} , Msg : {1}\n Stack : {2}", description.typeName,
                            description.message, std::string());
        SendErrorEvent(errorEvent);
        engine::CrashReporter& crashReporter = engine::CrashReporter::Current();
        if (crashReporter.IsInitialized())
            crashReporter.LogException({description.typeName, description.message});
        // Nested causes are reported from the outside in. Starting at depth 0, the call at depth
        // 15 still passes its cause on as depth 16, which is reported but goes no further, so a
        // chain yields at most 17 reports.
        if (depth <= kMaxReportedDepth && description.inner) SendException(description.inner, depth + 1);
    } catch (...) {
        LogFailure("exception report dropped");
    }
}

void BIManager::InstallHooks() {
    // The pipeline reports from inside its catch blocks: the exception being handled is the one to report.
    APIEnvironment::SendException = [](const std::string& what, int depth) {
        // Outside a catch block current_exception is null, and an exception made from the text
        // takes its place.
        std::exception_ptr handled = std::current_exception();
        Instance()->SendException(handled ? handled : std::make_exception_ptr(std::runtime_error(what)),
                                  depth);
    };
}

void BIManager::OnStart() {
    // Stored events are loaded first, so the event of a session that ended earlier is queued
    // behind them.
    LoadFromLocal();
    ReportEndedSession(sessionState.Init());
}

void BIManager::OnDestroy() {
    backupWriter.Flush();
}

void BIManager::OnFrame(float dt) {
    sessionTimer += dt;
    if (sessionTimer >= static_cast<float>(SESSION_CHECK_INTERVAL)) {
        // Reset to zero instead of reduced by the interval, so one long frame causes a single
        // tick, not a burst.
        sessionTimer = 0.0f;
        SessionTick();
    }
    BackupStep(dt);
    UploadStep(dt);
}

void BIManager::SessionTick() {
    ReportEndedSession(sessionState.Tick());
}

void BIManager::ReportEndedSession(const std::optional<BiEventCommon::SessionEvent>& ended) {
    if (ended) SendCommonEvent(*ended);
}

void BIManager::BackupStep(float dt) {
    localBackupTimer += dt;
    // The timer keeps running while nothing has changed, so after a quiet spell longer than the
    // interval the first new event is backed up at the next step.
    if (localBackupTimer <= LOCAL_BACKUP_INTERVAL || !eventQueueDirty) return;
    eventQueueDirty = false;
    localBackupTimer = 0.0f;
    SaveToLocal();
}

void BIManager::UploadStep(float dt) {
    eventSendTimer += dt;
    // The timer is not reset while the queue is empty or uploading is not allowed, so once it is
    // due, a batch leaves at the first step where both conditions hold.
    if (eventSendTimer <= EVENT_SENT_INTERVAL || eventQueue.empty() || !UploadAllowed()) return;
    eventSendTimer = 0.0f;
    StartRoutine(sendEventsWithRetry(FormBatch(), 0));
}

bool BIManager::UploadAllowed() const {
    const engine::Ref<APIManager> api = APIManager::Instance();
    // The save must be ready as well, because FormBatch may need it to build missing headers.
    return api->HasNetwork() && api->Inited() && StorageManager::Instance()->Inited();
}

void BIManager::Enqueue(BiEvent event, uint64_t queuedAt) {
    std::string field;
    // The event is serialized once here, before it is moved away, so a backup only has to join
    // ready-made fields. The three queues must always change together: the same index in each
    // belongs to the same event.
    AppendBackupField(field, event);
    eventQueueFields.push_back(std::move(field));
    eventQueue.push_back(std::move(event));
    eventQueuedAt.push_back(queuedAt);
}

void BIManager::DropOldest() {
    eventQueue.pop_front();
    eventQueuedAt.pop_front();
    eventQueueFields.pop_front();
}

BIManager::Batch BIManager::FormBatch() {
    auto batch = std::make_shared<CSendEvents>();
    while (!eventQueue.empty() && batch->bi_events_size() < BATCH_SIZE) {
        BiEvent& event = *batch->add_bi_events();
        event = std::move(eventQueue.front());
        // Must be read before DropOldest removes it. The event itself has already been moved into
        // the batch.
        const uint64_t queuedAt = eventQueuedAt.front();
        DropOldest();
        if (!event.has_common()) {
            if (std::optional<BiEvent::Common> common = getCommon()) {
                *event.mutable_common() = std::move(*common);
                // Build stamps the current time, so the queue time is put back: an event queued at
                // 1000 and batched at 9000 is reported as created at 1000.
                event.mutable_common()->set_created_at(queuedAt);
            }
        }
    }
    // Keeps the batch in the backup while its upload is pending, so its events can be restored if
    // the process ends first.
    batchesInFlight.push_back(batch);
    eventQueueDirty = true;
    return batch;
}

void BIManager::SaveToLocal() {
    try {
        if (batchesInFlight.empty() && eventQueue.empty()) {
            // Nothing is left to keep, so the old backup is deleted; otherwise the next start
            // would load events already dealt with.
            backupWriter.Post([] { engine::Prefs::DeleteKey(LOCAL_BI_LOG_KEY); });
            return;
        }
        // The bytes and the encryptor are taken before posting, so the job does not read the
        // queues, which may have changed by the time it runs.
        backupWriter.Post([snapshot = BackupBytes(), encrypt = RijndaelManager::Instance()->Encryptor()] {
            // The job needs its own handler, because the outer one covers only taking the snapshot
            // and posting.
            try {
                Utils::SaveToLocal(LOCAL_BI_LOG_KEY, engine::crypto::Base64::Encode(snapshot), encrypt);
            } catch (...) {
                LogFailure("backup not written");
            }
        });
    } catch (...) {
        LogFailure("backup not written");
    }
}

std::string BIManager::BackupBytes() const {
    std::string bytes;
    size_t queued = 0;
    for (const std::string& field : eventQueueFields) queued += field.size();
    bytes.reserve(queued);
    // In-flight batches come first, which keeps older events ahead of queued ones. Joined fields
    // of a repeated message form a valid CSendEvents, which is what LoadFromLocal parses.
    for (const Batch& batch : batchesInFlight)
        for (const BiEvent& event : batch->bi_events()) AppendBackupField(bytes, event);
    for (const std::string& field : eventQueueFields) bytes += field;
    return bytes;
}

void BIManager::LoadFromLocal() {
    if (!engine::Prefs::HasKey(LOCAL_BI_LOG_KEY)) return;
    try {
        // Must come before the read, which needs the cipher to decipher the text.
        EnsureDeviceCipher();
        const std::optional<engine::crypto::Bytes> bytes =
            engine::crypto::Base64::Decode(Utils::ReadFromLocal(LOCAL_BI_LOG_KEY, ""));
        CSendEvents backup;
        if (!bytes || !backup.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())))
            throw std::runtime_error("not a stored event list");
        // The original queue time is not stored separately. This one matters only for events saved
        // without a header; the others keep the creation time in theirs.
        const uint64_t restoredAt = DeviceHelper::CurrentTimeMillis();
        for (BiEvent& event : *backup.mutable_bi_events()) Enqueue(std::move(event), restoredAt);
    } catch (...) {
        engine::Log::Warning("BIManager: stored events discarded: " + engine::ExceptionText());
        // Removes text that could not be restored, so the next start does not fail on it again.
        engine::Prefs::DeleteKey(LOCAL_BI_LOG_KEY);
    }
}

// The batch is taken by value, so the coroutine shares ownership of it across its waits.
engine::Routine BIManager::sendEventsWithRetry(Batch cSendEvents, int retryCount) {
    if (retryCount > 0) co_await engine::Seconds{RetryPause(retryCount)};
    // Waiting for the network uses up no retry. A first attempt checks every 2 seconds, because
    // its count of 0 is raised to 1; retry 3 checks every 8.
    while (!APIManager::Instance()->HasNetwork())
        co_await engine::Seconds{RetryPause(std::max(retryCount, 1))};
    // Set anew on each attempt, so it tells when this try was made, not when the batch was formed.
    cSendEvents->set_sent_at(DeviceHelper::CurrentTimeMillis());
    const engine::Ref<BIManager> self = SelfRef<BIManager>();
    try {
        APIManager::Instance()->Send<CSendEvents, SSendEvents>(
            *cSendEvents,
            [self, cSendEvents](const std::shared_ptr<SSendEvents>&) {
                // The reply comes later, so the manager reference is tested before use.
                if (self) self->ForgetBatch(cSendEvents);
            },
            [self, cSendEvents, retryCount](ErrorCode, const std::string&,
                                            const std::shared_ptr<SSendEvents>&) {
                if (self) self->OnBatchFailed(cSendEvents, retryCount);
            });
    } catch (...) {
        LogFailure("batch not sent");
        // An exception while sending counts as a failed attempt and follows the same retry path as
        // an error reply.
        OnBatchFailed(cSendEvents, retryCount);
    }
}

void BIManager::OnBatchFailed(const Batch& batch, int retryCount) {
    // The first send is attempt 0, so a limit of 3, for example, would allow four sends before the
    // batch is given up.
    if (retryCount < SEND_MAX_RETRY) {
        StartRoutine(sendEventsWithRetry(batch, retryCount + 1));
    } else {
        ForgetBatch(batch);
    }
}

void BIManager::ForgetBatch(const Batch& batch) {
    batchesInFlight.remove(batch);
    // Marks the backup as outdated, so the next one leaves this batch out, whether it was
    // delivered or given up.
    eventQueueDirty = true;
}

std::optional<BiEvent::Common> BIManager::getCommon() const {
    return BICommonBuilder::Build();
}

}  // namespace MirelSDK
