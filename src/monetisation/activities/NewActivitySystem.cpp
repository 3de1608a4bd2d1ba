/*
 * Fetches the game server's activity list, downloads the files of the first entry and then makes
 * the matching activity ready. CreateActivity registers the activity object and asks for the list;
 * Classify picks the phase from the server time; DownloadRes checks or fetches each file and, once
 * all are in place, ActivityReady fills the activity and calls its Init. Replies and downloads may
 * finish after the instance was reset, so their callbacks test a weak token before using `this`.
 */
#include "monetisation/activities/NewActivitySystem.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <system_error>

#include "assets/NewDecoAssetManager.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/deco/PathManager.h"
#include "framework/SafePath.h"
#include "framework/text/StringSplit.h"
#include "game/commands/ServerCMD.h"
#include "monetisation/activities/NewActivityPigBank.h"
#include "net/api/APIManager.h"
#include "platform/engine/Log.h"
#include "ui/common/Global.h"

namespace fs = std::filesystem;

namespace {

// Three folders, the file name and the MD5, joined by underscores.
constexpr size_t kNameParts = 5;
constexpr size_t kMd5Length = 32;

std::unique_ptr<NewActivitySystem>& Slot() {
    static std::unique_ptr<NewActivitySystem> instance;
    return instance;
}

// Only lowercase hex digits pass, so an uppercase digest is refused.
bool IsMd5(const std::string& text) {
    return text.size() == kMd5Length &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsSafeSegment(const std::string& part) {
    return part.find('/') == std::string::npos && part != "." && SafePath::IsSafeRelativePath(part);
}

// True when `path` lies below `root` once both are normalised.
bool LiesUnder(const fs::path& path, const fs::path& root) {
    // Compares path components, not text: against the root /data, the path /data2/x gives
    // ../data2/x and is rejected, although its text starts with the root's. Nothing is looked up
    // on disk, so the file need not exist yet.
    const fs::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && !relative.is_absolute();
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    // Each part is copied, because callers pass temporary strings that the views would outlive.
    for (std::string_view part : StringSplit::Split(text, separator)) parts.emplace_back(part);
    return parts;
}

}  // namespace

NewActivitySystem& NewActivitySystem::Instance() {
    std::unique_ptr<NewActivitySystem>& slot = Slot();
    if (!slot) slot = std::make_unique<NewActivitySystem>();
    return *slot;
}

void NewActivitySystem::ResetInstance() {
    Slot().reset();
}

// The hook looks the instance up at each call, so it stays usable after ResetInstance.
void NewActivitySystem::InstallHooks() {
    Global::Hooks().newActivityUpDate = [] { Instance().UpDate(); };
}

// An activity already registered is kept, since replacing it would lose its running state and its
// listeners.
void NewActivitySystem::CreateActivity(Callback recall) {
    if (!_activities.contains(ActivityType::OPS_EVENT_TYPE_PIGGY_BANK))
        _activities[ActivityType::OPS_EVENT_TYPE_PIGGY_BANK] = std::make_shared<NewActivityPigBank>();
    CheckActivityState(std::move(recall));
}

// An empty list calls `recall` at once; a reply without a list ends here without it. Only the
// first entry of a list is used.
void NewActivitySystem::CheckActivityState(Callback recall) {
    ServerCMD::GetNewActivityRes([this, alive = std::weak_ptr<bool>(_alive), recall](const std::any& serverData) {
        if (!alive.lock()) return;
        const auto* activities = std::any_cast<ServerCMD::Activities>(&serverData);
        if (activities == nullptr || !*activities) return;
        if ((*activities)->empty()) {
            if (recall) recall();
            return;
        }
        Classify((*activities)->Get(0), recall);
    });
}

void NewActivitySystem::Classify(const ResActivity& entry, Callback recall) {
    if (!ParseActivityType(entry.activity_type())) {
        engine::Log::Warning("NewActivitySystem: unknown activity type \"" + entry.activity_type() + "\"");
    } else {
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        using State = NewActivityBase::ACTIVITYSTATE;
        // The bounds are inclusive and the first match wins. With start 100, end 200 and reward
        // end 300, a time of 200 is still Activity, 201 to 300 is Show, and 99 or 301 is None.
        const State state = entry.start_time() <= now && now <= entry.end_time()          ? State::Activity
                            : entry.end_time() <= now && now <= entry.reward_end_time() ? State::Show
                                                                                         : State::None;
        if (state == State::None) {
            ActivityReady(state, entry);
        } else {
            const std::vector<std::string> files(entry.resource_path().begin(), entry.resource_path().end());
            // The entry is captured by value because the downloads can outlast the reply it came
            // in.
            DownloadRes(files, entry.activity_id(),
                        [this, alive = std::weak_ptr<bool>(_alive), state, entry] {
                            if (alive.lock()) ActivityReady(state, entry);
                        });
        }
    }
    // Does not wait for the downloads: `recall` means the list was handled, not that the activity
    // is ready.
    if (recall) recall();
}

std::shared_ptr<NewActivityBase> NewActivitySystem::GetActivity(ActivityType activityType) const {
    const auto found = _activities.find(activityType);
    return found == _activities.end() ? nullptr : found->second;
}

// An activity that is already ready is left alone, so a repeated fetch does not start a second
// countdown. The fields are set before Init, which reads the id, the configuration and the times.
void NewActivitySystem::ActivityReady(NewActivityBase::ACTIVITYSTATE activitystate, const ResActivity& resActivity) {
    const std::optional<ActivityType> type = ParseActivityType(resActivity.activity_type());
    if (!type || activitystate == NewActivityBase::ACTIVITYSTATE::None) return;
    const std::shared_ptr<NewActivityBase> activity = GetActivity(*type);
    if (!activity || activity->IsReady) return;
    activity->ActivityState = activitystate;
    activity->IsReady = true;
    activity->ActivityId = resActivity.activity_id();
    activity->Config = resActivity.config();
    activity->StartTime = resActivity.start_time();
    activity->EndTime = resActivity.end_time();
    activity->RewardEndTime = resActivity.reward_end_time();
    activity->Init();
}

// The counter equals the total just once, so the callback runs once, with the last file.
void NewActivitySystem::DownloadCount::FileDone() {
    if (++done == total && allDownOver) allDownOver();
}

void NewActivitySystem::DownloadRes(const std::vector<std::string>& listFileName, const std::string& acitivityId,
                                    Callback allDownOver) {
    // With no files FileDone would not be called, so the callback runs here.
    if (listFileName.empty()) {
        if (allDownOver) allDownOver();
        return;
    }
    auto count = std::make_shared<DownloadCount>(DownloadCount{0, listFileName.size(), std::move(allDownOver)});
    for (const std::string& entry : listFileName) DownloadOne(entry, acitivityId, count);
}

// A file counts as done when the local copy already has the expected MD5, or after it was fetched
// and moved into place. A refused or failed file is not counted, so the total is not reached and
// the activity does not become ready from this fetch.
void NewActivitySystem::DownloadOne(const std::string& entry, const std::string& activityId,
                                    std::shared_ptr<DownloadCount> count) {
    const std::optional<ResFile> file = AcceptedResFile(entry);
    if (!file) return;
    const fs::path local = fs::path(file->filePath) / file->fileName;
    if (AssetUtils::BuildFileMd5(local.string()) == file->md5) {
        count->FileDone();
        return;
    }
    if (NewDecoAssetManager::Instance == nullptr) return;
    NewDecoAssetManager::Instance->Download(
        NewDecoAssetManager::RESTYPE::ActivityRes, PathManager::GetActivityFullUrlByRelativePath(entry),
        [entry, file = *file, count](bool success) {
            if (!success) return;
            // The download lands under its full server name; the move gives it the folder and
            // short name that the MD5 check above looks for next time.
            const fs::path fetched = fs::path(FilePathTools::DownloadFolder()) / entry;
            std::error_code status;
            if (fs::exists(fetched, status) && !MoveAndChangeFileName(fetched.string(), file.filePath, file.fileName))
                return;
            count->FileDone();
        },
        true, file->md5, activityId);
}

// For an entry a_b_c_icon_<md5>.ab the result is the folder a/b/c below the download folder and
// the file icon.ab. An entry that does not split comes back with empty fields and fails the folder
// count.
std::optional<NewActivitySystem::ResFile> NewActivitySystem::AcceptedResFile(const std::string& entry) {
    ResFile file = ParseResFileAndMD5(entry, false);
    const std::vector<std::string> folders = SplitAt(file.filePath, '/');
    const bool safe = IsSafeSegment(entry) && folders.size() == 3 && std::ranges::all_of(folders, IsSafeSegment) &&
                      IsSafeSegment(file.fileName) && IsMd5(file.md5);
    const fs::path root = FilePathTools::DownloadFolder();
    const fs::path folder = root / file.filePath;
    if (!safe || !LiesUnder(folder / (file.fileName + ".ab"), root)) {
        engine::Log::Warning("NewActivitySystem: refused the resource file \"" + entry + "\"");
        return std::nullopt;
    }
    file.filePath = folder.string();
    file.fileName += ".ab";
    return file;
}

NewActivitySystem::ResFile NewActivitySystem::ParseResFileAndMD5(const std::string& fileNameWithMD5,
                                                                 bool fileWithABSuffix) {
    // Splits the name before its last dot, so the extension does not end up in the MD5. A name
    // without a dot, or with an underscore too many or too few, yields an empty result.
    const size_t extension = fileNameWithMD5.rfind('.');
    const std::vector<std::string> parts =
        extension == std::string::npos ? std::vector<std::string>() : SplitAt(fileNameWithMD5.substr(0, extension), '_');
    if (parts.size() != kNameParts) {
        engine::Log::Error("NewActivitySystem: the resource file \"" + fileNameWithMD5 + "\" does not split");
        return {};
    }
    return {parts[0] + "/" + parts[1] + "/" + parts[2], parts[3] + (fileWithABSuffix ? ".ab" : ""), parts[4]};
}

// Each step runs only if the one before succeeded, so `status` holds the first error when it is
// logged. The outdated target is removed before the rename; if the rename then fails, no file is
// left there and a later check downloads it again.
bool NewActivitySystem::MoveAndChangeFileName(const std::string& oldFileName, const std::string& fileLocalPathNoName,
                                              const std::string& fileName) {
    std::error_code status;
    const fs::path target = fs::path(fileLocalPathNoName) / fileName;
    fs::create_directories(fileLocalPathNoName, status);
    if (!status) fs::remove(target, status);
    if (!status) fs::rename(oldFileName, target, status);
    if (status) engine::Log::Error("NewActivitySystem: cannot move " + oldFileName + ": " + status.message());
    return !status;
}

// A further activity type needs its name here and its object in CreateActivity, or its entries are
// skipped.
std::optional<NewActivitySystem::ActivityType> NewActivitySystem::ParseActivityType(const std::string& name) {
    if (name == "OPS_EVENT_TYPE_PIGGY_BANK") return ActivityType::OPS_EVENT_TYPE_PIGGY_BANK;
    return std::nullopt;
}
