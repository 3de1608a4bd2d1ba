/*
 * Runs the start-up sequence of the loading screen: packaged files are copied, texts loaded,
 * bundles updated and the app version checked. OnLoadStart builds the steps, and RunLogic plays
 * them in order, with the routines of one step running side by side. Failures lead to
 * TipNetworkError, which pauses and offers Retry; a retry stops all routines and begins again at
 * the first step. Routines waiting for a failed result simply keep waiting until that stop.
 * Callbacks cannot be stopped this way, so they compare the run they started in with _run and drop
 * out when it is over.
 */
#include "ui/loading/UIGameLoadController.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "analytics/BIGameEvent.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/LocaleConfigManager.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/deco/PathManager.h"
#include "assets/download/DownloadManager.h"
#include "assets/download/DownloadResult.h"
#include "assets/settings/AssetConfigController.h"
#include "assets/version/VersionManager.h"
#include "framework/DebugUtil.h"
#include "framework/GlobalData.h"
#include "framework/ILoadRes.h"
#include "framework/Main.h"
#include "framework/events/EventManager.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/api/AppVersionCheck.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/LocalFileRequest.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "framework/text/AsciiSpace.h"
#include "platform/ui/Input.h"
#include "ui/common/Global.h"

namespace Events = MirelSDK::SDKEvents;

namespace {

using Type = Events::CheckUpdateEvent::CheckUpdateEventType;

std::string LocalPathFile() { return FilePathTools::DownloadFolder() + "/" + VersionManager::PathFileName; }

// A reachability of 0 counts as offline.
bool DeviceReachable() { return MirelSDK::APIEnvironment::Reachability() != 0; }

// The start-up load routines of the registered subsystems, in registration order.
std::vector<ILoadRes*> StartupLoaders() {
    // The pointers are borrowed from the subsystem groups and later captured by the steps, so the
    // subsystems must outlive the loading. Without a game the list is empty and the step runs with
    // the controller's own routines.
    std::vector<ILoadRes*> loaders;
    if (const Game* game = Main::Game()) {
        for (const auto& group : game->GetSubSystemManager().Groups()) {
            for (SubSystem* subSystem : group->subSystems) {
                if (auto* loader = dynamic_cast<ILoadRes*>(subSystem)) loaders.push_back(loader);
            }
        }
    }
    return loaders;
}

struct ErrorTexts {
    const char* title;
    const char* content;
};

// Takes an int so that kNoNetwork can share the parameter with the DownloadResult values. Results
// other than a timeout or no network, such as Md5Error, get the general download-failed texts.
ErrorTexts ErrorTextsOf(int result) {
    if (result == static_cast<int>(DownloadResult::TimeOut))
        return {"&key.UI_NTWORKOVERTIME_TItle", "&key.UI_NTWORKOVERTIME_Content"};
    if (result == UIGameLoadController::kNoNetwork) return {"&key.UI_NTWORKXNET_TItle", "&key.UI_NTWORKXNET_Content"};
    return {"&key.UI_NTWORKDLFAILED_TItle", "&key.UI_NTWORKDLFAILED_Content"};
}

std::string Localised(const std::string& key) {
    const LocaleConfigManager* locale = LocaleConfigManager::Instance;
    // Without a locale manager the key itself is shown, so the error box still opens if loading
    // fails early.
    return locale ? locale->GetLocalizedString(key) : key;
}

}  // namespace

// Hooks and events.

void UIGameLoadController::OnEnable() {
    MirelSDK::EventManager::Instance().Subscribe<Events::DownloadFileEvent>(this);
    MirelSDK::EventManager::Instance().Subscribe<Events::CheckUpdateEvent>(this);
}

void UIGameLoadController::OnDestroy() {
    MirelSDK::EventManager::Instance().Unsubscribe<Events::DownloadFileEvent>(this);
    MirelSDK::EventManager::Instance().Unsubscribe<Events::CheckUpdateEvent>(this);
    // The routines use this controller, so none may resume after it is gone.
    StopAllRoutines();
}

void UIGameLoadController::OnLoadStart() {
    engine::Input::SetMultiTouchEnabled(false);
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_LAUNCH_APP, BiEventHome::GAME_POSITION_NONE, "success", "", "", "",
                         0, true);
    SliderFullValue = 100;
    SetFakeTotalTime(10);
    // Built once and reused by each retry, which fixes the set of subsystem loaders at this point.
    // It must precede RunLogic, which walks _steps.
    _steps = BuildSteps();
    StartRoutine(RunLogic());
}

void UIGameLoadController::OnLoadFinish() { StartRoutine(CoChangeScene()); }

void UIGameLoadController::OnNotify(const Events::DownloadFileEvent& message) {
    DebugLog("download " + message.name + "-->" + message.stage);
    // The same failure may also be reported by a download callback. TipNetworkError ignores the
    // second report, so the first one decides the text.
    if (message.stage == "failure") TipNetworkError(kNoNetwork);
}

void UIGameLoadController::OnNotify(const Events::CheckUpdateEvent& message) {
    DebugLog("CheckUpdateEvent " + std::to_string(static_cast<int>(message.checkUpdateEventType)));
    if (message.checkUpdateEventType == Type::CHECK_UPDATE_EVENT_TYPE_FAILURE) TipNetworkError(kNoNetwork);
}

void UIGameLoadController::DebugLog(const std::string& text) { MirelSDK::DebugUtil::Log("loadingController=> " + text); }

// Steps.

std::vector<UIGameLoadController::Step> UIGameLoadController::BuildSteps() {
    // Binds a member coroutine to this controller. The lambda is not a coroutine itself but calls
    // and returns one, so its captures are needed only during the call.
    const auto own = [this](engine::Routine (UIGameLoadController::*routine)(float, float)) -> StepFunction {
        return [this, routine](float start, float end) { return (this->*routine)(start, end); };
    };
    std::vector<StepFunction> side{own(&UIGameLoadController::_AppVersionCheck),
                                   own(&UIGameLoadController::_DownPathFileOther),
                                   own(&UIGameLoadController::_LoadRemoteLocale)};
    for (ILoadRes* loader : StartupLoaders()) {
        // Subsystem loaders join the same step as the controller's side routines and receive the
        // same progress bounds.
        side.push_back([loader](float start, float end) { return loader->GameStartLoad(start, end); });
    }
    // The number is the progress at which a step ends, and the previous number is where it starts:
    // _DownFile moves from 10 to 50. Local files and texts come first so that later steps and
    // error boxes can use them, and the final version check comes last because it blocks until
    // there is an answer.
    return {{{own(&UIGameLoadController::_CopyFilesToDownloadPath)}, 5},
            {{own(&UIGameLoadController::_LoadLocalLocale)}, 8},
            {{own(&UIGameLoadController::_CheckNetwork)}, 10},
            {{own(&UIGameLoadController::_DownFile)}, 50},
            {std::move(side), 90},
            {{own(&UIGameLoadController::_AppVersionFinalCheck)}, 100}};
}

UIGameLoadController::RunCheck UIGameLoadController::CurrentRun() {
    // Call the result before touching a captured this, as it tests the controller reference first.
    // A callback made in run 1 gets false once RunLogic has raised _run to 2.
    return [self = SelfRef<UIGameLoadController>(), run = _run] { return self && self->_run == run; };
}

engine::Routine UIGameLoadController::RunLogic() {
    // Raised before anything else starts, so that callbacks left from the previous run are already
    // outdated.
    ++_run;
    Reset();
    // The steps are checked against this starting count and not against zero, so bundles forgotten
    // in an earlier run do not fail this one.
    const int forgottenBefore = VersionManager::Instance()->ForgottenBundleCount();
    uint32_t start = 0;
    for (const Step& step : _steps) {
        co_await CocurrentStepFunctions(step.routineSteps, static_cast<float>(start),
                                        static_cast<float>(step.progress));
        // A damaged bundle was dropped from the local version file: Retry downloads it again.
        if (VersionManager::Instance()->ForgottenBundleCount() != forgottenBefore) {
            TipNetworkError(static_cast<int>(DownloadResult::Md5Error));
            co_return;
        }
        SetLoadingProgress(step.progress);
        DebugLog("progress " + std::to_string(step.progress));
        // The end of this step becomes the lower progress bound of the next.
        start = step.progress;
    }
}

// The functions are passed by value because the coroutine is suspended while they may still be
// needed.
engine::Routine UIGameLoadController::CocurrentStepFunctions(std::vector<StepFunction> routineSteps, float start,
                                                             float end) {
    std::vector<engine::RoutineHandle> handles;
    // All routines are started before the first wait, so the step lasts as long as its slowest
    // routine and not as long as their sum.
    for (const StepFunction& function : routineSteps) handles.push_back(StartRoutine(function(start, end)));
    for (const engine::RoutineHandle& handle : handles) {
        // A routine without a suspension point, such as _LoadLocalLocale, can have ended already
        // and needs no wait.
        if (!handle.Running()) continue;
        const engine::Until ended{[handle] { return !handle.Running(); }};
        co_await ended;
    }
}

std::vector<std::string> UIGameLoadController::InitialPacketBundles() const {
    std::vector<std::string> bundles;
    for (const BundleGroup& group : AssetConfigController::Instance().Groups) {
        // Group paths come first, then those of PathManager. Duplicates are not removed.
        for (std::string& path : group.GetInInitialPacketPaths()) bundles.push_back(std::move(path));
    }
    for (std::string& path : PathManager::ListGetInitResPath()) bundles.push_back(std::move(path));
    return bundles;
}

engine::Routine UIGameLoadController::_CopyFilesToDownloadPath(float, float) {
    const engine::Ref<VersionManager> versions = VersionManager::Instance();
    // When nothing has to be copied, the path map already in the download folder is read and the
    // step ends.
    if (!versions->IsNeedCopyFilesToDownloadPath()) {
        LoadPathFileOther();
        co_return;
    }
    // An unset optional means the copy is still running, while an empty list means it ended
    // without failed names. It is shared because the copy callback may come after this routine has
    // been stopped.
    auto failed = std::make_shared<std::optional<std::vector<std::string>>>();
    DownloadManager::Instance()->CopyBundleToDownloadFolder(
        FilePathTools::PackageBundlesFolder(), FilePathTools::DownloadFolder(), InitialPacketBundles(),
        [failed](const std::vector<std::string>& names) { *failed = names; }, nullptr, true);
    while (!failed->has_value()) co_await engine::EndOfFrame{};
    // Starts after the bundle copy has reported. The map is a single file, fetched through a
    // request and written by hand instead of through the download manager.
    co_await CopyStreamingFileToPersistent(
        FilePathTools::PackageBundlesUrl() + "/" + VersionManager::PathFileName, [this] { LoadPathFileOther(); },
        [] { DebugLog("the path map could not be copied out of the package"); });
    // Has to wait for the bundle copy, because it needs the names that failed.
    versions->SaveInitialVersionFileToDownloadPath(**failed);
    // Also runs when the map could not be copied, so that a map already present in the download
    // folder is still read.
    LoadPathFileOther();
}

engine::Routine UIGameLoadController::CopyStreamingFileToPersistent(std::string path, std::function<void()> success,
                                                                   std::function<void()> error) {
    const auto request = engine::LocalFileRequest::Get(path);
    const engine::Until read{[request] { return request->IsDone(); }};
    co_await read;
    if (!request->Succeeded()) {
        DebugLog("CopyStreamingFileToPersistent " + path + " failed: " + request->Error());
        if (error) error();
        co_return;
    }
    // Takes the text after the last slash, which works for a URL as well as for a file path.
    const std::string name = std::filesystem::path(path).filename().string();
    // A path ending in a slash has no file name. Without this test the destination would be the
    // download folder itself, and the remove below would be aimed at it.
    if (name.empty()) {
        DebugLog("CopyStreamingFileToPersistent " + path + ": no file name");
        if (error) error();
        co_return;
    }
    try {
        const std::filesystem::path destination = std::filesystem::path(FilePathTools::DownloadFolder()) / name;
        // The folder may not exist yet on a first start; creating an existing one does nothing.
        std::filesystem::create_directories(destination.parent_path());
        std::filesystem::remove(destination);
        engine::FileBytes::Write(destination, request->Data());
    } catch (...) {
        DebugLog("CopyStreamingFileToPersistent " + path + ": " + engine::ExceptionText());
        co_return;
    }
    if (success) success();
}

void UIGameLoadController::LoadPathFileOther() {
    // A map that does not read is only logged here and the loading goes on.
    // _LocalLoadOtherPathFile is the variant whose result the caller acts on.
    if (!GlobalData::g_pathFile.LoadPathFileOther(LocalPathFile())) DebugLog("the local path map did not read");
}

bool UIGameLoadController::_LocalLoadOtherPathFile() {
    // File system errors become false, so the caller has a single failure case and no exception
    // escapes into a download callback.
    try {
        if (!std::filesystem::exists(LocalPathFile())) return false;
        return GlobalData::g_pathFile.LoadPathFileOther(LocalPathFile());
    } catch (...) {
        DebugLog(engine::ExceptionText());
        return false;
    }
}

engine::Routine UIGameLoadController::_LoadLocalLocale(float, float) {
    if (LocaleConfigManager* locale = LocaleConfigManager::Instance) locale->initBackUpConfig();
    // Makes this function a coroutine, as the step signature requires, though it has nothing to
    // wait for.
    co_return;
}

engine::Routine UIGameLoadController::_CheckNetwork(float, float) {
    // The step ends without waiting for the answer, which may arrive while _DownFile is running. A
    // failure with a working network is passed over here, because _DownFile loads the version file
    // again and reports its own failure.
    VersionManager::Instance()->LoadVersionFile([this, current = CurrentRun()](bool success) {
        if (success || !current()) return;
        if (!MirelSDK::APIManager::Instance()->HasNetwork()) {
            engine::Log::Info("网出问题了");
            TipNetworkError(kNoNetwork);
        }
    });
    co_return;
}

engine::Routine UIGameLoadController::_DownFile(float start, float end) {
    // Shared by this routine and its callbacks, so it stays valid for a callback that arrives
    // after a retry has stopped the routine.
    struct State {
        bool versionLoaded = false;
        bool resourcesDone = false;
        bool failed = false;
        size_t remaining = 0;
        OrderedMap<std::string> files;
        std::vector<std::shared_ptr<DownloadInfo>> tasks;
    };
    const auto state = std::make_shared<State>();
    const RunCheck current = CurrentRun();
    if (!DeviceReachable()) {
        DebugLog("reachability " + std::to_string(MirelSDK::APIEnvironment::Reachability()));
        // versionLoaded stays false, so the loop below holds the step until Retry stops it.
        TipNetworkError(kNoNetwork);
    } else {
        VersionManager::Instance()->LoadVersionFile([this, state, current](bool success) {
            if (!current()) return;
            if (!success) {
                TipNetworkError(static_cast<int>(DownloadResult::TimeOut));
                return;
            }
            const engine::Ref<VersionManager> versions = VersionManager::Instance();
            for (const BundleGroup& group : AssetConfigController::Instance().Groups) {
                // Collecting the files of all groups in one map means that a file named by two
                // groups is fetched once.
                for (const auto& [file, md5] : versions->GetUpdateFilesDict(group.GroupName, "")) {
                    state->files.Set(file, md5);
                }
            }
            DebugLog("Check download file count= " + std::to_string(state->files.size()));
            state->versionLoaded = true;
        });
    }
    while (!state->versionLoaded) co_await engine::NextFrame{};

    // With nothing to fetch the step finishes at once, and the local version file is not
    // refreshed.
    if (!AssetConfigController::Instance().UseAssetBundle || state->files.empty()) {
        DebugLog("No file need update");
        state->resourcesDone = true;
    } else {
        // Set to the full count before the first download starts, so an early callback cannot
        // mistake its file for the last one. Three files count down 2, 1, 0.
        state->remaining = state->files.size();
        for (const auto& [file, md5] : state->files) {
            auto task = DownloadManager::Instance()->DownloadInSeconds(
                file, md5, [this, state, current](const std::shared_ptr<DownloadInfo>& info) {
                    // After the first failure the other downloads are aborted; their late
                    // callbacks end here instead of reporting again.
                    if (!current() || state->failed) return;
                    if (info->result != DownloadResult::Success) {
                        // Set before TipNetworkError, because that call aborts the remaining tasks
                        // and their callbacks may follow.
                        state->failed = true;
                        TipNetworkError(static_cast<int>(info->result));
                        return;
                    }
                    if (--state->remaining > 0) return;
                    // Reached when the last file has succeeded, so a run that fails halfway does
                    // not record its files as local here.
                    VersionManager::Instance()->RefreshRemoteToLocal(state->files.Keys());
                    state->resourcesDone = true;
                });
            if (!task) continue;
            task->timeout = kDownloadTimeout;
            state->tasks.push_back(std::move(task));
        }
    }
    while (!state->resourcesDone) {
        // The average below divides by the number of tasks, so an empty list must be left out.
        if (!state->tasks.empty()) {
            float sum = 0;
            for (const auto& task : state->tasks) sum += task->currProgress;
            const float average = sum / static_cast<float>(state->tasks.size());
            // Maps the average onto the step's range: two tasks at 0.5 and 1.0 average 0.75, which
            // between 10 and 50 gives 40.
            SetLoadingProgress(static_cast<uint32_t>(start + average * (end - start)));
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine UIGameLoadController::_AppVersionCheck(float, float) {
    // Starts the check without waiting, so the answer can arrive while the other side routines
    // work. _AppVersionFinalCheck does the waiting.
    if (!versionChecked) MirelSDK::AppVersionCheck::CheckAppVersion(nullptr);
    co_return;
}

engine::Routine UIGameLoadController::_DownPathFileOther(float, float) {
    // Set by a callback, possibly after this routine was stopped, hence the shared pointer. On
    // failure it stays false and the step waits for Retry.
    const auto ready = std::make_shared<bool>(false);
    if (!AssetConfigController::Instance().UseAssetBundle) {
        LoadPathFileOther();
        *ready = true;
    } else {
        const std::string localMd5 = AssetUtils::BuildFileMd5(LocalPathFile()).value_or("");
        // This small text file holds the checksum of the remote path map, so the map itself is
        // fetched only when it differs from the local one.
        const std::string url = FilePathTools::AssetBundleDownloadPath() + "/" +
                                AssetConfigController::Instance().RootVersion + "/pathfileother.txt";
        CustomDownloadSubsystem::Registered().Download(
            url,
            [this, ready, localMd5, current = CurrentRun()](bool success, engine::HttpResponse* response) {
                if (!current()) return;
                if (!success || !response) {
                    TipNetworkError(static_cast<int>(DownloadResult::TimeOut));
                    return;
                }
                // Trimmed because a trailing line break would make equal checksums look different
                // and cause a needless download.
                _OnPathFileChecksum(std::string(AsciiSpace::Trim(response->Body())), localMd5, ready);
            },
            false);
    }
    while (!*ready) co_await engine::NextFrame{};
}

void UIGameLoadController::_OnPathFileChecksum(const std::string& remoteMd5, const std::string& localMd5,
                                               const std::shared_ptr<bool>& ready) {
    // Both the unchanged and the freshly downloaded map end here. The step is released only when
    // the map has actually been read; a map that does not read opens the error box.
    const auto readLocal = [this, ready] {
        if (_LocalLoadOtherPathFile()) {
            *ready = true;
        } else {
            TipNetworkError(static_cast<int>(DownloadResult::TimeOut));
        }
    };
    if (remoteMd5 == localMd5) {
        readLocal();
        return;
    }
    // The remote checksum is passed along as the expected one for the downloaded map.
    DownloadManager::Instance()->DownloadInSeconds(
        VersionManager::PathFileName, remoteMd5,
        [this, readLocal, current = CurrentRun()](const std::shared_ptr<DownloadInfo>& info) {
            if (!current()) return;
            if (info->result == DownloadResult::Success) {
                readLocal();
            } else {
                TipNetworkError(static_cast<int>(DownloadResult::TimeOut));
            }
        });
}

engine::Routine UIGameLoadController::_LoadRemoteLocale(float, float) {
    // Starts the remote texts and ends at once; no result is awaited here.
    if (LocaleConfigManager* locale = LocaleConfigManager::Instance) locale->InitLocaleConfig();
    co_return;
}

engine::Routine UIGameLoadController::_AppVersionFinalCheck(float, float) {
    // Asks again if the earlier check has not been answered by now, then holds the last step until
    // versionChecked is set.
    if (!versionChecked) MirelSDK::AppVersionCheck::CheckAppVersion(nullptr);
    while (!versionChecked) co_await engine::NextFrame{};
}

// Errors and retry.

void UIGameLoadController::TipNetworkError(int result) {
    // One box at a time: several routines and events can fail together, and the later reports are
    // logged and dropped.
    if (_errorShown) {
        DebugLog("network error " + std::to_string(result) + " while the error box is up");
        return;
    }
    // Set before the downloads are aborted, since an abort can itself raise failures that lead
    // back here.
    _errorShown = true;
    DownloadManager::Instance()->AbortAllDownloadTask();
    Pause();
    const ErrorTexts texts = ErrorTextsOf(result);
    // The back key leaves the box up, so the paused screen always keeps its Retry.
    Global::ShowMsgBox(Localised(texts.title), Localised(texts.content), Localised("&key.UI_BUTTON_Retry"),
                       [self = SelfRef<UIGameLoadController>()] {
                           // The box may outlive the controller, so the handler tests its
                           // reference first.
                           if (self) self->OnChooseRetry();
                       },
                       false, nullptr, false);
}

void UIGameLoadController::OnChooseRetry() {
    // Cleared first, otherwise a failure in the next attempt would show no box and leave no way to
    // retry.
    _errorShown = false;
    // Ends the loops still waiting from the failed run. It must come before the new routine is
    // started, or it would stop that one too.
    StopAllRoutines();
    if (DeviceReachable()) {
        StartRoutine(RunLogic());
    } else {
        StartRoutine(_Wait5s());
    }
}

engine::Routine UIGameLoadController::_Wait5s() {
    co_await engine::Seconds{kRetryWaitSeconds};
    // Checks once more after the pause. If the device is still offline the box returns, so the
    // next attempt again needs the player's tap.
    if (DeviceReachable()) {
        StartRoutine(RunLogic());
    } else {
        TipNetworkError(kNoNetwork);
    }
}

engine::Routine UIGameLoadController::CoChangeScene() {
    co_await engine::EndOfFrame{};
    engine::SceneManager::LoadScene(kMainScene);
    // Comes last because this routine belongs to the object being destroyed, and OnDestroy stops
    // the controller's routines.
    engine::Destroy(GetSceneObject());
}
